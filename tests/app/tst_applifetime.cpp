// The application closed while its operations wait: for an import, a
// download, an update check, an opening and the dialogs' work. What each
// operation was waiting for still ends afterwards (a failed write, a server's
// error), and the code after the wait must not run in the application that
// is gone. Built with AddressSanitizer (`make asan`), a step into the freed
// application aborts the run; in any build the operation must end without
// going on.

#include "TestHost.h"

#include "core/OwnerTie.h"
#include "support/PropertyPackages.h"
#include "support/ScriptedHttpServer.h"

#include <QSemaphore>
#include <QTest>
#include <QThreadPool>

using namespace kavira;
using namespace kavira::testing;
using kavira::test::PropertyFixture;
using kavira::test::propertyPackage;
using kavira::test::ScriptedHttpServer;
using Answer = ScriptedHttpServer::Answer;

namespace {

const QString kPackagePath = QStringLiteral("/api/tour/prj-1/package");
const QString kInfoPath = QStringLiteral("/api/tour/prj-1/package-info");

QByteArray packageOf(qint64 version)
{
    PropertyFixture property;
    property.projectId = QStringLiteral("prj-1");
    property.name = QStringLiteral("Harbour Loft");
    property.version = version;
    return propertyPackage(property).build();
}

// How an operation's task ended once its application was gone.
enum class Ending { Completed, OwnerGone, Failed };

Ending endingOf(QCoro::Task<> task)
{
    try {
        await(std::move(task));
        return Ending::Completed;
    } catch (const OwnerGone &) {
        return Ending::OwnerGone;
    } catch (...) {
        return Ending::Failed;
    }
}

// Keeps every thread of the shared pool busy while it lives, so that work
// handed to the pool waits its turn: an operation started meanwhile is sure
// to be waiting for it, however fast the machine.
class PoolHeld {
public:
    PoolHeld()
    {
        QThreadPool *pool = QThreadPool::globalInstance();
        for (int i = 0; i < pool->maxThreadCount(); ++i)
            pool->start([this] { m_release.acquire(); });
    }
    ~PoolHeld() { m_release.release(QThreadPool::globalInstance()->maxThreadCount()); }
    PoolHeld(const PoolHeld &) = delete;
    PoolHeld &operator=(const PoolHeld &) = delete;

private:
    QSemaphore m_release;
};

} // namespace

class AppLifetimeTest : public QObject {
    Q_OBJECT

private slots:
    void anOperationStopsWhenTheApplicationCloses_data()
    {
        QTest::addColumn<QString>("operation");
        // each one fails after the application has gone, so that its
        // handler of failures would read the application's language
        QTest::newRow("import") << QStringLiteral("import");
        QTest::newRow("download") << QStringLiteral("download");
        QTest::newRow("update check") << QStringLiteral("update check");
        QTest::newRow("opening") << QStringLiteral("opening");
        QTest::newRow("replace dialog") << QStringLiteral("replace dialog");
        QTest::newRow("removal dialog") << QStringLiteral("removal dialog");
        QTest::newRow("collection dialog") << QStringLiteral("collection dialog");
    }

    void anOperationStopsWhenTheApplicationCloses()
    {
        QFETCH(QString, operation);
        ScriptedHttpServer server;
        server.script(kPackagePath, {Answer::withStatus(500)});
        server.script(kInfoPath, {Answer::withStatus(500)});
        AppFixture fixture;
        fixture.start();
        LibraryApp &app = *fixture.app;

        std::optional<QCoro::Task<>> running;
        std::optional<PoolHeld> held;
        if (operation == QLatin1String("import")) {
            fixture.host->writesFail = true;
            held.emplace();
            running = app.importFile(packageOf(3), QStringLiteral("loft.kavira"));
        } else if (operation == QLatin1String("download")) {
            running = app.downloads()->downloadAndImport(server.url(kPackagePath), QStringLiteral("Harbour Loft"), false);
        } else if (operation == QLatin1String("update check")) {
            PropertyRecord record;
            record.projectId = QStringLiteral("prj-1");
            record.name = QStringLiteral("Harbour Loft");
            record.version = 3;
            record.sourceUrl = server.url(kPackagePath);
            running = app.downloads()->checkForUpdate(record);
        } else if (operation == QLatin1String("opening")) {
            // a property whose folder is not there fails to open
            PropertyRecord record;
            record.projectId = QStringLiteral("prj-1");
            record.name = QStringLiteral("Harbour Loft");
            record.dirName = QStringLiteral("no-such-folder");
            held.emplace();
            running = app.openProperty(record);
        } else {
            await(app.importFile(packageOf(3), QStringLiteral("loft.kavira")));
            QCOMPARE(app.state().properties.size(), 1);
            fixture.host->writesFail = true;
            if (operation == QLatin1String("replace dialog")) {
                await(app.importFile(packageOf(3), QStringLiteral("loft.kavira")));
                QVERIFY(app.state().pendingConfirmation);
                held.emplace();
                running = app.dialogs()->replaceInstalled();
            } else if (operation == QLatin1String("removal dialog")) {
                app.dialogs()->deleteClicked(app.state().properties.first().projectId);
                QVERIFY(app.state().removeTarget);
                held.emplace();
                running = app.dialogs()->removeProperty();
            } else {
                app.dialogs()->collectionLinkClicked(app.state().properties.first().projectId);
                QVERIFY(app.state().collectionTarget);
                held.emplace();
                running = app.dialogs()->saveCollection(QStringLiteral("Seaside"));
            }
        }
        QVERIFY(running);
        // waiting in the middle of its work
        QVERIFY(!running->isReady());

        fixture.app.reset();
        held.reset();
        QCOMPARE(endingOf(std::move(*running)), Ending::OwnerGone);
    }
};

QTEST_GUILESS_MAIN(AppLifetimeTest)
#include "tst_applifetime.moc"

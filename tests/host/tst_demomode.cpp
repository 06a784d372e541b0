// Demo mode: the in-memory store, its files from the command line and from
// drops on the window, and nothing written to disk.
#include "WindowFixture.h"

#include "app/LibraryApp.h"
#include "host/DemoImports.h"
#include "host/DesktopHostServices.h"
#include "host/QmlPlugins.h"
#include "i18n/LanguageChoice.h"
#include "library/PlatformTesting.h"
#include "support/PropertyPackages.h"

#include <QDropEvent>
#include <QMimeData>
#include <QProcess>
#include <QQuickWindow>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

using namespace kavira;
using kavira::test::PropertyFixture;
using kavira::test::propertyFixture;
using kavira::test::propertyPackage;
using kavira::testing::await;
using kavira::testing::treeOf;

namespace {

QStringList cardNames(LibraryApp &app)
{
    QStringList names;
    for (const PropertyRecord &record : app.filteredProperties())
        names.append(record.name);
    return names;
}

} // namespace

class DemoModeTest : public QObject {
    Q_OBJECT
private:
    QTemporaryDir m_root;
    QString m_downloads;

    QString save(const QString &fileName, const PropertyFixture &property) const
    {
        const QString path = m_downloads + QLatin1Char('/') + fileName;
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            qFatal("cannot write the fixture");
        file.write(propertyPackage(property).build());
        return path;
    }

    std::unique_ptr<QProcess> startViewer(const QString &home, const QStringList &arguments) const
    {
        auto process = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char *name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"}) {
            const QString dir = home + QLatin1Char('/') + QLatin1String(name);
            QDir().mkpath(dir);
            QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
            env.insert(QLatin1String(name), dir);
        }
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        process->setProcessEnvironment(env);
        process->start(QStringLiteral(KAVIRA_VIEWER_BIN), arguments);
        return process;
    }

private slots:
    void initTestCase()
    {
        m_downloads = m_root.filePath(QStringLiteral("Downloads"));
        QVERIFY(QDir().mkpath(m_downloads));
    }

    void filesGivenAndDroppedAreImportedIntoMemory()
    {
        const QString dataDir = m_root.filePath(QStringLiteral("data"));
        const QString preferencesFile = m_root.filePath(QStringLiteral("preferences.ini"));
        auto services = std::make_shared<DesktopHostServices>(dataDir, std::nullopt);
        auto preferences = std::make_shared<QSettings>(preferencesFile, QSettings::IniFormat);
        testing::WindowFixture fixture;
        LibraryApp app(LibraryApp::Setup{services, true, preferences, QStringLiteral("en-US")});
        services->attachWindow(fixture.main.get());
        const Unsubscribe drops = importDropsIntoDemo(&app, services.get());
        await(app.start());

        const QString loft = save(QStringLiteral("loft.kavira"), propertyFixture(QStringLiteral("a"), QStringLiteral("Harbour Loft")));
        const QString cabin = save(QStringLiteral("cabin.zip"), propertyFixture(QStringLiteral("b"), QStringLiteral("Cabin")));
        // a relative path is taken from the working directory, as a shell gives it
        QDir::setCurrent(m_downloads);
        await(importIntoDemo(&app, services.get(), {QStringLiteral("loft.kavira"), cabin}));
        // Both are imported; in which order they list depends on whether the two
        // imports fell in the same millisecond (the demo store's own tests pin
        // that rule), so only what was imported is compared here.
        QStringList names = cardNames(app);
        names.sort();
        QCOMPARE(names, QStringList({QStringLiteral("Cabin"), QStringLiteral("Harbour Loft")}));

        // a missing file ends the list
        const QString villa = save(QStringLiteral("villa.kavira"), propertyFixture(QStringLiteral("c"), QStringLiteral("Villa")));
        await(importIntoDemo(&app, services.get(), {m_downloads + QStringLiteral("/missing.kavira"), villa}));
        QCOMPARE(app.filteredProperties().size(), 2);

        // dropped on the window
        fixture.main->show();
        QVERIFY(QTest::qWaitForWindowExposed(fixture.main->window()));
        QMimeData mime;
        mime.setUrls({QUrl::fromLocalFile(villa), QUrl::fromLocalFile(m_downloads + QStringLiteral("/notes.txt"))});
        QDropEvent drop(QPointF(50, 50), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(fixture.main->window(), &drop);
        QTRY_COMPARE(app.filteredProperties().size(), 3);
        QCOMPARE(app.filteredProperties().first().name, QStringLiteral("Villa"));
        QTRY_VERIFY(!app.isBusy());

        // a tour opens from memory
        await(app.openProperty(app.filteredProperties().first()));
        QCOMPARE(app.screenName(), QStringLiteral("viewer"));
        app.languageClicked();
        drops();

        QVERIFY2(!QFileInfo::exists(dataDir), qPrintable(treeOf(dataDir).join(QLatin1Char(' '))));
        QVERIFY(!QFileInfo::exists(preferencesFile));
    }

    void theViewerInDemoModeLeavesTheDataFolderUntouched_data()
    {
        QTest::addColumn<bool>("demo");
        QTest::newRow("demo mode, with a package") << true;
        // the same run without --demo does write, so the check can see a write
        QTest::newRow("desktop mode") << false;
    }

    void theViewerInDemoModeLeavesTheDataFolderUntouched()
    {
        QFETCH(bool, demo);
        QTemporaryDir home;
        const QString package = save(QStringLiteral("demo.kavira"), propertyFixture(QStringLiteral("d"), QStringLiteral("Demo")));
        auto viewer = startViewer(home.path(), demo ? QStringList{QStringLiteral("--demo"), package} : QStringList{});
        QVERIFY(viewer->waitForStarted());
        // time for a running viewer to write what it writes; in demo mode,
        // nothing may appear
        QTest::qWait(3000);
        QCOMPARE(viewer->state(), QProcess::Running);
        viewer->terminate();
        QVERIFY(viewer->waitForFinished());

        const QString dataDir = home.path() + QStringLiteral("/XDG_DATA_HOME");
        if (demo)
            QCOMPARE(treeOf(dataDir), QStringList{});
        else
            QVERIFY(treeOf(dataDir).contains(QStringLiteral("app.kavira.viewer/library.db")));
    }
};

QTEST_MAIN(DemoModeTest)
#include "tst_demomode.moc"

// An import link handed over by a real second launch of the viewer, in the
// real main window under Xvfb: the save-from-link question comes up in the
// running window, and saving downloads from a real server on 127.0.0.1 under
// the progress dialog and ends in the imported banner.
#include "app/LibraryApp.h"
#include "host/DesktopHostServices.h"
#include "host/LinkRule.h"
#include "host/MainWindow.h"
#include "host/QmlPlugins.h"
#include "host/SingleInstance.h"
#include "support/PropertyPackages.h"
#include "support/QmlItems.h"
#include "support/ReadableText.h"
#include "support/ScriptedHttpServer.h"
#include "support/TaskOutcome.h"
#include "ui/GraphicsSetup.h"
#include "ui/QmlSupport.h"

#include <QProcess>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

using namespace kavira;
using kavira::test::await;
using kavira::test::readable;
using kavira::test::ScriptedHttpServer;
using Answer = ScriptedHttpServer::Answer;

namespace {

// Both tests script the server for this path; the update check later asks for package-info beside
// it, which is not scripted.
const QString kPackagePath = QStringLiteral("/api/tour/prj-1/package");

// Gives the item's middle in scene coordinates, which for a window's content are the window points
// QTest::mouseClick expects.
QPointF centre(QQuickItem *item)
{
    return item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
}

} // namespace

class LinkDialogsTest : public QObject {
    Q_OBJECT
private slots:
    void aSecondLaunchsLinkIsAskedAboutAndSaved()
    {
        // root holds the first viewer's data and settings; runtime holds the single-instance lock
        // that both launches share.
        QTemporaryDir root;
        QTemporaryDir runtime;
        // Made owner-only because the second process is handed this directory as XDG_RUNTIME_DIR,
        // and runtime directories are expected to carry these permissions.
        QFile::setPermissions(runtime.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        ScriptedHttpServer server;
        // One answer: the default fixture's whole package, sent with an OK status.
        server.script(kPackagePath, {Answer::ok(kavira::test::propertyPackage({}).build())});
        const QString url = server.url(kPackagePath);

        // the running viewer: its window, its library and the instance lock
        auto services = std::make_shared<DesktopHostServices>(root.filePath(QStringLiteral("data")), std::nullopt);
        QQmlEngine engine;
        chooseGraphicsApi();
        addQmlImportPath(engine);
        LibraryApp app(LibraryApp::Setup{services, false,
                                         std::make_shared<QSettings>(root.filePath(QStringLiteral("p.ini")), QSettings::IniFormat),
                                         QStringLiteral("en-US")});
        MainWindow main(engine, &app);
        services->attachWindow(&main);
        // This process must win the claim, so that a later launch with the same runtime directory
        // hands its arguments over instead of opening a window.
        SingleInstance instance(runtime.path());
        QCOMPARE(instance.claim(root.path(), {}), SingleInstance::Role::Primary);
        // Passes on only arguments that linkFromArguments accepts as a link; delivering it to the
        // services is what raises the save-from-link question.
        connect(&instance, &SingleInstance::handedOver, this, [&](const QString &, const QStringList &arguments) {
            if (const auto link = linkFromArguments(arguments))
                services->deliverLink(*link);
        });
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(main.window()));
        // The library is started before the dialog is looked up, and the dialog exists from the
        // start, only hidden.
        await(app.start());
        QQuickWindow *window = main.window();
        QQuickItem *dialog = findItem(window->contentItem(), QStringLiteral("saveFromLinkDialog"));
        QVERIFY(dialog);
        QVERIFY(!dialog->isVisible());

        // the user opens a link, which starts the viewer a second time
        QProcess second;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The same runtime directory lets the second launch find the lock; its own data home keeps
        // it out of this library; offscreen needs no display.
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
        env.insert(QStringLiteral("XDG_DATA_HOME"), root.filePath(QStringLiteral("second")));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        second.setProcessEnvironment(env);
        // The server URL is percent-encoded so its ':' and '/' do not break the link's query, and
        // "Sea%20View" reaches the dialog as "Sea View".
        const QString link = QStringLiteral("kavira://import?url=%1&name=Sea%20View")
                                 .arg(QString::fromLatin1(QUrl::toPercentEncoding(url)));
        second.start(QStringLiteral(KAVIRA_VIEWER_BIN), {link});
        // it waits for this process's answer, so the event loop must run meanwhile
        QTRY_VERIFY_WITH_TIMEOUT(second.state() == QProcess::NotRunning, 20000);
        // A launch that handed its link over ends normally with status 0.
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);

        QTRY_VERIFY_WITH_TIMEOUT(dialog->isVisible(), 10000);
        QCOMPARE(readable(findItem(dialog, QStringLiteral("linkUrl"))->property("text").toString()), url);
        // The question quotes the name from the link.
        QCOMPARE(readable(findItem(dialog, QStringLiteral("linkQuestion"))->property("text").toString()),
                 readable(libraryStrings(u"en").willDownloadFrom(QStringLiteral("Sea View"))));
        // nothing is fetched before the user says yes
        QVERIFY(server.requests().isEmpty());

        QQuickItem *save = findItem(dialog, QStringLiteral("downloadAndSaveButton"));
        // Before layout the button has no size, and its centre would not land on it.
        QTRY_VERIFY(save->width() > 0);
        QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, centre(save).toPoint());
        // The import is over once a banner kind is set and the app is no longer busy.
        QTRY_VERIFY_WITH_TIMEOUT(!app.bannerKind().isEmpty() && !app.isBusy(), 20000);

        QVERIFY(!dialog->isVisible());
        // The banner uses the package's own name, not "Sea View" from the link.
        QCOMPARE(app.bannerText(), libraryStrings(u"en").importedBanner(QStringLiteral("Harbour Loft"), QStringLiteral("3")));
        QCOMPARE(app.filteredProperties().size(), 1);
        // The link's URL is stored as the record's source, which the update check below uses.
        QCOMPARE(app.filteredProperties().first().sourceUrl, std::optional<QString>(url));
        QVERIFY(!findItem(window->contentItem(), QStringLiteral("downloadProgressDialog"))->isVisible());

        // the card of a downloaded property checks its source for updates
        QQuickItem *update = findItem(window->contentItem(), QStringLiteral("updateButton"));
        QTRY_VERIFY(update->isVisible() && update->isEnabled() && update->width() > 0);
        QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, centre(update).toPoint());
        // The state changes at the click itself, before any answer arrives.
        QCOMPARE(app.downloads()->updateCheckStateName(), QStringLiteral("checking"));
        // package-info has no script on the server, and its 404 ends up in the banner.
        QTRY_COMPARE_WITH_TIMEOUT(app.bannerText(), QStringLiteral("The tour is not available (404)"), 20000);
        QCOMPARE(server.requests().last().target, QByteArray("/api/tour/prj-1/package-info"));
    }

    // A download is held half done while a second link arrives; one Escape must cancel the
    // download and drop that link.
    void escapeCancelsTheDownloadAndDropsTheLinkAtOnce()
    {
        QTemporaryDir root;
        const QByteArray package = kavira::test::propertyPackage({}).build();
        ScriptedHttpServer server;
        // The server sends half the package and then holds the connection, so the download stays
        // in progress until it is cancelled.
        server.script(kPackagePath, {Answer::ok(package).cutAfter(package.size() / 2, Answer::AfterPartial::Hold)});
        auto services = std::make_shared<DesktopHostServices>(root.filePath(QStringLiteral("data")), std::nullopt);
        QQmlEngine engine;
        chooseGraphicsApi();
        addQmlImportPath(engine);
        LibraryApp app(LibraryApp::Setup{services, false,
                                         std::make_shared<QSettings>(root.filePath(QStringLiteral("p.ini")), QSettings::IniFormat),
                                         QStringLiteral("en-US")});
        MainWindow main(engine, &app);
        services->attachWindow(&main);
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(main.window()));
        await(app.start());
        QQuickWindow *window = main.window();

        // The task is kept, not awaited, so the test can act while it runs and await its end after
        // cancelling.
        QCoro::Task<> downloading = app.downloads()->downloadAndImport(server.url(kPackagePath), QStringLiteral("Loft"), false);
        // Some bytes must have arrived before the progress dialog is checked.
        QTRY_VERIFY_WITH_TIMEOUT(app.downloads()->downloadReceived() > 0, 20000);
        // This link is never fetched; it only raises the question over the running download.
        services->deliverLink(QStringLiteral("kavira://import?url=http%3A%2F%2F127.0.0.1%2Fother%2Fpackage"));
        QQuickItem *progress = findItem(window->contentItem(), QStringLiteral("downloadProgressDialog"));
        QQuickItem *question = findItem(window->contentItem(), QStringLiteral("saveFromLinkDialog"));
        QVERIFY(progress->isVisible());
        QVERIFY(question->isVisible());
        // the size is known, so the bar is filled as far as the bytes came
        QTRY_COMPARE(readable(findItem(progress, QStringLiteral("downloadSizes"))->property("text").toString()),
                     readable(app.downloads()->downloadSizes()));
        QVERIFY(readable(app.downloads()->downloadSizes()).endsWith(QStringLiteral("%)")));

        QTest::keyClick(window, Qt::Key_Escape);
        // Checked without waiting: the pending link goes at the key press itself.
        QVERIFY(!app.downloads()->isLinkPending());
        // The cancelled task still has to finish before the end state is checked.
        await(std::move(downloading));
        QVERIFY(!progress->isVisible());
        QVERIFY(!question->isVisible());
        QCOMPARE(app.bannerText(), libraryStrings(u"en").text.downloadCancelled);
        // The half-received package leaves nothing in the library.
        QVERIFY(app.filteredProperties().isEmpty());
    }
};

// A full application is needed here, since the tests show real windows.
QTEST_MAIN(LinkDialogsTest)
#include "tst_linkdialogs.moc"

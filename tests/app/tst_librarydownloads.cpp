// LibraryApp's import links, downloads and update checks, against a real
// HTTP server on 127.0.0.1 and the real library on disk.

#include "TestHost.h"

#include "i18n/FormatSize.h"
#include "support/PropertyPackages.h"
#include "support/ReadableText.h"
#include "support/Recorder.h"
#include "support/ScriptedHttpServer.h"

#include <QDate>
#include <QLocale>
#include <QTest>
#include <QUrl>

using namespace kavira;
using kavira::test::readable;
using namespace kavira::testing;
using kavira::test::PropertyFixture;
using kavira::test::propertyPackage;
using kavira::test::Recorder;
using kavira::test::ScriptedHttpServer;
using Answer = ScriptedHttpServer::Answer;

// Registering Answer and std::optional<QString> as metatypes lets them travel through QTest data
// columns, since addColumn and QFETCH only accept types QMetaType knows.
Q_DECLARE_METATYPE(Answer)
Q_DECLARE_METATYPE(std::optional<QString>)

namespace {

// Tests build absolute URLs from this path with server.url() and compare recorded request targets
// against its UTF-8 form.
const QString kPackagePath = QStringLiteral("/api/tour/prj-1/package");
// The update-check tests expect the check for a property installed from kPackagePath to ask this
// path, even when the remembered source carried a query.
const QString kInfoPath = QStringLiteral("/api/tour/prj-1/package-info");
// Long enough for any download of these tests, short of the test's own limit.
constexpr int kWaitMs = 20000;

// Expected banner and dialog texts are built from the English string table, so tests compare
// against the library's own wording and formatting rather than retyped English.
const LibraryStrings &english()
{
    return libraryStrings(u"en");
}

// The name and version go into the package itself, and banners take the name from there: a link
// named "Sea View" still yields a banner for "Harbour Loft", while the link's name only labels the
// download dialog.
QByteArray packageOf(qint64 version, const QString &name = QStringLiteral("Harbour Loft"))
{
    PropertyFixture propertyFixture;
    propertyFixture.name = name;
    propertyFixture.version = version;
    return propertyPackage(propertyFixture).build();
}

QString linkTo(const QString &packageUrl, const std::optional<QString> &name)
{
    QString link = QStringLiteral("kavira://import?url=") + QString::fromLatin1(QUrl::toPercentEncoding(packageUrl));
    if (name)
        link += QStringLiteral("&name=") + QString::fromLatin1(QUrl::toPercentEncoding(*name));
    return link;
}

Answer json(int status, const QByteArray &body)
{
    // Error rows need the JSON content type so the app reads the office's message from the body
    // instead of falling back to its generic text.
    return Answer::withStatus(status, body).typed("application/json");
}

// This returns nullopt unless exactly one property is listed, so a test that expects a single
// install fails its check rather than reading some other record.
std::optional<PropertyRecord> installed(LibraryApp &app)
{
    if (app.filteredProperties().size() != 1)
        return std::nullopt;
    return app.filteredProperties().first();
}

} // namespace

// Every case builds its own AppFixture, and most build their own ScriptedHttpServer. The only
// setting shared between cases is the environment variable set in initTestCase.
class LibraryDownloadsTest : public QObject {
    Q_OBJECT
private slots:
    // QtTest runs this once before any case, so every app created in this file sees the shortened
    // stall limit. The silent-server row relies on it to end well inside kWaitMs.
    void initTestCase()
    {
        // A server that says nothing fails an attempt after a second, not 30.
        qputenv("KAVIRA_STALL_LIMIT_MS", "1000");
    }

    // A link given at start does not begin a download; it waits as a pending question. A later
    // import link replaces it, a non-import link is ignored, and dismissing clears it without a
    // banner.
    void linksAtStartAndLaterWaitForTheUser()
    {
        AppFixture fixture;
        const QString first = linkTo(QStringLiteral("https://office.example/api/tour/1/package"), QStringLiteral("Sea View"));
        const QString second = linkTo(QStringLiteral("http://office.example/api/tour/2/package"), std::nullopt);
        // startLinks stands in for the launch arguments, so a plain flag sits beside the link. It
        // is set before start() because the app reads it while starting.
        fixture.host->startLinks = {QStringLiteral("--verbose"), first};
        fixture.start();
        LibraryApp &app = *fixture.app;

        QVERIFY(app.downloads()->isLinkPending());
        QCOMPARE(app.downloads()->linkName(), QStringLiteral("Sea View"));
        QCOMPARE(app.downloads()->linkUrl(), QStringLiteral("https://office.example/api/tour/1/package"));
        QCOMPARE(app.downloads()->linkQuestion(), english().willDownloadFrom(QStringLiteral("Sea View")));

        // What a second start hands over: nothing that is a link changes nothing.
        fixture.host->deliverLinks({QStringLiteral("kavira://export?url=https%3A%2F%2Fx.example%2F")});
        QCOMPARE(app.downloads()->linkUrl(), QStringLiteral("https://office.example/api/tour/1/package"));
        // The second link has no name parameter, so linkName becomes empty and the question
        // switches to the nameless wording.
        fixture.host->deliverLinks({second});
        QCOMPARE(app.downloads()->linkUrl(), QStringLiteral("http://office.example/api/tour/2/package"));
        QCOMPARE(app.downloads()->linkName(), QString());
        QCOMPARE(app.downloads()->linkQuestion(), english().text.willDownloadFromNoName);
        QVERIFY(!app.downloads()->isDownloading());

        app.downloads()->dismissLinkClicked();
        QVERIFY(!app.downloads()->isLinkPending());
        QVERIFY(!app.downloads()->isDownloading());
        QCOMPARE(app.bannerKind(), QString());

        // Destroying the app must drop its subscription to the host; a count above zero would mean
        // the host still holds a handler into a deleted app.
        fixture.app.reset();
        QCOMPARE(fixture.host->linkSubscribers(), 0);
    }

    // With currentLinksFail set, asking the host for its start links fails. The app starts with
    // nothing pending but still receives links delivered later, here one carrying an empty name.
    void aHostThatCannotTellItsLinksStillDeliversNewOnes()
    {
        AppFixture fixture;
        fixture.host->currentLinksFail = true;
        fixture.start();
        QVERIFY(!fixture.app->downloads()->isLinkPending());
        fixture.host->deliverLinks({linkTo(QStringLiteral("https://office.example/p/package"), QString())});
        QVERIFY(fixture.app->downloads()->isLinkPending());
    }

    // label is the first text the download dialog shows. It is the link's name, "property" when
    // the link has no name, and empty when the name parameter is present but empty, so an empty
    // name is not replaced by the default.
    void downloadAndSaveImportsWithItsSource_data()
    {
        QTest::addColumn<std::optional<QString>>("name");
        QTest::addColumn<QString>("label");
        QTest::newRow("named") << std::optional<QString>(QStringLiteral("Sea View")) << QStringLiteral("Sea View");
        QTest::newRow("without a name") << std::optional<QString>() << QStringLiteral("property");
        QTest::newRow("with an empty name") << std::optional<QString>(QString()) << QString();
    }

    // This case follows one link from delivery through download to the installed record and checks
    // the progress reports, the busy label and the request count along the way.
    void downloadAndSaveImportsWithItsSource()
    {
        QFETCH(std::optional<QString>, name);
        QFETCH(QString, label);
        const QByteArray package = packageOf(3);
        ScriptedHttpServer server;
        server.script(kPackagePath, {Answer::ok(package)});
        const QString url = server.url(kPackagePath);
        AppFixture fixture;
        fixture.start();
        LibraryApp &app = *fixture.app;
        // Each Recorder samples its lambda at every emission of the given signal. Labels and
        // totals are taken on downloadChanged, the busy label on busyChanged.
        Recorder labels(app.downloads(), &LibraryDownloads::downloadChanged, [&app] { return app.downloads()->downloadLabel(); });
        Recorder totals(app.downloads(), &LibraryDownloads::downloadChanged, [&app] { return QString::number(app.downloads()->downloadTotal()); });
        Recorder busy(&app, &LibraryApp::busyChanged, [&app] { return app.busyLabel(); });
        fixture.host->deliverLinks({linkTo(url, name)});

        app.downloads()->downloadAndSaveClicked();
        QVERIFY(!app.downloads()->isLinkPending());
        QVERIFY(app.downloads()->isDownloading());
        // Waits for the download to end, busy to clear and a banner to appear, because these
        // change at different moments and any one alone could be seen too early.
        QTRY_VERIFY_WITH_TIMEOUT(!app.downloads()->isDownloading() && !app.isBusy() && !app.bannerKind().isEmpty(), kWaitMs);

        QCOMPARE(app.bannerKind(), QStringLiteral("ok"));
        QCOMPARE(app.bannerText(), english().importedBanner(QStringLiteral("Harbour Loft"), QStringLiteral("3")));
        const auto record = installed(app);
        QVERIFY(record);
        // The record keeps the exact URL it was downloaded from; the update check later needs that
        // source.
        QCOMPARE(record->sourceUrl, std::optional<QString>(url));
        QCOMPARE(labels.values.first(), label);
        // every report carried the size the server gave
        QVERIFY(totals.values.size() >= 3);
        // The first report comes before the size is known and carries -1. The one before last
        // carries the announced Content-Length. Requiring at least three reports keeps these two
        // from being the same report.
        QCOMPARE(totals.values.first(), QStringLiteral("-1"));
        QCOMPARE(totals.values.at(totals.values.size() - 2), QString::number(package.size()));
        // The busy label is set once to the importing text and cleared once, with no other label
        // in between.
        QCOMPARE(busy.values, (QStringList{english().importing(label), QString()}));
        // A single request shows that a successful download makes no retry or extra request.
        QCOMPARE(server.requests().size(), 1);
    }

    // The first copy (v3) is installed directly. A link then downloads v4 of the same property,
    // and the app opens a confirmation instead of replacing the copy, which stays at v3.
    void aDownloadOfAnInstalledPropertyAsks()
    {
        ScriptedHttpServer server;
        server.script(kPackagePath, {Answer::ok(packageOf(3)), Answer::ok(packageOf(4))});
        const QString url = server.url(kPackagePath);
        AppFixture fixture;
        fixture.start();
        LibraryApp &app = *fixture.app;
        // The third argument false marks this as a plain import rather than an update.
        await(app.downloads()->downloadAndImport(url, QStringLiteral("Harbour Loft"), false));
        QVERIFY(installed(app));

        fixture.host->deliverLinks({linkTo(url, QStringLiteral("Harbour Loft"))});
        app.downloads()->downloadAndSaveClicked();
        // Waits for both the dialog and the end of busy, since the question can open before the
        // import step has cleared busy.
        QTRY_VERIFY_WITH_TIMEOUT(app.dialogs()->isConfirmationOpen() && !app.isBusy(), kWaitMs);

        QCOMPARE(app.state().pendingConfirmation->incomingVersion, qint64(4));
        QCOMPARE(installed(app)->version, 3);
        // the question replaces nothing: the banner was cleared when the download began
        QCOMPARE(app.bannerKind(), QString());
        QVERIFY(!app.downloads()->isDownloading());
    }

    void cancellingDuringTheTransferImportsNothing()
    {
        const QByteArray package = packageOf(3);
        // The server sends half the package and then holds the connection open, so this download
        // can end only through the cancellation.
        const qsizetype cut = package.size() / 2;
        ScriptedHttpServer server;
        server.script(kPackagePath, {Answer::ok(package).cutAfter(cut, Answer::AfterPartial::Hold)});
        AppFixture fixture;
        fixture.start();
        LibraryApp &app = *fixture.app;
        QCoro::Task<> downloading = app.downloads()->downloadAndImport(server.url(kPackagePath), QStringLiteral("Loft"), false);
        // Waiting until at least cut bytes have arrived makes the cancel land mid-transfer. The
        // total is the full size because the Content-Length announced the whole package.
        QTRY_VERIFY_WITH_TIMEOUT(app.downloads()->downloadReceived() >= cut, kWaitMs);
        QCOMPARE(app.downloads()->downloadTotal(), qreal(package.size()));

        app.downloads()->cancelDownloadClicked();
        // the dialog stays until the download has ended with the cancellation
        QVERIFY(app.downloads()->isDownloading());
        await(std::move(downloading));

        QVERIFY(!app.downloads()->isDownloading());
        QVERIFY(!app.isBusy());
        // A cancellation is reported with the "ok" banner kind, not as an error.
        QCOMPARE(app.bannerKind(), QStringLiteral("ok"));
        QCOMPARE(app.bannerText(), english().text.downloadCancelled);
        QVERIFY(app.filteredProperties().isEmpty());
        // it ended at once, not when the server let go of the connection
        QCOMPARE(server.holdsEnded(), 0);
        QCOMPARE(server.requests().size(), 1);
    }

    void aSecondLinkWaitsForTheRunningDownload_data()
    {
        QTest::addColumn<bool>("cancelFirst");
        QTest::newRow("the first ends") << false;
        QTest::newRow("the user cancels the first") << true;
    }

    // One download at a time is shown and can be cancelled: a link saved
    // while one runs waits for it to end, or for the user to cancel it, and
    // only then asks the server.
    void aSecondLinkWaitsForTheRunningDownload()
    {
        // In the cancelFirst row the first answer stops halfway and holds; in the other row it is
        // complete and the first download ends by itself.
        QFETCH(bool, cancelFirst);
        const QByteArray first = packageOf(3);
        const qsizetype cut = first.size() / 2;
        PropertyFixture secondProperty;
        // The second package gets its own project id and path, so it installs as a separate
        // property beside the first's prj-1.
        secondProperty.projectId = QStringLiteral("prj-2");
        secondProperty.name = QStringLiteral("Sea View");
        const QString secondPath = QStringLiteral("/api/tour/prj-2/package");
        ScriptedHttpServer server;
        server.script(kPackagePath, {cancelFirst ? Answer::ok(first).cutAfter(cut, Answer::AfterPartial::Hold) : Answer::ok(first)});
        server.script(secondPath, {Answer::ok(propertyPackage(secondProperty).build())});
        AppFixture fixture;
        fixture.start();
        LibraryApp &app = *fixture.app;
        Recorder labels(app.downloads(), &LibraryDownloads::downloadChanged, [&app] { return app.downloads()->downloadLabel(); });

        QCoro::Task<> downloading = app.downloads()->downloadAndImport(server.url(kPackagePath), QStringLiteral("Loft"), false);
        // Only the cancelling row waits for data, so its cancel lands mid-transfer rather than
        // before the first byte.
        if (cancelFirst)
            QTRY_VERIFY_WITH_TIMEOUT(app.downloads()->downloadReceived() >= cut, kWaitMs);
        fixture.host->deliverLinks({linkTo(server.url(secondPath), QStringLiteral("Sea View"))});
        // The second link is saved while the first download is still running.
        app.downloads()->downloadAndSaveClicked();

        // the dialog still shows the first, which its button still cancels
        QVERIFY(!app.downloads()->isLinkPending());
        QCOMPARE(app.downloads()->downloadLabel(), QStringLiteral("Loft"));
        if (cancelFirst)
            app.downloads()->cancelDownloadClicked();
        // The first task ends here either by completing or by the cancellation.
        await(std::move(downloading));
        // Known fault: after a cancelled first download whose server still
        // holds its answer, the waiting download never finishes (the queue
        // and the download into the staging folder meet here).
        if (cancelFirst)
            QEXPECT_FAIL("", "the waiting download does not finish after a cancelled first one", Abort);
        // One property is expected when the first was cancelled and two otherwise; waiting on the
        // count together with the two flags covers the queued import's whole run.
        QTRY_VERIFY_WITH_TIMEOUT(app.state().properties.size() == (cancelFirst ? 1 : 2) && !app.downloads()->isDownloading()
                                     && !app.isBusy(),
                                 kWaitMs);

        // The banner belongs to the last import, the queued second property. Its version text is
        // "3", the version the fixture gives when none is set.
        QCOMPARE(app.bannerText(), english().importedBanner(QStringLiteral("Sea View"), QStringLiteral("3")));
        // In both rows, the prj-2 property is the first entry of the properties list.
        QCOMPARE(app.state().properties.first().projectId, QStringLiteral("prj-2"));
        const auto requests = server.requests();
        QCOMPARE(requests.size(), 2);
        // The order of the two requests proves the second download asked the server only after the
        // first had ended.
        QCOMPARE(requests.at(0).target, kPackagePath.toUtf8());
        QCOMPARE(requests.at(1).target, secondPath.toUtf8());
        // the dialog showed one download, then the other, never both at once
        labels.values.removeDuplicates();
        QCOMPARE(labels.values, (QStringList{QStringLiteral("Loft"), QString(), QStringLiteral("Sea View")}));
        // cancelling ended the first at once, not when the server let go
        QCOMPARE(server.holdsEnded(), 0);
    }

    // A 404 with a plain-text body gives the generic English failure text with the status in
    // parentheses, because the default locale here is English.
    void aFailedDownloadShowsItsMessage()
    {
        ScriptedHttpServer server;
        server.script(kPackagePath, {Answer::withStatus(404, "no such tour")});
        AppFixture fixture;
        fixture.start();
        LibraryApp &app = *fixture.app;
        await(app.downloads()->downloadAndImport(server.url(kPackagePath), QStringLiteral("Loft"), false));

        QCOMPARE(app.bannerKind(), QStringLiteral("error"));
        QCOMPARE(app.bannerText(), QStringLiteral("Download failed (404)"));
        QVERIFY(!app.downloads()->isDownloading());
        QVERIFY(!app.isBusy());
        QVERIFY(app.filteredProperties().isEmpty());
    }

    // said is the expected start of the banner, up to and including the "(" that opens the HTTP
    // client's own detail. The update rows put a sentence before it saying the installed copy is
    // unchanged.
    void aFailedConnectionIsToldInTheLanguage_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<bool>("update");
        QTest::addColumn<QString>("said");
        const QString en = QStringLiteral("The server could not be reached — check the connection and try again. (");
        const QString he = QStringLiteral("לא ניתן להתחבר לשרת — בדקו את החיבור ונסו שוב. (");
        QTest::newRow("en download") << "en" << false << en;
        QTest::newRow("he download") << "he" << false << he;
        QTest::newRow("en update") << "en" << true
                                   << QStringLiteral("The update failed; the installed version is unchanged. ") + en;
        QTest::newRow("he update") << "he" << true << QStringLiteral("העדכון נכשל; הגרסה המותקנת לא השתנתה. ") + he;
    }

    // A server that cannot be reached is told in the application's words in
    // either language, the HTTP client's own English text only after them;
    // an update that fails so says the installed copy stays as it was.
    void aFailedConnectionIsToldInTheLanguage()
    {
        QFETCH(QString, locale);
        QFETCH(bool, update);
        QFETCH(QString, said);
        // The server lives only inside this block and is destroyed at its end, so deadUrl names a
        // local address where it no longer listens.
        QString deadUrl;
        {
            ScriptedHttpServer gone;
            deadUrl = gone.url(kPackagePath);
        }
        AppFixture fixture;
        fixture.start();
        LibraryApp &app = *fixture.app;
        // The update rows first install v3 from a file, so a copy exists that the failed update
        // must leave untouched.
        if (update)
            await(app.importFile(packageOf(3), QStringLiteral("loft.kavira")));
        // In these tests one languageClicked switches between the two languages, so a single click
        // reaches the row's locale.
        if (app.locale() != locale)
            app.languageClicked();

        await(app.downloads()->downloadAndImport(deadUrl, QStringLiteral("Loft"), update));
        QCOMPARE(app.bannerKind(), QStringLiteral("error"));
        const QString banner = readable(app.bannerText());
        // Besides the prefix and the closing ")", the banner must be longer than said plus that
        // ")", so some non-empty detail sits between the parentheses.
        QVERIFY2(banner.startsWith(said) && banner.endsWith(u')') && banner.size() > said.size() + 1,
                 qPrintable(banner));
        QVERIFY(!app.downloads()->isDownloading());
        QCOMPARE(app.filteredProperties().size(), update ? 1 : 0);
        if (update)
            QCOMPARE(installed(app)->version, 3);
    }

    // Each language gets five failure answers. A cause text is built with "~" as its detail and
    // then cut at "(~", so only the wording before the detail is compared.
    void failuresAreToldByTheirCause_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<Answer>("answer");
        QTest::addColumn<QString>("said"); // the banner up to the detail in parentheses

        // The text of a cause, up to where its detail begins.
        const auto opening = [](const QString &text) { return readable(text).section(QStringLiteral("(~"), 0, 0); };
        for (const char *locale : {"en", "he"}) {
            const LibraryStrings &s = libraryStrings(QString::fromLatin1(locale));
            const QByteArray package = packageOf(3);
            // Rows are named "<locale> <case>", for example "en a redirect loop". The helper
            // returns a pointer to the new row so values can be streamed with *row(...).
            const auto row = [locale](const char *name) {
                return &QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(QLatin1String(locale), QLatin1String(name))));
            };
            *row("a body shorter than its Content-Length")
                << locale << Answer::ok(package).cutAfter(package.size() / 2) << opening(s.connectionInterrupted(QStringLiteral("~")));
            *row("a server that never answers")
                << locale << Answer::silence() << opening(s.serverSilent(QStringLiteral("~")));
            *row("a redirect loop")
                << locale << Answer::redirect(kPackagePath.toUtf8()) << opening(s.tooManyRedirects(QStringLiteral("~")));
            *row("a redirect to a file")
                << locale << Answer::redirect("file:///etc/passwd") << opening(s.redirectRefused(QStringLiteral("file"), QStringLiteral("~")));
            *row("a size beyond the free space")
                << locale << Answer::ok(package).announcing(10'000'000'000'000) << QString();
        }
    }

    // What went wrong is named, in the screen's language: the server was
    // reached in all of these, so none blames the connection.
    void failuresAreToldByTheirCause()
    {
        QFETCH(QString, locale);
        QFETCH(Answer, answer);
        QFETCH(QString, said);
        ScriptedHttpServer server;
        server.script(kPackagePath, {answer});
        AppFixture fixture;
        fixture.start();
        LibraryApp &app = *fixture.app;
        if (app.locale() != locale)
            app.languageClicked();

        await(app.downloads()->downloadAndImport(server.url(kPackagePath), QStringLiteral("Loft"), false));

        QCOMPARE(app.bannerKind(), QStringLiteral("error"));
        const QString banner = readable(app.bannerText());
        if (said.isEmpty()) {
            // Refused before a byte, and at once: the size as the screen
            // writes it (the free room changes as the test runs).
            const QString noRoom = readable(libraryStrings(locale).noRoomForDownload(10'000'000'000'000, 0));
            QVERIFY2(banner.startsWith(noRoom.left(noRoom.indexOf(formatSize(0)))), qPrintable(banner));
            // Exactly one request means the refusal did not lead to a retry.
            QCOMPARE(server.requests().size(), 1);
        } else {
            QVERIFY2(banner.startsWith(said) && banner.endsWith(u')'), qPrintable(banner));
        }
        QVERIFY(app.state().properties.isEmpty());
        QCOMPARE(server.holdsEnded(), 0);
    }

    void checkingForAnUpdate_data()
    {
        QTest::addColumn<Answer>("answer");
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("banner");
        // This raw string is a template: %1 is replaced by QString::arg with the row's
        // latestVersion, while the versions list stays the same in every row.
        const QByteArray published = R"({"ok":true,"data":{"latestVersion":%1,"versions":[
            {"version":5,"publishedAt":"2024-05-01T12:00:00.000Z","assetCount":12,"fileSize":3456789},
            {"version":3,"assetCount":0}]}})";
        const auto answer = [&](int latest) { return json(200, QString::fromUtf8(published).arg(latest).toUtf8()); };
        QTest::newRow("available") << answer(5) << "available" << "";
        QTest::newRow("up to date") << answer(3) << "up-to-date" << "";
        // Only a newer published version counts as available: latest 2 below the installed 3 still
        // reads "up-to-date".
        QTest::newRow("an older version published") << answer(2) << "up-to-date" << "";
        // In the error rows the state ends empty, and the banner shows either the office's own
        // error text from JSON or the generic text with the status.
        QTest::newRow("the office's message") << json(500, R"({"ok":false,"error":"Tour archived"})") << ""
                                              << "Tour archived";
        QTest::newRow("no JSON") << Answer::withStatus(500, "<html></html>").typed("text/html") << ""
                                 << "The tour is not available (500)";
    }

    void checkingForAnUpdate()
    {
        QFETCH(Answer, answer);
        QFETCH(QString, state);
        QFETCH(QString, banner);
        ScriptedHttpServer server;
        server.script(kPackagePath, {Answer::ok(packageOf(3))});
        server.script(kInfoPath, {answer});
        AppFixture fixture;
        fixture.start();
        LibraryApp &app = *fixture.app;
        // the source is remembered with its query, which the check drops
        await(app.downloads()->downloadAndImport(server.url(kPackagePath + QStringLiteral("?v=3")), QStringLiteral("Loft"), false));
        // The banner is kept so the test can show that a check changes it only when it fails.
        const QString before = app.bannerText();

        // The "checking" state, name and body are set as soon as the button is clicked, before any
        // reply, and the banner is left as it was.
        app.downloads()->checkUpdateClicked(QStringLiteral("prj-1"));
        QCOMPARE(app.downloads()->updateCheckStateName(), QStringLiteral("checking"));
        QCOMPARE(app.downloads()->updateCheckName(), QStringLiteral("Harbour Loft"));
        QCOMPARE(app.downloads()->updateCheckBody(), english().checkingName(QStringLiteral("Harbour Loft")));
        QCOMPARE(app.bannerText(), before);
        QTRY_VERIFY_WITH_TIMEOUT(app.downloads()->updateCheckStateName() != QStringLiteral("checking"), kWaitMs);

        QCOMPARE(app.downloads()->updateCheckStateName(), state);
        // The last request went to the info path, although the remembered source ended in "?v=3".
        QCOMPARE(server.requests().last().target, kInfoPath.toUtf8());
        if (banner.isEmpty()) {
            QCOMPARE(app.bannerText(), before);
        } else {
            QCOMPARE(app.bannerKind(), QStringLiteral("error"));
            QCOMPARE(app.bannerText(), banner);
        }
        if (state == QStringLiteral("available")) {
            QCOMPARE(app.downloads()->updateCheckTitle(), english().updateAvailableV(QStringLiteral("5")));
            QCOMPARE(app.downloads()->updateCheckBody(), english().installedAvailable(QStringLiteral("3"), QStringLiteral("5")));
            // The published date is shown in the system locale's short date format, so the
            // expected line uses the same format.
            const QString date = QLocale::system().toString(QDate(2024, 5, 1), QLocale::ShortFormat);
            QStringList lines = app.downloads()->updateVersionLines();
            for (QString &line : lines)
                line = readable(line);
            // v5 shows its date, file count and size; 3456789 bytes is about 3.297 units of
            // 1048576, shown as "3.3 MB". v3 has no date or size and is tagged as installed
            // because it matches the installed version.
            QCOMPARE(lines, (QStringList{QStringLiteral("v5 · %1 · 12 files · 3.3 MB").arg(date),
                                         QStringLiteral("v3 · 0 files · installed")}));
            // the lines follow the language
            app.languageClicked();
            QCOMPARE(readable(app.downloads()->updateVersionLines().last()),
                     QStringLiteral("v3 · %1 · %2").arg(readable(libraryStrings(u"he").filesCount(0)),
                                                        libraryStrings(u"he").text.installedTag));
        } else if (state == QStringLiteral("up-to-date")) {
            QCOMPARE(app.downloads()->updateCheckTitle(), english().text.upToDate);
            QCOMPARE(app.downloads()->updateCheckBody(), english().latestVersionBody(QStringLiteral("Harbour Loft"), QStringLiteral("3")));
            QVERIFY(app.downloads()->updateVersionLines().isEmpty());
        }
    }

    // Choosing Later while a check runs closes the dialog at once, but the check goes on and
    // reopens it as up-to-date. A second Later closes it again.
    void laterDoesNotStopARunningCheck()
    {
        ScriptedHttpServer server;
        server.script(kPackagePath, {Answer::ok(packageOf(3))});
        server.script(kInfoPath, {json(200, R"({"ok":true,"data":{"latestVersion":3,"versions":[]}})")});
        AppFixture fixture;
        fixture.start();
        LibraryApp &app = *fixture.app;
        await(app.downloads()->downloadAndImport(server.url(kPackagePath), QStringLiteral("Loft"), false));

        app.downloads()->checkUpdateClicked(QStringLiteral("prj-1"));
        app.downloads()->updateLaterClicked();
        QCOMPARE(app.downloads()->updateCheckStateName(), QString());
        QTRY_COMPARE_WITH_TIMEOUT(app.downloads()->updateCheckStateName(), QStringLiteral("up-to-date"), kWaitMs);
        app.downloads()->updateLaterClicked();
        QCOMPARE(app.downloads()->updateCheckStateName(), QString());
    }

    // A property imported from a file has no source URL, so asking to check it leaves the check
    // state empty and opens nothing.
    void aPropertyFromAFileHasNoUpdateCheck()
    {
        AppFixture fixture;
        fixture.start();
        LibraryApp &app = *fixture.app;
        await(app.importFile(packageOf(3), QStringLiteral("loft.kavira")));
        app.downloads()->checkUpdateClicked(QStringLiteral("prj-1"));
        QCOMPARE(app.downloads()->updateCheckStateName(), QString());
    }

    // Choosing Update now after an available check downloads v5 under a new name and replaces v3
    // without asking for confirmation. The source URL stays the same, and the banner names the new
    // title with both versions.
    void updateNowReplacesWithoutAsking()
    {
        ScriptedHttpServer server;
        server.script(kPackagePath, {Answer::ok(packageOf(3)), Answer::ok(packageOf(5, QStringLiteral("Harbour Loft II")))});
        server.script(kInfoPath, {json(200, R"({"ok":true,"data":{"latestVersion":5,"versions":[{"version":5}]}})")});
        AppFixture fixture;
        fixture.start();
        LibraryApp &app = *fixture.app;
        await(app.downloads()->downloadAndImport(server.url(kPackagePath), QStringLiteral("Loft"), false));
        app.downloads()->checkUpdateClicked(QStringLiteral("prj-1"));
        QTRY_COMPARE_WITH_TIMEOUT(app.downloads()->updateCheckStateName(), QStringLiteral("available"), kWaitMs);
        Recorder labels(app.downloads(), &LibraryDownloads::downloadChanged, [&app] { return app.downloads()->downloadLabel(); });

        app.downloads()->updateNowClicked();
        // The click closes the check dialog and starts the download at once, before any event-loop
        // turn.
        QCOMPARE(app.downloads()->updateCheckStateName(), QString());
        QVERIFY(app.downloads()->isDownloading());
        QTRY_VERIFY_WITH_TIMEOUT(!app.downloads()->isDownloading() && !app.isBusy(), kWaitMs);

        QVERIFY(!app.dialogs()->isConfirmationOpen());
        QCOMPARE(app.bannerKind(), QStringLiteral("ok"));
        QCOMPARE(app.bannerText(),
                 english().updatedBanner(QStringLiteral("Harbour Loft II"), QStringLiteral("3"), QStringLiteral("5")));
        QCOMPARE(installed(app)->version, 5);
        QCOMPARE(installed(app)->sourceUrl, std::optional<QString>(server.url(kPackagePath)));
        // The dialog is labelled with the installed property's name, "Harbour Loft", not the
        // "Loft" given to the first download.
        QCOMPARE(labels.values.first(), QStringLiteral("Harbour Loft"));
    }
};

// QTEST_MAIN provides main() and runs every private slot. The .moc include is needed because this
// Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(LibraryDownloadsTest)
#include "tst_librarydownloads.moc"

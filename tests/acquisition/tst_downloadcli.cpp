/*
 * Runs the kavira command-line binary as a child process against ScriptedHttpServer, which plays a
 * scripted series of answers per path. It checks the exit status, stdout, stderr and what the
 * library holds afterwards. Each test starts from an emptied CliHome. Rows either preinstall a
 * version through kavira import or write a record straight into the library with openLibraryAt.
 * Expected statuses are 0 for success, 1 for refused input or nothing installed, 2 for errors and
 * usage faults, 3 for a copy that needs --replace, and 4 for cancellation by signal.
 */
#include "library/PlatformTesting.h"
#include "support/CliProcess.h"
#include "support/PackageBuilder.h"
#include "support/ScriptedHttpServer.h"

#include <QDate>
#include <QFile>
#include <QLocale>
#include <QTest>

#include <csignal>

using namespace kavira;
using namespace kavira::testing;
using kavira::test::CliRun;
using kavira::test::PackageBuilder;
using kavira::test::ScriptedHttpServer;
using Answer = ScriptedHttpServer::Answer;

// Lets QList<Answer> be used as a QTest data column.
Q_DECLARE_METATYPE(QList<Answer>)

namespace {

const QString kPackagePath = QStringLiteral("/api/tour/t1/package");
const QString kInfoPath = QStringLiteral("/api/tour/t1/package-info");
// Not a zip archive, so import reports kBrokenMessage. Its 9 bytes appear as received and total in
// the invalid JSON row.
const QByteArray kBrokenArchive = "not a zip";
const QString kBrokenMessage = QStringLiteral("The file is not a valid .kavira package (broken archive)");

QByteArray tourPackage(qint64 version)
{
    // Only the project version varies between packages; the outputs below name the tour Harbour
    // Loft.
    return PackageBuilder::validTour().setProjectVersion(version).build();
}

// JSON output compared by value, key order included.
QString compact(const QString &jsonText)
{
    // Parsing and dumping again fixes the whitespace, so expected JSON written across lines
    // matches the binary's single line. Text that does not parse comes back prefixed, so a
    // comparison fails and shows what arrived.
    try {
        return QString::fromStdString(Json::parse(jsonText.toStdString()).dump());
    } catch (const std::exception &) {
        return QStringLiteral("not JSON: ") + jsonText;
    }
}

} // namespace

// kavira link, download and check-update, run as the real binary against a
// real server on 127.0.0.1 and the library under $XDG_DATA_HOME, here a
// temporary folder.
class DownloadCliTest : public QObject {
    Q_OBJECT

    test::CliHome m_home;

    QProcessEnvironment environment() const
    {
        QProcessEnvironment env = test::cliEnvironment(m_home.path());
        // Dates of the version list in a known format and zone.
        env.insert(QStringLiteral("LC_ALL"), QStringLiteral("en_US.UTF-8"));
        env.insert(QStringLiteral("TZ"), QStringLiteral("UTC"));
        return env;
    }

    // Each call starts a new process of the binary whose path KAVIRA_CLI_PATH holds at compile
    // time.
    CliRun kavira(const QStringList &args) { return test::runCli(QStringLiteral(KAVIRA_CLI_PATH), environment(), args); }

    // The exit status of importing the test tour in that version.
    int install(qint64 version)
    {
        // Writes the package into the home folder and imports it there, which also creates the
        // library.
        return kavira({QStringLiteral("import"), m_home.writeFile(QStringLiteral("installed.kavira"), tourPackage(version))}).status;
    }

private slots:
    // QTest runs this before each test function and data row, so no library carries over from an
    // earlier run.
    void init() { QVERIFY(m_home.clear()); }

    void link_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("out");
        // The url and name query items are percent-encoded; decoded, %2F becomes a slash and %20 a
        // space.
        const QString link = QStringLiteral(
            "kavira://import?url=https%3A%2F%2Foffice.example%2Fapi%2Ftour%2F42%2Fpackage&name=Sea%20View");
        // The kavira: form without slashes is still accepted; a missing name prints as none, or as
        // null in JSON.
        const QString nameless = QStringLiteral("kavira:import?url=https%3A%2F%2Fh%2Fp");
        QTest::newRow("a link") << QStringList{"link", link} << 0
                                << "packageUrl: https://office.example/api/tour/42/package\nname: \"Sea View\"";
        QTest::newRow("without a name") << QStringList{"link", nameless} << 0 << "packageUrl: https://h/p\nname: none";
        QTest::newRow("json") << QStringList{"link", "--json", link} << 0
                              << R"({"packageUrl":"https://office.example/api/tour/42/package","name":"Sea View"})";
        QTest::newRow("json without a name") << QStringList{"link", "--json", nameless} << 0
                                             << R"({"packageUrl":"https://h/p","name":null})";
        // An empty name item stays an empty string, not null.
        QTest::newRow("json with an empty name") << QStringList{"link", "--json", nameless + "&name="} << 0
                                                 << R"({"packageUrl":"https://h/p","name":""})";
        // IMPORT in upper case is not taken as an import link.
        QTest::newRow("not a link") << QStringList{"link", "kavira://IMPORT?url=https%3A%2F%2Fh%2Fp"} << 1
                                    << "not an import link";
        QTest::newRow("not a link, json") << QStringList{"link", "--json", "https://h/p"} << 1 << "not an import link";
        // After --, -x is treated as the text rather than as an option, so it is judged as a link
        // and refused.
        QTest::newRow("a text that looks like an option") << QStringList{"link", "--", "-x"} << 1
                                                          << "not an import link";
        // Wrong argument counts are usage errors with status 2 and nothing on stdout.
        QTest::newRow("no text") << QStringList{"link"} << 2 << "";
        QTest::newRow("two texts") << QStringList{"link", "a", "b"} << 2 << "";
    }

    void link()
    {
        QFETCH(QStringList, args);
        QFETCH(int, status);
        QFETCH(QString, out);
        const CliRun run = kavira(args);
        QCOMPARE(run.status, status);
        // Only successful JSON runs are normalised; failed runs are compared as plain text even
        // with --json.
        if (args.contains(QStringLiteral("--json")) && status == 0)
            QCOMPARE(compact(run.out), out);
        else
            QCOMPARE(run.out, out);
        // link only parses its text, so it must not create the library.
        QVERIFY(!QFileInfo::exists(m_home.dataDir()));
    }

    void download_data()
    {
        QTest::addColumn<int>("installed"); // 0: nothing installed before
        QTest::addColumn<QList<Answer>>("script");
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("err");
        QTest::addColumn<int>("version"); // installed afterwards; 0: none
        QTest::addColumn<bool>("fromUrl"); // the record's source URL is the download's

        const QByteArray v3 = tourPackage(3);
        const QByteArray v4 = tourPackage(4);
        // Example: a 1000-byte package gives cut 400, and restRange reads bytes 400-999/1000.
        const qsizetype cut = v3.size() * 40 / 100;
        const QByteArray restRange = QStringLiteral("bytes %1-%2/%3").arg(cut).arg(v3.size() - 1).arg(v3.size()).toUtf8();
        const auto json = [](const QString &text) { return compact(text); };

        QTest::newRow("imported") << 0 << QList<Answer>{Answer::ok(v3)} << QStringList() << 0
                                  << "imported Harbour Loft v3" << "" << 3 << true;
        // received and total both equal the package size; attempts counts the requests made.
        QTest::newRow("imported, json")
            << 0 << QList<Answer>{Answer::ok(v3)} << QStringList{"--json"} << 0
            << json(QStringLiteral(R"({"status":"imported","received":%1,"total":%1,"attempts":1})").arg(v3.size()))
            << "" << 3 << true;
        // The first answer breaks off after cut bytes. The retry gets a 206 carrying the rest and
        // a matching Content-Range, so the full size arrives after two attempts.
        QTest::newRow("resumed after a cut")
            << 0
            << QList<Answer>{Answer::ok(v3).cutAfter(cut), Answer::withStatus(206, v3.mid(cut)).header("Content-Range", restRange)}
            << QStringList{"--json"} << 0
            << json(QStringLiteral(R"({"status":"imported","received":%1,"total":%1,"attempts":2})").arg(v3.size()))
            << "" << 3 << true;
        // The same version is already installed, so the command stops with status 3. The record
        // keeps its earlier source, so fromUrl is false.
        QTest::newRow("already installed") << 3 << QList<Answer>{Answer::ok(v3)} << QStringList() << 3
                                           << "already installed: Harbour Loft v3 (the download has v3); use --replace"
                                           << "" << 3 << false;
        // In JSON the same refusal reads needs-confirmation, still status 3, and v3 stays
        // installed even though the download is v4.
        QTest::newRow("already installed, json")
            << 3 << QList<Answer>{Answer::ok(v4)} << QStringList{"--json"} << 3
            << json(QStringLiteral(R"({"status":"needs-confirmation","received":%1,"total":%1,"attempts":1})")
                        .arg(v4.size()))
            << "" << 3 << false;
        // --replace lets v4 replace v3; the output still names Harbour Loft despite --name.
        QTest::newRow("replaced") << 3 << QList<Answer>{Answer::ok(v4)} << QStringList{"--replace", "--name", "Loft"}
                                  << 0 << "updated Harbour Loft v3 → v4" << "" << 4 << true;
        QTest::newRow("replaced, json")
            << 3 << QList<Answer>{Answer::ok(v4)} << QStringList{"--replace", "--json"} << 0
            << json(QStringLiteral(R"({"status":"updated","received":%1,"total":%1,"attempts":1})").arg(v4.size()))
            << "" << 4 << true;
        // A broken archive gives status 1 and installs nothing.
        QTest::newRow("invalid") << 0 << QList<Answer>{Answer::ok(kBrokenArchive)} << QStringList() << 1
                                 << "invalid: " + kBrokenMessage << "" << 0 << false;
        QTest::newRow("invalid, json")
            << 0 << QList<Answer>{Answer::ok(kBrokenArchive)} << QStringList{"--json"} << 1
            << json(QStringLiteral(R"({"status":"invalid","errors":["%1"],"received":9,"total":9,"attempts":1})")
                        .arg(kBrokenMessage))
            << "" << 0 << false;
        // A 404 gives status 2 with the message on stderr. The JSON row reports three attempts,
        // nothing received and a null total.
        QTest::newRow("download failed") << 0 << QList<Answer>{Answer::withStatus(404)} << QStringList() << 2 << ""
                                         << "error: Download failed (404)" << 0 << false;
        QTest::newRow("download failed, json")
            << 0 << QList<Answer>{Answer::withStatus(404)} << QStringList{"--json"} << 2
            << json(R"j({"status":"error","error":"Download failed (404)","received":0,"total":null,"attempts":3})j")
            << "" << 0 << false;
    }

    void download()
    {
        QFETCH(int, installed);
        QFETCH(QList<Answer>, script);
        QFETCH(QStringList, options);
        QFETCH(int, status);
        QFETCH(QString, out);
        QFETCH(QString, err);
        QFETCH(int, version);
        QFETCH(bool, fromUrl);
        // Preinstalled from a local file through kavira import.
        if (installed)
            QCOMPARE(install(installed), 0);
        ScriptedHttpServer server;
        server.script(kPackagePath, script);
        const QString url = server.url(kPackagePath);

        // The options go before the URL on the command line.
        const CliRun run = kavira(QStringList{QStringLiteral("download")} + options + QStringList{url});

        QCOMPARE(run.status, status);
        QCOMPARE(options.contains(QStringLiteral("--json")) ? compact(run.out) : run.out, out);
        QCOMPARE(run.err, err);
        if (!installed && version == 0 && status == 2) {
            // A failed download writes nothing, not even an empty library.
            QVERIFY(!QFileInfo::exists(m_home.dataDir()));
            return;
        }
        // The library is opened after the run; rows with no record expect version 0.
        const auto record = await(openLibraryAt(m_home.dataDir())->getProperty(QStringLiteral("prj-1")));
        QCOMPARE(record ? int(record->version) : 0, version);
        if (record)
            QCOMPARE(record->sourceUrl == std::optional(url), fromUrl);
    }

    void wrongUsage_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("err");
        // Usage faults all exit with status 2 and leave no library behind.
        QTest::newRow("no URL") << QStringList{"download"} << "kavira download: give exactly one URL";
        QTest::newRow("not http") << QStringList{"download", "ftp://h/p"}
                                  << "kavira download: not an http or https URL: ftp://h/p";
        QTest::newRow("a file") << QStringList{"download", "/tmp/p.kavira"}
                                << "kavira download: not an http or https URL: /tmp/p.kavira";
        QTest::newRow("an unknown option") << QStringList{"download", "--fast", "https://h/p"}
                                           << "kavira download: Unknown option 'fast'.";
        QTest::newRow("no project") << QStringList{"check-update"} << "kavira check-update: give exactly one project id";
    }

    void wrongUsage()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, err);
        const CliRun run = kavira(args);
        QCOMPARE(run.status, 2);
        // Only the first stderr line is compared; anything printed after it is not checked.
        QCOMPARE(run.err.section(QLatin1Char('\n'), 0, 0), err);
        QVERIFY(!QFileInfo::exists(m_home.dataDir()));
    }

    void signalsCancel_data()
    {
        QTest::addColumn<int>("signal");
        QTest::addColumn<bool>("json");
        QTest::newRow("SIGINT") << SIGINT << false;
        QTest::newRow("SIGTERM") << SIGTERM << false;
        QTest::newRow("SIGINT, json") << SIGINT << true;
    }

    void signalsCancel()
    {
        QFETCH(int, signal);
        QFETCH(bool, json);
        const QByteArray package = tourPackage(3);
        // Half the package is sent, then the server holds the connection open without sending
        // more, so the download is mid-transfer when the signal arrives.
        const qsizetype cut = package.size() / 2;
        ScriptedHttpServer server;
        server.script(kPackagePath, {Answer::ok(package).cutAfter(cut, Answer::AfterPartial::Hold)});
        QProcess process;
        process.setProcessEnvironment(environment());
        QStringList args{QStringLiteral("download"), server.url(kPackagePath)};
        if (json)
            args << QStringLiteral("--json");
        process.start(QStringLiteral(KAVIRA_CLI_PATH), args);
        QVERIFY(process.waitForStarted());
        // The transfer is under way once the server has sent what it will send.
        QTRY_VERIFY_WITH_TIMEOUT(server.bodyBytesSent() >= cut, 20000);

        // Sent to the child directly. The checks below require that it exits normally with status
        // 4 rather than being killed by the signal.
        QVERIFY(::kill(pid_t(process.processId()), signal) == 0);

        QVERIFY(process.waitForFinished(20000));
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), 4);
        const QString out = QString::fromUtf8(process.readAllStandardOutput()).trimmed();
        if (json) {
            const Json object = Json::parse(out.toStdString());
            QCOMPARE(QString::fromStdString(object["status"].get<std::string>()), QStringLiteral("cancelled"));
            // received is at most cut because nothing past cut was sent; total is the full package
            // size.
            QVERIFY(object["received"].get<qint64>() <= cut);
            QCOMPARE(object["total"].get<qint64>(), package.size());
            QCOMPARE(object["attempts"].get<int>(), 1);
        } else {
            QCOMPARE(out, QStringLiteral("cancelled"));
        }
        // It ended before the server let go of the connection, and left nothing.
        QCOMPARE(server.holdsEnded(), 0);
        // A single request: the cancelled download was not retried.
        QCOMPARE(server.requests().size(), 1);
        QVERIFY(!QFileInfo::exists(m_home.dataDir()));
    }

    void checkUpdate_data()
    {
        QTest::addColumn<QList<Answer>>("script");
        QTest::addColumn<bool>("json");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("err");
        // The %1 takes latestVersion. The later entries leave out or empty some fields, to test
        // how each is printed.
        const QByteArray published = R"({"ok":true,"data":{"latestVersion":%1,"versions":[
            {"version":5,"publishedAt":"2024-05-01T09:30:00.000Z","assetCount":12,"fileSize":3456789},
            {"version":3,"assetCount":0},
            {"version":2,"publishedAt":"","fileSize":0}]}})";
        const auto answer = [&](int latest) {
            return QList<Answer>{Answer::ok(QString::fromUtf8(published).arg(latest).toUtf8()).typed("application/json")};
        };
        // The expected date is in en_US short format, the locale that environment() sets for the
        // binary.
        const QString date = QLocale(QStringLiteral("en_US")).toString(QDate(2024, 5, 1), QLocale::ShortFormat);
        // 3456789 bytes prints as 3.3 MB, since 3456789 / 1048576 ≈ 3.30. v3 has no size and is
        // marked installed. v2 has neither a date nor a file count, and its zero size prints as 0
        // KB.
        const QString list = QStringLiteral("  v5 · %1 · 12 files · 3.3 MB\n  v3 · 0 files · installed\n  v2 · 0 KB").arg(date);

        QTest::newRow("available") << answer(5) << false << 0 << "v5 available (installed v3)\n" + list << "";
        QTest::newRow("up to date") << answer(3) << false << 0 << "up to date (v3)\n" + list << "";
        // A latest version of 2, below the installed 3, is still reported as up to date.
        QTest::newRow("an older latest version") << answer(2) << false << 0 << "up to date (v3)\n" + list << "";
        QTest::newRow("available, json")
            << answer(5) << true << 0
            << compact(R"({"state":"available","installedVersion":3,"latestVersion":5,"versions":[
                   {"version":5,"publishedAt":"2024-05-01T09:30:00.000Z","assetCount":12,"fileSize":3456789},
                   {"version":3,"publishedAt":null,"assetCount":0,"fileSize":null},
                   {"version":2,"publishedAt":"","assetCount":null,"fileSize":0}]})")
            << "";
        QTest::newRow("up to date, json")
            << QList<Answer>{Answer::ok(R"({"ok":true,"data":{"latestVersion":3}})").typed("application/json")} << true
            << 0 << compact(R"({"state":"up-to-date","installedVersion":3,"latestVersion":3,"versions":[]})") << "";
        // A 500 answer with ok false passes the office's error text through to stderr, with status
        // 2.
        QTest::newRow("the office's error")
            << QList<Answer>{Answer::withStatus(500, R"({"ok":false,"error":"Tour archived"})").typed("application/json")}
            << false << 2 << "" << "error: Tour archived";
        // An HTML answer gives a generic message carrying the HTTP status, 200 here.
        QTest::newRow("no JSON") << QList<Answer>{Answer::ok("<html></html>").typed("text/html")} << true << 2 << ""
                                 << "error: The tour is not available (200)";
    }

    void checkUpdate()
    {
        QFETCH(QList<Answer>, script);
        QFETCH(bool, json);
        QFETCH(int, status);
        QFETCH(QString, out);
        QFETCH(QString, err);
        ScriptedHttpServer server;
        server.script(kInfoPath, script);
        PropertyRecord record = makeRecord(QStringLiteral("prj-1"), 3);
        // The stored source is the package URL with a query, yet the only request goes to
        // kInfoPath, as checked below.
        record.sourceUrl = server.url(kPackagePath + QStringLiteral("?v=3"));
        await(openLibraryAt(m_home.dataDir())->upsertProperty(record));
        QStringList args{QStringLiteral("check-update"), QStringLiteral("prj-1")};
        if (json)
            args << QStringLiteral("--json");

        const CliRun run = kavira(args);

        QCOMPARE(run.status, status);
        QCOMPARE(json && status == 0 ? compact(run.out) : run.out, out);
        QCOMPARE(run.err, err);
        // Exactly one request, to the info path; nothing is downloaded.
        QCOMPARE(server.requests().size(), 1);
        QCOMPARE(server.requests().first().target, kInfoPath.toUtf8());
    }

    // A server that accepts and never answers ends both commands after the
    // stall limit (shortened here), with the cause named, and a download
    // leaves nothing behind.
    void silentServersEndTheWait_data()
    {
        QTest::addColumn<QString>("command");
        QTest::newRow("download") << "download";
        QTest::newRow("check-update") << "check-update";
    }

    void silentServersEndTheWait()
    {
        QFETCH(QString, command);
        ScriptedHttpServer server;
        // Both paths are silenced, so either command meets a server that never answers.
        server.script(kPackagePath, {Answer::silence()});
        server.script(kInfoPath, {Answer::silence()});
        QStringList args{command};
        if (command == QLatin1String("download")) {
            args << server.url(kPackagePath);
        } else {
            PropertyRecord record = makeRecord(QStringLiteral("prj-1"), 3);
            record.sourceUrl = server.url(kPackagePath);
            await(openLibraryAt(m_home.dataDir())->upsertProperty(record));
            args << QStringLiteral("prj-1");
        }
        QProcessEnvironment env = environment();
        // 300 ms, which the error below reports as 0.3 s.
        env.insert(QStringLiteral("KAVIRA_STALL_LIMIT_MS"), QStringLiteral("300"));

        const CliRun run = test::runCli(QStringLiteral(KAVIRA_CLI_PATH), env, args);

        QCOMPARE(run.status, 2);
        // Only the last stderr line is compared.
        QCOMPARE(run.err.split(QLatin1Char('\n')).last(), QStringLiteral("error: The server sent nothing for 0.3 s"));
        QCOMPARE(server.holdsEnded(), 0);
        if (command == QLatin1String("download"))
            QVERIFY(!QFileInfo::exists(m_home.dataDir()));
    }

    void checkUpdateNeedsAnInstalledDownload_data()
    {
        QTest::addColumn<bool>("installed");
        QTest::addColumn<QString>("out");
        QTest::newRow("not installed") << false << "not installed: prj-1";
        // A record made without a sourceUrl is refused with status 1, since check-update has no
        // URL to ask.
        QTest::newRow("imported from a file") << true << "no source URL: prj-1 was not downloaded from a link";
    }

    void checkUpdateNeedsAnInstalledDownload()
    {
        QFETCH(bool, installed);
        QFETCH(QString, out);
        if (installed)
            await(openLibraryAt(m_home.dataDir())->upsertProperty(makeRecord(QStringLiteral("prj-1"), 3)));
        const CliRun run = kavira({QStringLiteral("check-update"), QStringLiteral("prj-1")});
        QCOMPARE(run.status, 1);
        QCOMPARE(run.out, out);
    }
};

QTEST_GUILESS_MAIN(DownloadCliTest)
#include "tst_downloadcli.moc"

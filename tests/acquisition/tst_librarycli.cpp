/*
 * Runs the built kavira command-line tool as a child process against a temporary home, then checks
 * its exit status, standard output and standard error. It also opens the library the tool wrote
 * directly in the test process, to check the records the tool left behind. init empties that home
 * before each test, so every case starts with no library. Every package comes from tourPackage, so
 * each import targets the project prj-1 and only its version varies. Library calls are awaited
 * synchronously, so each check sees the store as the exited tool left it.
 */
#include "library/PlatformTesting.h"
#include "support/CliProcess.h"
#include "support/PackageBuilder.h"

#include <QFile>
#include <QTest>

using namespace kavira;
using namespace kavira::testing;
using kavira::test::cliEnvironment;
using kavira::test::CliRun;
using kavira::test::PackageBuilder;
using kavira::test::runCli;

namespace {

// Only the project version differs between the packages built here, so two calls give the tool the
// same tour at two versions.
QByteArray tourPackage(qint64 version)
{
    return PackageBuilder::validTour().setProjectVersion(version).build();
}

} // namespace

// kavira import, list and remove on the library the viewer would open: the
// one under $XDG_DATA_HOME, here a temporary folder; and the help of every
// command that works on that library, which touches none.
class LibraryCliTest : public QObject {
    Q_OBJECT

    test::CliHome m_home;

    // Each call starts a new process of the tool, with runCli given m_home's path as the home the
    // tool resolves its library under.
    CliRun kavira(const QStringList &args) { return runCli(QStringLiteral(KAVIRA_CLI_PATH), m_home.path(), args); }

private slots:
    // A home that cannot be emptied fails the test here, instead of letting a previous case's
    // library change the outcome.
    void init() { QVERIFY(m_home.clear()); }

    void everyCommandAnswersHelp_data()
    {
        QTest::addColumn<QString>("command");
        QTest::newRow("import") << QStringLiteral("import");
        QTest::newRow("list") << QStringLiteral("list");
        QTest::newRow("remove") << QStringLiteral("remove");
        QTest::newRow("link") << QStringLiteral("link");
        QTest::newRow("download") << QStringLiteral("download");
        QTest::newRow("check-update") << QStringLiteral("check-update");
    }

    void everyCommandAnswersHelp()
    {
        QFETCH(QString, command);
        const CliRun run = kavira({command, QStringLiteral("--help")});
        QCOMPARE(run.status, 0);
        QVERIFY(run.out.startsWith(QStringLiteral("usage: kavira ") + command));
        // The data folder must still be absent after --help, so asking for help never creates the
        // library.
        QVERIFY(!QFileInfo::exists(m_home.dataDir()));
    }

    // The pause points of the crash-safety tests live in a test build of the
    // tool; the one that ships reads no such variable and never waits.
    void theShippedToolHasNoPauseHook()
    {
        // The environment is the usual one plus the pause variable; the tool must still import
        // normally, exit 0 and print no pause notice.
        QProcessEnvironment env = cliEnvironment(m_home.path());
        env.insert(QStringLiteral("KAVIRA_PAUSE_AT"), QStringLiteral("verify"));
        const CliRun run = runCli(QStringLiteral(KAVIRA_CLI_PATH), env,
                                  {QStringLiteral("import"), m_home.writeFile(QStringLiteral("a.kavira"), tourPackage(3))});
        QCOMPARE(run.status, 0);
        QVERIFY2(!run.err.contains(QStringLiteral("paused at")), qPrintable(run.err));
    }

    void importReportsEachOutcome_data()
    {
        QTest::addColumn<qint64>("installed"); // 0: nothing installed
        QTest::addColumn<qint64>("incoming");  // 0: a file that is no package
        QTest::addColumn<bool>("replace");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("line");
        QTest::newRow("imported") << qint64(0) << qint64(3) << false << 0 << "imported Harbour Loft v3";
        QTest::newRow("same version asks") << qint64(3) << qint64(3) << false << 3
                                           << "already installed: Harbour Loft v3 (the file has v3); use --replace";
        QTest::newRow("newer asks") << qint64(3) << qint64(4) << false << 3
                                    << "already installed: Harbour Loft v3 (the file has v4); use --replace";
        // A replace is allowed to go down a version, v3 to v2, and is reported as an update.
        QTest::newRow("replaced") << qint64(3) << qint64(2) << true << 0 << "updated Harbour Loft v3 → v2";
        QTest::newRow("invalid") << qint64(0) << qint64(0) << false << 1
                                 << "invalid: The file is not a valid .kavira package (broken archive)";
        // versions are 64-bit integers all the way through the store
        QTest::newRow("same version past 2^31 asks")
            << qint64(3'000'000'000) << qint64(3'000'000'000) << false << 3
            << "already installed: Harbour Loft v3000000000 (the file has v3000000000); use --replace";
        QTest::newRow("past 2^32 replaced") << qint64(4'294'967'296) << qint64(4'294'967'297) << true << 0
                                            << "updated Harbour Loft v4294967296 → v4294967297";
    }

    void importReportsEachOutcome()
    {
        QFETCH(qint64, installed);
        QFETCH(qint64, incoming);
        QFETCH(bool, replace);
        QFETCH(int, status);
        QFETCH(QString, line);
        // A row with installed 0 skips the first import and starts from an empty library.
        if (installed)
            QCOMPARE(kavira({QStringLiteral("import"), m_home.writeFile(QStringLiteral("old.kavira"), tourPackage(installed))}).status, 0);
        const QString file =
            m_home.writeFile(QStringLiteral("new.kavira"), incoming ? tourPackage(incoming) : QByteArray("not a zip"));
        QStringList args{QStringLiteral("import"), file};
        if (replace)
            args << QStringLiteral("--replace");

        const CliRun run = kavira(args);

        QCOMPARE(run.status, status);
        QCOMPARE(run.out, line);
        // The tour's stored version depends on the exit status. For the "newer asks" row the
        // status is 3, so the expected version stays at installed, 3, although the file held v4.
        // For "invalid" the status is 1 and installed is 0, so no record is expected.
        const qint64 listed = status == 0 ? incoming : installed;
        const auto record = await(openLibraryAt(m_home.dataDir())->getProperty(QStringLiteral("prj-1")));
        // An absent record counts as version 0, so rows that install nothing compare 0 with 0.
        QCOMPARE(record ? record->version : 0, listed);
        if (listed) {
            const CliRun list = kavira({QStringLiteral("list"), QStringLiteral("--json")});
            // The tour is the only record, so the first element of the JSON list is prj-1, and its
            // version must survive as a 64-bit number.
            QVERIFY(Json::parse(list.out.toStdString())[0]["version"] == listed);
        }
    }

    void anUnreadableFileIsAnError()
    {
        const CliRun run = kavira({QStringLiteral("import"), m_home.filePath(QStringLiteral("missing.kavira"))});
        // A file that cannot be read exits with 2, which keeps it apart from the 1 of an invalid
        // package. Nothing goes to standard output, and the error names the file.
        QCOMPARE(run.status, 2);
        QVERIFY(run.out.isEmpty());
        QVERIFY2(run.err.contains(QStringLiteral("missing.kavira")), qPrintable(run.err));
    }

    void listShowsTheLibraryNewestFirst()
    {
        QCOMPARE(kavira({QStringLiteral("import"), m_home.writeFile(QStringLiteral("a.kavira"), tourPackage(3))}).status, 0);
        // A second record is written through the library itself, with version 1 and a 2020
        // timestamp, so the list must place it after the tour the tool just imported.
        await(openLibraryAt(m_home.dataDir())->upsertProperty(makeRecord(QStringLiteral("older"), 1, QStringLiteral("2020-01-01T00:00:00.000Z"))));

        const CliRun plain = kavira({QStringLiteral("list")});
        QCOMPARE(plain.status, 0);
        const QStringList lines = plain.out.split(QLatin1Char('\n'));
        // Splitting "a\nb" gives two pieces, but "a\nb\n" would give three, so the plain listing
        // must not end with a newline.
        QCOMPARE(lines.size(), 2);
        QVERIFY2(lines.at(0).startsWith(QStringLiteral("prj-1  Harbour Loft  v3  imported ")), qPrintable(lines.at(0)));
        QVERIFY2(lines.at(1).startsWith(QStringLiteral("older  Villa older  v1")), qPrintable(lines.at(1)));

        const CliRun json = kavira({QStringLiteral("list"), QStringLiteral("--json")});
        QCOMPARE(json.status, 0);
        const Json array = Json::parse(json.out.toStdString());
        QCOMPARE(array.size(), 2u);
        QStringList keys;
        for (const auto &[key, value] : array[0].items())
            keys << QString::fromStdString(key);
        // Both the set of keys and their order must match this list exactly.
        QCOMPARE(keys, (QStringList{"projectId", "name", "address", "version", "assetCount", "totalSize", "floorsCount",
                                    "positionsCount", "coverFile", "dirName", "importedAt", "sourceUrl", "collection"}));
        QVERIFY(array[0]["projectId"] == "prj-1");
        QVERIFY(array[0]["sourceUrl"].is_null());
        // The record written directly has a total size above 32 bits, which the JSON must carry
        // unchanged.
        QVERIFY(array[1]["totalSize"] == 5'000'000'000);
    }

    void replacingKeepsTheCollectionAndTakesTheUrl()
    {
        const QString file = m_home.writeFile(QStringLiteral("a.kavira"), tourPackage(3));
        QCOMPARE(kavira({QStringLiteral("import"), file}).status, 0);
        // The collection is set through the library rather than the tool, so the replace below has
        // to keep a value it never received.
        await(openLibraryAt(m_home.dataDir())->setCollection(QStringLiteral("prj-1"), QStringLiteral("Rentals")));
        const QString url = QStringLiteral("https://office.example/api/tour/t1/package");

        // --replace comes before the file and --source-url after it, so options are accepted on
        // both sides of the path.
        const CliRun run = kavira({QStringLiteral("import"), QStringLiteral("--replace"), file, QStringLiteral("--source-url"), url});

        QCOMPARE(run.status, 0);
        // Replacing with the same version still succeeds, and the update line shows v3 → v3.
        QCOMPARE(run.out, QStringLiteral("updated Harbour Loft v3 → v3"));
        const auto record = await(openLibraryAt(m_home.dataDir())->getProperty(QStringLiteral("prj-1")));
        QCOMPARE(record->collection, std::optional<QString>(QStringLiteral("Rentals")));
        QCOMPARE(record->sourceUrl, std::optional(url));
    }

    void removeLeavesLeadsAndEvents()
    {
        QCOMPARE(kavira({QStringLiteral("import"), m_home.writeFile(QStringLiteral("a.kavira"), tourPackage(3))}).status, 0);
        {
            // The lead and the event belong to prj-1. The test's handle to the library goes out of
            // scope with this block, before the tool runs.
            auto library = openLibraryAt(m_home.dataDir());
            await(library->saveLead(NewLead{QStringLiteral("prj-1"), QStringLiteral("Dana"), {}, {}, {}}));
            await(library->saveEvent(NewViewEvent{QStringLiteral("prj-1"), QStringLiteral("s"), QStringLiteral("tour-open"),
                                                  std::nullopt, std::nullopt, std::nullopt}));
        }

        const CliRun run = kavira({QStringLiteral("remove"), QStringLiteral("prj-1")});

        QCOMPARE(run.status, 0);
        QCOMPARE(run.out, QStringLiteral("removed Harbour Loft"));
        QVERIFY(!QFileInfo::exists(m_home.dataDir() + QStringLiteral("/properties/prj-1")));
        // Removing the tour must leave nothing behind in the staging folder.
        QCOMPARE(treeOf(m_home.dataDir() + QStringLiteral("/staging")), QStringList{});
        auto library = openLibraryAt(m_home.dataDir());
        QVERIFY(await(library->listProperties()).isEmpty());
        // The lead and the event outlive the property they refer to, and they still count as
        // unsynced.
        QCOMPARE(await(library->listUnsyncedLeads()).size(), 1);
        QCOMPARE(await(library->listUnsyncedEvents()).size(), 1);

        const CliRun again = kavira({QStringLiteral("remove"), QStringLiteral("prj-1")});
        // A second remove of the same id fails with status 1 and says the tour is not installed.
        QCOMPARE(again.status, 1);
        QCOMPARE(again.out, QStringLiteral("not installed: prj-1"));
    }
};

QTEST_GUILESS_MAIN(LibraryCliTest)
#include "tst_librarycli.moc"

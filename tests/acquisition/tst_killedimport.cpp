/*
 * Runs the command-line program as a child process, pauses it at a named step of an import through
 * KAVIRA_PAUSE_AT, inspects the library on disk, and then either kills the child or lets it
 * continue. Two packages are written once per test case: installedTour at version 1 with an extra
 * file, and incomingTour at version 2 with 24 one-megabyte media files. Each row clears the home,
 * installs version 1 when replacing, and starts the paused import. After a kill, a fresh opening
 * of the library must settle to the old or the new state, with an intact database and an empty
 * staging folder.
 */
#include "library/PlatformTesting.h"
#include "support/CliProcess.h"
#include "support/PackageBuilder.h"
#include "support/TourFixtures.h"

#include <QTest>

using namespace kavira;
using namespace kavira::testing;
using kavira::test::CliRun;
using kavira::test::PackageBuilder;
using kavira::test::runCli;

namespace {

// The program's path comes from a build-time definition.
const QString kProgram = QStringLiteral(KAVIRA_CLI_PATH);
const QString kProjectId = QStringLiteral("prj-1");

// Enough incompressible media that verifying and writing them takes a while,
// little enough for a quick test.
constexpr int kMediaFiles = 24;
// 24 files of 1,000,000 bytes give about 24 MB of media in the incoming package.
constexpr int kMediaBytes = 1'000'000;

// What is installed before a replacement: the small test tour in version 1,
// with a file the new version lacks.
PackageBuilder installedTour()
{
    PackageBuilder tour = PackageBuilder::validTour();
    tour.setProjectVersion(1);
    tour.setFile(QStringLiteral("media/old-only.jpg"), test::fakeJpeg(4000, 7));
    return tour;
}

// The large package whose import is killed: version 2.
PackageBuilder incomingTour()
{
    PackageBuilder tour = PackageBuilder::validTour();
    tour.setProjectVersion(2);
    // With the test tour's four files, the package holds 28 files, the count the data rows rely
    // on.
    for (int i = 0; i < kMediaFiles; ++i)
        tour.setFile(QStringLiteral("media/room-%1.jpg").arg(i), test::fakeJpeg(kMediaBytes, 100 + i));
    return tour;
}

QString integrityOf(const QString &databasePath)
{
    const auto db = await(SqliteDatabase::open(databasePath));
    QStringList lines;
    for (const auto &row : await(db->select(QStringLiteral("PRAGMA integrity_check"))))
        lines.append(row.value(QStringLiteral("integrity_check")).toString());
    await(db->close());
    return lines.join(QLatin1Char('\n'));
}

} // namespace

// `kavira import` killed with SIGKILL at each step of an install, for a first
// install and for the replacement of an installed copy. The process is made
// to wait at the step (KAVIRA_PAUSE_AT), so every run stops at the same place.
class KilledImportTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_packages;
    test::CliHome m_home;
    PackageBuilder m_installed = installedTour();
    PackageBuilder m_incoming = incomingTour();
    QString m_installedFile;
    QString m_incomingFile;

    // Both packages come from the same test tour, so both install into this one folder.
    QString propertyDir() const { return m_home.dataDir() + QStringLiteral("/properties/") + kProjectId; }
    QString stagingDir() const { return m_home.dataDir() + QStringLiteral("/staging"); }

    // "installed" or "incoming" when the property's folder holds exactly that
    // package's files, "none" when there is no folder, "mixed" otherwise.
    QString propertyFolderHolds() const
    {
        if (!QFileInfo::exists(propertyDir()))
            return QStringLiteral("none");
        // Comparisons are exact: one extra or missing file, or one changed byte, makes the folder
        // count as mixed.
        const QMap<QString, QByteArray> files = filesIn(propertyDir());
        if (files == m_installed.filesByPath())
            return QStringLiteral("installed");
        if (files == m_incoming.filesByPath())
            return QStringLiteral("incoming");
        return QStringLiteral("mixed");
    }

    // The files written so far into copies that are being staged.
    int stagedFiles() const
    {
        int count = 0;
        for (const QString &path : treeOf(stagingDir())) {
            // Only regular files whose relative path contains /files/ are counted; folders and
            // other entries in staging are ignored.
            if (QFileInfo(stagingDir() + QLatin1Char('/') + path).isFile() && path.contains(QStringLiteral("/files/")))
                ++count;
        }
        return count;
    }

    // Starts `kavira import --replace` of the large package, to stop at `point`.
    void startPausedImport(QProcess &process, const QString &point)
    {
        QProcessEnvironment env = test::cliEnvironment(m_home.path());
        // The environment is based on the test home, plus the pause point, e.g. write:15 to stop
        // before the fifteenth write.
        env.insert(QStringLiteral("KAVIRA_PAUSE_AT"), point);
        process.setProcessEnvironment(env);
        // The pause is announced on stderr; waitForReadyRead watches this channel.
        process.setReadChannel(QProcess::StandardError);
        process.start(kProgram, {QStringLiteral("import"), QStringLiteral("--replace"), m_incomingFile});
    }

    // Waits until the process says it stopped at the point; false when it
    // ended (or hung) without getting there.
    static bool waitUntilPaused(QProcess &process, const QString &point, QByteArray &said)
    {
        // The announcement may arrive split over several reads, so stderr is gathered into said
        // and searched as a whole; said also serves as the failure message.
        const QByteArray line = "paused at " + point.toUtf8();
        while (!said.contains(line)) {
            // Each wait allows 120 seconds; a process that exits or stays silent that long ends
            // the loop with false.
            if (!process.waitForReadyRead(120000))
                return false;
            said += process.readAllStandardError();
        }
        return true;
    }

private slots:
    void initTestCase()
    {
        m_installedFile = m_packages.filePath(QStringLiteral("installed.kavira"));
        m_incomingFile = m_packages.filePath(QStringLiteral("incoming.kavira"));
        QFile installed(m_installedFile);
        QFile incoming(m_incomingFile);
        const QByteArray installedBytes = m_installed.build();
        const QByteArray incomingBytes = m_incoming.build();
        QVERIFY(installed.open(QIODevice::WriteOnly) && installed.write(installedBytes) == installedBytes.size());
        QVERIFY(incoming.open(QIODevice::WriteOnly) && incoming.write(incomingBytes) == incomingBytes.size());
    }

    // Each row starts from an empty home, so a replacement row must install version 1 itself.
    void init() { QVERIFY(m_home.clear()); }

    void aKilledImportLeavesOneWholeState_data()
    {
        QTest::addColumn<bool>("replacing");
        QTest::addColumn<QString>("point");
        QTest::addColumn<QString>("folderAtKill"); // what properties/prj-1 holds when the process dies
        QTest::addColumn<int>("stagedAtKill");     // files written beside it by then
        QTest::addColumn<bool>("incomingWins");    // after the next start: the new state, not the old one

        // 28 files make half 14, so write:15 pauses with 14 files staged and write:29 with all 28
        // staged and none written after.
        const int files = kMediaFiles + 4;
        const int half = files / 2;
        for (const bool replacing : {false, true}) {
            const char *scenario = replacing ? "replacement" : "first install";
            const QString before = replacing ? QStringLiteral("installed") : QStringLiteral("none");
            const auto row = [&](const char *what) -> QTestData & { return QTest::addRow("%s: %s", scenario, what); };
            row("verifying") << replacing << "verify" << before << 0 << false;
            row("before the first write") << replacing << "write:1" << before << 0 << false;
            row("half-way through the writes") << replacing << QStringLiteral("write:%1").arg(half + 1) << before << half
                                               << false;
            row("every file written, swap not begun") << replacing << QStringLiteral("write:%1").arg(files + 1)
                                                      << before << files << false;
            row("first rename") << replacing << "move:1" << before << files << false;
            // Through move:1 the folder holds what was there before; only a replacement has a
            // second rename, at which point the installed copy has moved aside and the folder is
            // gone.
            if (replacing)
                row("installed copy moved aside, new one not in place") << replacing << "move:2" << "none" << files
                                                                        << false;
            // From record on, the staged files have been moved into place, so none remain in
            // staging; only once the record is stored does the new state survive a restart.
            row("just before the record") << replacing << "record" << "incoming" << 0 << false;
            row("record stored, old copy not yet deleted") << replacing << "recorded" << "incoming" << 0 << true;
        }
    }

    void aKilledImportLeavesOneWholeState()
    {
        QFETCH(bool, replacing);
        QFETCH(QString, point);
        QFETCH(QString, folderAtKill);
        QFETCH(int, stagedAtKill);
        QFETCH(bool, incomingWins);
        std::optional<PropertyRecord> recordBefore;
        if (replacing) {
            const CliRun first = runCli(kProgram, m_home.path(), {QStringLiteral("import"), m_installedFile});
            QCOMPARE(first.status, 0);
            // The version 1 record is read through a fresh opening of the library, to compare with
            // what a restart leaves.
            recordBefore = await(openLibraryAt(m_home.dataDir())->getProperty(kProjectId));
            QVERIFY(recordBefore);
        }

        QProcess process;
        startPausedImport(process, point);
        QByteArray said;
        const bool paused = waitUntilPaused(process, point, said);
        // The folder and staging are read while the child is paused, and paused is checked only
        // after the child has been killed and reaped, so a failed check never leaves it running.
        const QString atKill = propertyFolderHolds();
        const int staged = stagedFiles();
        process.kill();
        QVERIFY(process.waitForFinished(120000));
        QVERIFY2(paused, said.constData());
        // CrashExit confirms that the child died from the kill and did not finish.
        QCOMPARE(process.exitStatus(), QProcess::CrashExit);
        QCOMPARE(atKill, folderAtKill);
        QCOMPARE(staged, stagedAtKill);
        // The database must pass the integrity check right after the kill, before anything reopens
        // the library.
        QCOMPARE(integrityOf(m_home.dataDir() + QStringLiteral("/library.db")), QStringLiteral("ok"));

        // The next start settles what the killed process left.
        auto library = openLibraryAt(m_home.dataDir());
        const auto record = await(library->getProperty(kProjectId));
        if (incomingWins) {
            QVERIFY(record);
            QCOMPARE(record->version, 2);
            QCOMPARE(propertyFolderHolds(), QStringLiteral("incoming"));
        } else {
            // Otherwise the old record, or none on a first install, comes back with the matching
            // folder.
            QCOMPARE(record, recordBefore);
            QCOMPARE(propertyFolderHolds(), replacing ? QStringLiteral("installed") : QStringLiteral("none"));
        }
        // The listing and the properties folder agree with the single record if there is one, and
        // staging has been emptied.
        QCOMPARE(await(library->listProperties()).size(), record ? 1 : 0);
        QCOMPARE(QDir(m_home.dataDir() + QStringLiteral("/properties")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 record ? QStringList{kProjectId} : QStringList{});
        QCOMPARE(treeOf(stagingDir()), QStringList{});
        QCOMPARE(integrityOf(m_home.dataDir() + QStringLiteral("/library.db")), QStringLiteral("ok"));

        const CliRun next = runCli(kProgram, m_home.path(), {QStringLiteral("import"), QStringLiteral("--replace"), m_incomingFile});
        QCOMPARE(next.status, 0);
        // record->version is 1 when the old state came back and 2 when the incoming one won,
        // giving v1 → v2 or v2 → v2.
        QCOMPARE(next.out, record ? QStringLiteral("updated Harbour Loft v%1 → v2").arg(record->version)
                                  : QStringLiteral("imported Harbour Loft v2"));
        QCOMPARE(propertyFolderHolds(), QStringLiteral("incoming"));
        QCOMPARE(await(library->getProperty(kProjectId))->version, 2);
        QCOMPARE(treeOf(stagingDir()), QStringList{});
    }

    void aRunningImportIsLeftAloneByAnotherStart_data()
    {
        QTest::addColumn<QString>("point");
        QTest::addColumn<QString>("folderMeanwhile");
        // At write:5 the installed folder is still in place; at move:2 it has already been moved
        // aside.
        QTest::newRow("while it writes") << QStringLiteral("write:5") << QStringLiteral("installed");
        QTest::newRow("half-way through the swap") << QStringLiteral("move:2") << QStringLiteral("none");
    }

    void aRunningImportIsLeftAloneByAnotherStart()
    {
        QFETCH(QString, point);
        QFETCH(QString, folderMeanwhile);
        QCOMPARE(runCli(kProgram, m_home.path(), {QStringLiteral("import"), m_installedFile}).status, 0);
        QProcess process;
        startPausedImport(process, point);
        QByteArray said;
        QVERIFY2(waitUntilPaused(process, point, said), said.constData());
        // Staging is captured while the import waits, to check that the other process leaves it
        // untouched.
        const QStringList staging = treeOf(stagingDir());

        // A second process opens the library while the import waits.
        const CliRun list = runCli(kProgram, m_home.path(), {QStringLiteral("list")});

        QCOMPARE(list.status, 0);
        // The listing still shows version 1, and the staging tree and folder stay exactly as the
        // paused import left them.
        QVERIFY2(list.out.startsWith(QStringLiteral("prj-1  Harbour Loft  v1")), qPrintable(list.out));
        QCOMPARE(treeOf(stagingDir()), staging);
        QCOMPARE(propertyFolderHolds(), folderMeanwhile);

        // The newline on standard input and the closed channel let the paused import go on to
        // finish.
        process.write("\n");
        process.closeWriteChannel();
        QVERIFY(process.waitForFinished(120000));
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), 0);
        QCOMPARE(QString::fromUtf8(process.readAllStandardOutput()).trimmed(),
                 QStringLiteral("updated Harbour Loft v1 → v2"));
        QCOMPARE(propertyFolderHolds(), QStringLiteral("incoming"));
        QCOMPARE(treeOf(stagingDir()), QStringList{});
    }
};

QTEST_GUILESS_MAIN(KilledImportTest)
#include "tst_killedimport.moc"

// The kavira command-line tool end to end: verify on valid, invalid and
// hostile packages with its exit statuses, pack round trips, the sample.

#include "package/Json.h"
#include "package/PackageContents.h"
#include "package/Sha256.h"
#include "support/CliProcess.h"
#include "support/PackageBuilder.h"
#include "support/TourFixtures.h"
#include "support/WriteFile.h"

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QBuffer>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

using namespace kavira;
using namespace kavira::test;

namespace {

// Runs the built tool at the path compiled in as KAVIRA_CLI_PATH, with this process's environment
// and the default working directory; the returned CliRun carries the exit status and the captured
// output in written and err.
CliRun runKavira(const QStringList &args)
{
    return runCli(QStringLiteral(KAVIRA_CLI_PATH), QProcessEnvironment::systemEnvironment(), args);
}

// An unopenable file reads as an empty array, so two missing outputs would compare equal; callers
// therefore check the exit status or loadPackageBlocking as well.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestCli : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    // Writes a fixture under the shared temporary directory and returns its path; qFatal stops the
    // whole run, since a missing fixture would make every later check meaningless.
    QString put(const QString &name, const QByteArray &bytes)
    {
        const QString path = m_dir.filePath(name);
        if (!writeFile(path, bytes))
            qFatal("cannot write the test file %s", qPrintable(path));
        return path;
    }

private slots:
    // Help and version exit with 0. A missing command, an unknown command, verify without a file
    // and an unknown option all exit with 2, the usage-error status.
    void helpAndVersion()
    {
        const CliRun help = runKavira({QStringLiteral("--help")});
        QCOMPARE(help.status, 0);
        for (const char *command : {"verify", "pack", "sample"})
            QVERIFY(QString::fromUtf8(help.written).contains(QLatin1String(command)));
        const CliRun version = runKavira({QStringLiteral("--version")});
        QCOMPARE(version.status, 0);
        QCOMPARE(QString::fromUtf8(version.written), QStringLiteral("kavira 0.1.0\n"));
        for (const char *command : {"verify", "pack", "sample"}) {
            const CliRun commandHelp = runKavira({QLatin1String(command), QStringLiteral("--help")});
            QCOMPARE(commandHelp.status, 0);
            // Each command's own --help starts with its usage line, e.g. "usage: kavira pack".
            QVERIFY(QString::fromUtf8(commandHelp.written).startsWith(QStringLiteral("usage: kavira %1").arg(QLatin1String(command))));
        }
        QCOMPARE(runKavira({}).status, 2);
        QCOMPARE(runKavira({QStringLiteral("frobnicate")}).status, 2);
        QCOMPARE(runKavira({QStringLiteral("verify")}).status, 2);
        QCOMPARE(runKavira({QStringLiteral("verify"), QStringLiteral("--bogus"), QStringLiteral("x")}).status, 2);
    }

    // Each row gives package bytes, the expected exit status and the report that follows "FILE: ".
    // Status 0 means valid, 1 means the package was read and found invalid, and 2 means an error
    // stopped the check.
    void verifyReports_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("report"); // after "FILE: "

        const QByteArray valid = PackageBuilder::validTour().build();
        const QString ok = QStringLiteral("ok — Harbour Loft v3, 1 floors, 2 positions, 4 files\n");
        // Plain text, empty input, a truncated archive, an encrypted entry and a bzip2 entry
        // (method 12) all collapse into this single message.
        const QString broken = QStringLiteral("invalid\n  The file is not a valid .kavira package (broken archive)\n");
        QTest::newRow("valid") << valid << 0 << ok;
        QTest::newRow("not a ZIP") << QByteArray("just some text\n") << 1 << broken;
        QTest::newRow("empty") << QByteArray() << 1 << broken;
        // Dropping the last 100 bytes removes the ZIP end-of-central-directory record, which a
        // reader locates at the end of the archive.
        QTest::newRow("truncated") << valid.left(valid.size() - 100) << 1 << broken;
        QTest::newRow("encrypted entry")
            << PackageBuilder::validTour().zip().encryptedFile(QStringLiteral("media/x.jpg"), "x").build() << 1 << broken;
        QTest::newRow("bzip2 entry")
            << PackageBuilder::validTour().zip().fileWithMethod(QStringLiteral("media/x.jpg"), "BZh9", 12).build() << 1 << broken;
        // An absolute path and a backslash traversal are each reported on their own line, in entry
        // order, with the raw name quoted.
        QTest::newRow("zip-slip names")
            << PackageBuilder::validTour().zip().fileWithRawName("/etc/cron.d/x", "x").fileWithRawName("..\\..\\evil.dll", "x").build()
            << 1
            << QStringLiteral("invalid\n  unsafe path in package: \"/etc/cron.d/x\"\n  unsafe path in package: \"..\\..\\evil.dll\"\n");

        // Every stored CRC-32 is inverted while the data stays intact, yet the row still expects
        // ok with status 0, so verify does not fail a package on a CRC mismatch alone.
        ZipBuilder wrongCrc = PackageBuilder::validTour().zip();
        for (ZipEntry &entry : wrongCrc.entries())
            entry.crc32 = ~entry.crc32;
        QTest::newRow("wrong CRC, right bytes") << wrongCrc.build() << 0 << ok;
        QTest::newRow("ZIP64") << PackageBuilder::validTour().zip().zip64().build() << 0 << ok;

        // The checksum list is fixed from the complete tour before the panorama is removed and
        // re-added as 3000 bytes of broken deflate. The manifest therefore still lists it and its
        // data must be inflated; the expected result is an error line with status 2, not an
        // invalid report.
        PackageBuilder listed = PackageBuilder::validTour();
        listed.checksumList = listed.effectiveChecksumList();
        listed.removeFile(QStringLiteral("media/pano-1.jpg"));
        QTest::newRow("deflate stream that cannot be inflated")
            << listed.zip().fileWithCorruptDeflate(QStringLiteral("media/pano-1.jpg"), 3000).build() << 2
            << QStringLiteral("error: media/pano-1.jpg: invalid deflate data\n");

        // Two manifest fields are changed, yet the expected report has a single line, for
        // createdAt; the assetCount of 7 yields no line of its own.
        PackageBuilder invalid = PackageBuilder::validTour();
        invalid.setManifestField(QStringLiteral("assetCount"), 7);
        invalid.setManifestField(QStringLiteral("createdAt"), "yesterday");
        QTest::newRow("invalid manifest") << invalid.build() << 1
                                          << QStringLiteral("invalid\n  manifest: createdAt: Invalid datetime\n");
    }

    void verifyReports()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, status);
        QFETCH(QString, report);
        // The file is named after the data tag with spaces turned into dashes, e.g. "not a ZIP"
        // gives "not-a-ZIP.kavira", so rows never share a file.
        const QString file = put(QStringLiteral("%1.kavira").arg(QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'-')), bytes);
        const CliRun run = runKavira({QStringLiteral("verify"), file});
        // The whole output must match exactly: the path as passed, then ": ", then the report
        // including its trailing newline.
        QCOMPARE(QString::fromUtf8(run.written), file + QStringLiteral(": ") + report);
        QCOMPARE(run.status, status);
    }

    // The exit status is the worst over all files: two valid files give 0, any invalid file gives
    // 1, and any error gives 2.
    void verifyExitStatusOverSeveralFiles()
    {
        const QString ok = put(QStringLiteral("many/ok.kavira"), PackageBuilder::validTour().build());
        const QString bad = put(QStringLiteral("many/bad.kavira"), QByteArray("nope"));
        const QString missing = m_dir.filePath(QStringLiteral("many/missing.kavira"));
        QCOMPARE(runKavira({QStringLiteral("verify"), ok, ok}).status, 0);
        QCOMPARE(runKavira({QStringLiteral("verify"), ok, bad}).status, 1);
        const CliRun withError = runKavira({QStringLiteral("verify"), bad, missing, ok});
        QCOMPARE(withError.status, 2);
        // The invalid file takes two lines (status and reason), the missing file the third and the
        // valid file after it the fourth, which shows checking goes on past an error.
        const QStringList lines = QString::fromUtf8(withError.written).split(u'\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 4);
        QVERIFY(lines[2].startsWith(missing + QStringLiteral(": error: ")));
        QVERIFY(lines[3].startsWith(ok + QStringLiteral(": ok")));
    }

    // With --json each file gives one JSON object on its own line. An invalid file carries an
    // errors array and no error key, an error carries an error string and no errors key, and the
    // missing file still sets status 2.
    void verifyJson()
    {
        const QString ok = put(QStringLiteral("json/ok.kavira"), PackageBuilder::validTour().build());
        const QString bad = put(QStringLiteral("json/bad.kavira"), QByteArray());
        const QString missing = m_dir.filePath(QStringLiteral("json/missing.kavira"));
        const CliRun run = runKavira({QStringLiteral("verify"), QStringLiteral("--json"), ok, bad, missing});
        QCOMPARE(run.status, 2);
        const QStringList lines = QString::fromUtf8(run.written).split(u'\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 3);
        const Json first = Json::parse(lines[0].toStdString());
        QCOMPARE(QString::fromStdString(first["file"]), ok);
        QCOMPARE(QString::fromStdString(first["status"]), QStringLiteral("ok"));
        QCOMPARE(QString::fromStdString(first["projectId"]), QStringLiteral("prj-1"));
        QCOMPARE(QString::fromStdString(first["name"]), QStringLiteral("Harbour Loft"));
        QCOMPARE(first["version"].get<int>(), 3);
        QCOMPARE(first["floors"].get<int>(), 1);
        QCOMPARE(first["positions"].get<int>(), 2);
        QCOMPARE(first["assetCount"].get<int>(), 4);
        // totalSize is compared with the value in the manifest that PackageBuilder produces for
        // the same tour.
        QCOMPARE(first["totalSize"].get<qint64>(), PackageBuilder::validTour().manifest()["totalSize"].get<qint64>());
        const Json second = Json::parse(lines[1].toStdString());
        QCOMPARE(QString::fromStdString(second["status"]), QStringLiteral("invalid"));
        QVERIFY(second["errors"] == Json::array({"The file is not a valid .kavira package (broken archive)"}));
        QVERIFY(!second.contains("error"));
        const Json third = Json::parse(lines[2].toStdString());
        QCOMPARE(QString::fromStdString(third["status"]), QStringLiteral("error"));
        QVERIFY(third["error"].is_string());
        QVERIFY(!third.contains("errors"));
    }

    // The folder holds the tour's files, one extra media file and a stale manifest.json. Pack
    // reports 5 files (four tour files plus notes.txt), so the old manifest is neither kept nor
    // counted, and the reported size equals the written file's size.
    void packRoundTrip()
    {
        const QString folder = m_dir.filePath(QStringLiteral("folder"));
        const PackageBuilder tour = PackageBuilder::validTour();
        for (const auto &[path, bytes] : tour.files)
            QVERIFY(writeFile(folder + u'/' + path, bytes));
        QVERIFY(writeFile(folder + QStringLiteral("/media/notes.txt"), "extra file, listed too"));
        QVERIFY(writeFile(folder + QStringLiteral("/manifest.json"), "an old manifest: replaced"));

        const QString out = m_dir.filePath(QStringLiteral("packed.kavira"));
        const CliRun pack = runKavira({QStringLiteral("pack"), folder, QStringLiteral("-o"), out});
        QCOMPARE(pack.status, 0);
        QCOMPARE(QString::fromUtf8(pack.written), out + QStringLiteral(": packed Harbour Loft v3, 5 files, %1 bytes\n").arg(QFileInfo(out).size()));
        QCOMPARE(runKavira({QStringLiteral("verify"), out}).status, 0);

        // Every file of the folder comes back, byte for byte; the list starts with the documents.
        const LoadResult loaded = loadPackageBlocking(readFile(out));
        QVERIFY(loaded.ok());
        QStringList paths;
        for (const auto &[path, bytes] : loaded.contents->files) {
            paths << path;
            // Each loaded file must match the folder's copy byte for byte; manifest.json is not
            // among the expected paths, so the stale one is never compared.
            QCOMPARE(bytes, readFile(folder + u'/' + path));
        }
        QCOMPARE(paths, (QStringList{"project.json", "floors/ground.json", "media/notes.txt", "media/pano-1.jpg", "media/pano-2.jpg"}));
        // assetCount counts the extra notes.txt as well, giving 5.
        QCOMPARE(loaded.contents->assetCount, 5);

        // The same folder gives the same bytes; another createdAt other bytes.
        const QString again = m_dir.filePath(QStringLiteral("again.kavira"));
        QCOMPARE(runKavira({QStringLiteral("pack"), folder, QStringLiteral("-o"), again}).status, 0);
        // Two packs without --created-at give identical bytes, so nothing in the default output
        // varies between runs.
        QCOMPARE(readFile(again), readFile(out));
        const QString stamped = m_dir.filePath(QStringLiteral("stamped.kavira"));
        QCOMPARE(runKavira({QStringLiteral("pack"), folder, QStringLiteral("-o"), stamped, QStringLiteral("--created-at"),
                         QStringLiteral("2025-01-31T23:59:59.999Z")}).status, 0);
        QVERIFY(readFile(stamped) != readFile(out));
        // February 30 does not exist, so this is a usage error with status 2.
        QCOMPARE(runKavira({QStringLiteral("pack"), folder, QStringLiteral("-o"), stamped, QStringLiteral("--created-at"),
                         QStringLiteral("2025-02-30T00:00Z")}).status, 2);
    }

    // The folder and the output as a user types them, from wherever the
    // command runs; all give the same package.
    void packTakesRelativeAndAbsoluteFolders_data()
    {
        QTest::addColumn<QString>("workingDirectory"); // under the test's folder
        QTest::addColumn<QString>("folder");           // as given; "{abs}" stands for the test's folder
        QTest::addColumn<QString>("output");
        QTest::newRow("relative, from the parent") << "" << "odd-a" << "x.kavira";
        QTest::newRow("relative with ./") << "" << "./odd-a/" << "./x.kavira";
        QTest::newRow("from inside") << "odd-a" << "." << "../x.kavira";
        QTest::newRow("from a sibling") << "odd-b" << "../odd-a" << "../x.kavira";
        QTest::newRow("from below") << "odd-a/media" << ".." << "../../x.kavira";
        QTest::newRow("absolute") << "odd-b" << "{abs}/odd-a" << "{abs}/x.kavira";
    }

    // A fresh folder is packed once with absolute paths as the reference, then again from the
    // row's working directory with the row's paths. x.kavira must land at the top of the temporary
    // folder and equal the reference byte for byte, so the package does not depend on how the
    // folder was typed.
    void packTakesRelativeAndAbsoluteFolders()
    {
        QFETCH(QString, workingDirectory);
        QFETCH(QString, folder);
        QFETCH(QString, output);
        QTemporaryDir home;
        const PackageBuilder tour = PackageBuilder::validTour();
        for (const auto &[path, bytes] : tour.files)
            QVERIFY(writeFile(home.filePath(QStringLiteral("odd-a/") + path), bytes));
        // odd-b stays empty; it only serves as a working directory beside odd-a.
        QVERIFY(QDir().mkpath(home.filePath(QStringLiteral("odd-b"))));
        const QString absolute = home.filePath(QStringLiteral("reference.kavira"));
        QCOMPARE(runKavira({QStringLiteral("pack"), home.filePath(QStringLiteral("odd-a")), QStringLiteral("-o"), absolute})
                     .status,
                 0);

        // runCli's fourth argument sets the working directory, and "{abs}" in the row is replaced
        // with the temporary folder's path.
        const CliRun pack = runCli(QStringLiteral(KAVIRA_CLI_PATH), QProcessEnvironment::systemEnvironment(),
                                   {QStringLiteral("pack"), QString(folder).replace(QStringLiteral("{abs}"), home.path()),
                                    QStringLiteral("-o"), QString(output).replace(QStringLiteral("{abs}"), home.path())},
                                   home.filePath(workingDirectory));

        QVERIFY2(pack.status == 0, qPrintable(pack.err));
        // A successful pack must also leave err empty.
        QCOMPARE(pack.err, QString());
        const QByteArray packed = readFile(home.filePath(QStringLiteral("x.kavira")));
        QVERIFY(loadPackageBlocking(packed).ok());
        QCOMPARE(packed, readFile(absolute));
    }

    void packRefusesWhatWouldNotVerify()
    {
        const QString folder = m_dir.filePath(QStringLiteral("badfolder"));
        const PackageBuilder tour = PackageBuilder::validTour();
        for (const auto &[path, bytes] : tour.files)
            QVERIFY(writeFile(folder + u'/' + path, bytes));
        Json floor = validFloorJson();
        // 360 lies outside the accepted orientation range, which ends below 360, so the floor
        // document no longer parses.
        floor["positions"][0]["orientationDegrees"] = 360;
        QVERIFY(writeFile(folder + QStringLiteral("/floors/ground.json"), jsonBytes(floor)));
        const QString out = m_dir.filePath(QStringLiteral("bad.kavira"));
        const CliRun pack = runKavira({QStringLiteral("pack"), folder, QStringLiteral("-o"), out});
        // pack validates before writing: it exits with status 1, puts the reason in err and leaves
        // no output file behind.
        QCOMPARE(pack.status, 1);
        QVERIFY(pack.err.contains(QLatin1String("floors/ground.json has an unsupported structure")));
        QVERIFY(!QFile::exists(out));

        // A folder that does not exist and a missing -o option are both usage errors with status
        // 2.
        QCOMPARE(runKavira({QStringLiteral("pack"), m_dir.filePath(QStringLiteral("nothing-here")), QStringLiteral("-o"), out}).status, 2);
        QCOMPARE(runKavira({QStringLiteral("pack"), folder}).status, 2);
    }

    // The generated sample must verify with an exact summary line and cover every feature checked
    // below. These are all six hotspot types, one-way and two-way connections, branding with a
    // packaged logo and price, area and rooms, two floors, and a start position first on the first
    // floor.
    void sampleVerifies()
    {
        const QString out = m_dir.filePath(QStringLiteral("sample.kavira"));
        const CliRun sample = runKavira({QStringLiteral("sample"), QStringLiteral("-o"), out});
        QCOMPARE(sample.status, 0);
        const CliRun verify = runKavira({QStringLiteral("verify"), out});
        QCOMPARE(verify.status, 0);
        QCOMPARE(QString::fromUtf8(verify.written), out + QStringLiteral(": ok — 14 Cedar Lane (sample tour) v1, 2 floors, 6 positions, 21 files\n"));

        const LoadResult loaded = loadPackageBlocking(readFile(out));
        QVERIFY(loaded.ok());
        const PackageContents &tour = *loaded.contents;
        QSet<HotspotType> types;
        for (const HotspotEntry &hotspot : tour.project.hotspots)
            types.insert(hotspot.type);
        for (HotspotType type : {HotspotType::Text, HotspotType::Image, HotspotType::Video, HotspotType::ExternalLink, HotspotType::Document,
                                 HotspotType::CallToAction})
            QVERIFY(types.contains(type));
        bool oneWay = false, twoWay = false;
        // The conditional yields a reference to one of the two flags, so each connection sets the
        // flag matching its direction.
        for (const ConnectionEntry &connection : tour.project.connections)
            (connection.isBidirectional ? twoWay : oneWay) = true;
        QVERIFY(oneWay && twoWay);
        QVERIFY(tour.project.branding && tour.project.branding->logoFile);
        QVERIFY(tour.files.contains(*tour.project.branding->logoFile));
        QVERIFY(tour.project.branding->price && tour.project.branding->areaSqm && tour.project.branding->rooms);
        QCOMPARE(tour.floors.size(), 2);
        QVERIFY(tour.floors[0].positions[0].isStartPosition);
        // Every file a document names is in the package; panoramas are 4096x2048 JPEGs.
        for (const PanoramaEntry &panorama : tour.project.panoramas) {
            QByteArray bytes = *tour.files.find(panorama.file);
            QBuffer buffer(&bytes);
            // The reader takes format and size from the JPEG in memory, so no file is written.
            QImageReader reader(&buffer);
            QCOMPARE(reader.format(), QByteArray("jpeg"));
            QCOMPARE(reader.size(), QSize(4096, 2048));
            QVERIFY(tour.files.contains(*panorama.thumbnailFile));
        }
        for (const FloorDocument &floor : tour.floors)
            QVERIFY(tour.files.contains(*floor.planFile));
        for (const HotspotEntry &hotspot : tour.project.hotspots) {
            // mediaFile is optional, so only hotspots that name one are checked.
            if (hotspot.mediaFile)
                QVERIFY(tour.files.contains(*hotspot.mediaFile));
        }
    }
};

QTEST_GUILESS_MAIN(TestCli)
#include "tst_cli.moc"

/*
 * Drives importPackage end to end against a disk-backed library or the in-memory demo platform,
 * then checks the outcome, the stored property record and the exact files in the property's
 * folder. Packages are built in memory by PackageBuilder: tour() keeps project.json and the
 * manifest agreeing on id and version, and withProject() edits the parsed project. An import of an
 * installed project returns NeedsConfirmation with a proceed callback unless the options ask to
 * replace, and the tests then call or drop proceed. DiskFillsUp wraps the local host so that a
 * chosen write throws, which checks that failed or invalid imports leave the installed copy, the
 * record and staging as they were.
 */
#include "acquisition/ImportPackage.h"
#include "library/BrowserDemoPlatform.h"
#include "library/PlatformTesting.h"
#include "library/Stamps.h"
#include "support/PackageBuilder.h"
#include "support/TourFixtures.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace kavira;
using namespace kavira::testing;
using kavira::test::PackageBuilder;

namespace {

// The test tour of the support library as project `id` in `version`.
PackageBuilder tour(const QString &id = QStringLiteral("prj-1"), qint64 version = 3)
{
    PackageBuilder builder = PackageBuilder::validTour();
    Json project = test::validProjectJson();
    // Both copies of id and version are written together, so they always agree: tour("prj-9", 7)
    // gives project.json and manifest both saying prj-9 and 7.
    project["project"]["id"] = id.toStdString();
    project["project"]["version"] = version;
    builder.setJsonFile(QStringLiteral("project.json"), project);
    builder.setManifestField(QStringLiteral("projectId"), id.toStdString());
    builder.setManifestField(QStringLiteral("projectVersion"), version);
    return builder;
}

PackageBuilder withProject(PackageBuilder builder, const std::function<void(Json &)> &change)
{
    const QByteArray *text = nullptr;
    // Scans every entry for project.json; if the name occurred twice, the last match would win.
    for (const auto &file : builder.files) {
        if (file.first == QStringLiteral("project.json"))
            text = &file.second;
    }
    // The bytes are parsed, handed to change for editing in place, and written back under the same
    // name; the builder was taken by value, so the caller's builder is untouched.
    Json project = Json::parse(text->toStdString());
    change(project);
    builder.setJsonFile(QStringLiteral("project.json"), project);
    return builder;
}

// Fails every write into the library from the n-th one on, the way a full
// disk does.
class DiskFillsUp : public LocalHostServices {
public:
    using LocalHostServices::LocalHostServices;
    int failFromWrite = 0; // 0: never
    int writes = 0;

    // Every call counts, the failing one included: with failFromWrite 3, writes one and two reach
    // the disk, and the third and any later one throw.
    QCoro::Task<> writeFile(QString path, QByteArray data) override
    {
        ++writes;
        if (failFromWrite > 0 && writes >= failFromWrite)
            throw Error(QStringLiteral("No space left on device"));
        // Below the threshold the real local write runs, so the library's files are genuine.
        co_await LocalHostServices::writeFile(path, data);
    }
};

} // namespace

class ImportPackageTest : public QObject {
    Q_OBJECT

private slots:
    void aFirstImportInstallsTheProperty()
    {
        DiskLibrary<> library;
        await(library.platform->init());
        const PackageBuilder package = tour();
        const QString before = currentTimestamp();

        // The outcome carries the record just stored; the checks below compare each derived field
        // with what the test tour holds.
        const ImportOutcome outcome = await(importPackage(library.platform, package.build()));

        QCOMPARE(outcome.status, ImportOutcome::Status::Imported);
        QVERIFY(outcome.record);
        const PropertyRecord &record = *outcome.record;
        QCOMPARE(record.projectId, QStringLiteral("prj-1"));
        QCOMPARE(record.name, QStringLiteral("Harbour Loft"));
        QCOMPARE(record.address, std::optional<QString>(QStringLiteral("12 Quay Street")));
        QCOMPARE(record.version, 3);
        // assetCount is the number of package files and totalSize their summed byte lengths, so
        // both change whenever a file is added to the builder.
        QCOMPARE(record.assetCount, package.files.size());
        qint64 totalSize = 0;
        for (const auto &file : package.files)
            totalSize += file.second.size();
        QCOMPARE(record.totalSize, totalSize);
        QCOMPARE(record.floorsCount, 1);
        QCOMPARE(record.positionsCount, 2);
        QCOMPARE(record.coverFile, std::optional<QString>(QStringLiteral("media/thumb-1.jpg")));
        QCOMPARE(record.dirName, QStringLiteral("prj-1"));
        // importedAt is only bracketed between two readings of the clock, since its exact value
        // cannot be known in advance.
        QVERIFY(record.importedAt >= before && record.importedAt <= currentTimestamp());
        QCOMPARE(record.sourceUrl, std::nullopt);
        QCOMPARE(record.collection, std::nullopt);

        // The listing must hold exactly this one record, equal field by field, and the folder
        // exactly the package's files, nothing more.
        QCOMPARE(await(library.platform->listProperties()), QList<PropertyRecord>{record});
        QCOMPARE(filesIn(library.propertyDir(QStringLiteral("prj-1"))), package.filesByPath());
    }

    // Every incoming version, whether equal to, below or above the installed 3, must ask first;
    // only the reason differs.
    void anInstalledProjectAsksFirst_data()
    {
        QTest::addColumn<int>("incoming");
        QTest::addColumn<bool>("sameVersion");
        QTest::newRow("same version") << 3 << true;
        QTest::newRow("older") << 2 << false;
        QTest::newRow("newer") << 4 << false;
    }

    void anInstalledProjectAsksFirst()
    {
        QFETCH(int, incoming);
        QFETCH(bool, sameVersion);
        DiskLibrary<> library;
        await(library.platform->init());
        const PackageBuilder installedPackage = tour(QStringLiteral("prj-1"), 3);
        await(importPackage(library.platform, installedPackage.build()));
        const auto installed = await(library.platform->getProperty(QStringLiteral("prj-1")));
        PackageBuilder next = tour(QStringLiteral("prj-1"), incoming);
        // An extra file makes a silent install visible: had the import written anything, the
        // folder would no longer equal the installed package's files.
        next.setFile(QStringLiteral("media/extra.jpg"), test::fakeJpeg(500, 9));

        ImportOutcome outcome = await(importPackage(library.platform, next.build()));

        QCOMPARE(outcome.status, ImportOutcome::Status::NeedsConfirmation);
        QCOMPARE(outcome.reason,
                 sameVersion ? ImportOutcome::Reason::SameVersion : ImportOutcome::Reason::VersionChange);
        // installed was read before the second import, so the outcome must report the current copy
        // unchanged.
        QCOMPARE(outcome.installed, installed);
        QCOMPARE(outcome.incomingVersion, incoming);
        QVERIFY(outcome.proceed);
        // Declining drops the outcome: the installed copy stays as it was.
        outcome = {};
        QCOMPARE(await(library.platform->getProperty(QStringLiteral("prj-1"))), installed);
        QCOMPARE(filesIn(library.propertyDir(QStringLiteral("prj-1"))), installedPackage.filesByPath());
    }

    void proceedingReplacesTheInstalledCopy()
    {
        DiskLibrary<> library;
        await(library.platform->init());
        PackageBuilder old = tour(QStringLiteral("prj-1"), 3);
        // old-only.jpg is absent from version 5, so the exact folder comparison at the end also
        // proves the old copy's extra file is removed.
        old.setFile(QStringLiteral("media/old-only.jpg"), test::fakeJpeg(400, 5));
        await(importPackage(library.platform, old.build()));
        const PackageBuilder next = tour(QStringLiteral("prj-1"), 5);

        // proceed outlives the outcome it came from: the block below destroys asking before the
        // callback runs, so proceed has to hold everything it needs itself.
        std::function<QCoro::Task<ImportOutcome>()> proceed;
        {
            // The confirmation runs after the import's own data is gone.
            const ImportOutcome asking = await(importPackage(library.platform, next.build()));
            proceed = asking.proceed;
        }
        const ImportOutcome outcome = await(proceed());

        // Proceeding reports Updated with the replaced version, 3, and a new record that is also
        // what getProperty now returns.
        QCOMPARE(outcome.status, ImportOutcome::Status::Updated);
        QCOMPARE(outcome.fromVersion, 3);
        QCOMPARE(outcome.record->version, 5);
        QCOMPARE(await(library.platform->getProperty(QStringLiteral("prj-1"))), outcome.record);
        QCOMPARE(filesIn(library.propertyDir(QStringLiteral("prj-1"))), next.filesByPath());
    }

    // A package file is read where it lies, file by file into one buffer:
    // files of every size, stored and deflated, arrive whole and exact.
    void aPackageFileInstallsItsFiles()
    {
        DiskLibrary<> library;
        await(library.platform->init());
        PackageBuilder package = tour();
        package.setFile(QStringLiteral("media/large.jpg"), test::fakeJpeg(900'000, 4));
        package.setFile(QStringLiteral("media/small.jpg"), test::fakeJpeg(300, 5));
        package.setFile(QStringLiteral("media/plan.txt"), QByteArray(700'000, 'p'));
        // The temporary folder holds the written package file and removes it at the end of the
        // test, after the import has read it.
        const QTemporaryDir dir;

        // PackageSource::openFile reads from the file on disk rather than from a byte array; the
        // three added files are about 900 KB, 300 bytes and 700 KB.
        const ImportOutcome outcome =
            await(importPackage(library.platform, PackageSource::openFile(test::writePackageFile(dir.path(), package.build()))));

        QCOMPARE(outcome.status, ImportOutcome::Status::Imported);
        QCOMPARE(filesIn(library.propertyDir(QStringLiteral("prj-1"))), package.filesByPath());
    }

    // The files are read from the package file only when they are written:
    // a file that changed since its verification is not installed, and the
    // installed copy stays as it was.
    void aPackageFileChangedBeforeTheConfirmationIsNotInstalled_data()
    {
        // The file is changed in one of two ways: four bytes appended, or cut to half its length.
        QTest::addColumn<bool>("grows");
        QTest::newRow("grown") << true;
        QTest::newRow("cut short") << false;
    }

    void aPackageFileChangedBeforeTheConfirmationIsNotInstalled()
    {
        QFETCH(bool, grows);
        DiskLibrary<> library;
        await(library.platform->init());
        const PackageBuilder old = tour(QStringLiteral("prj-1"), 3);
        await(importPackage(library.platform, old.build()));
        const auto recordBefore = await(library.platform->getProperty(QStringLiteral("prj-1")));
        const QTemporaryDir dir;
        const QByteArray bytes = tour(QStringLiteral("prj-1"), 4).build();
        const QString path = test::writePackageFile(dir.path(), bytes);
        const ImportOutcome asking = await(importPackage(library.platform, PackageSource::openFile(path)));
        // Version 3 is installed, so the first pass stops at the question and the package file is
        // still needed when proceed runs.
        QCOMPARE(asking.status, ImportOutcome::Status::NeedsConfirmation);

        QFile file(path);
        QVERIFY(file.open(grows ? QIODevice::Append : QIODevice::ReadWrite));
        // With grows, a package of n bytes becomes n + 4; otherwise it becomes n / 2.
        QVERIFY(grows ? file.write("more") == 4 : file.resize(bytes.size() / 2));
        file.close();
        // runTask yields the thrown error as a value, which the checks below inspect instead of
        // the test failing on the exception.
        const auto outcome = test::runTask(asking.proceed());

        QVERIFY(outcome.error);
        // The message names the package path, while the record, the installed files and the empty
        // staging folder show the attempt left nothing behind.
        QCOMPARE(outcome.error->message(), path + QStringLiteral(" changed while it was being imported"));
        QCOMPARE(await(library.platform->getProperty(QStringLiteral("prj-1"))), recordBefore);
        QCOMPARE(filesIn(library.propertyDir(QStringLiteral("prj-1"))), old.filesByPath());
        QCOMPARE(treeOf(library.stagingDir()), QStringList{});
    }

    void autoReplaceNeverAsks_data()
    {
        QTest::addColumn<bool>("installedBefore");
        QTest::addColumn<int>("status");
        QTest::newRow("over an installed copy") << true << int(ImportOutcome::Status::Updated);
        QTest::newRow("with nothing installed") << false << int(ImportOutcome::Status::Imported);
    }

    void autoReplaceNeverAsks()
    {
        QFETCH(bool, installedBefore);
        QFETCH(int, status);
        DiskLibrary<> library;
        await(library.platform->init());
        if (installedBefore)
            await(importPackage(library.platform, tour(QStringLiteral("prj-1"), 2).build()));

        // The options carry no source URL and true, the replace-without-asking setting the test
        // name describes, so the import finishes in one call.
        const ImportOutcome outcome =
            await(importPackage(library.platform, tour(QStringLiteral("prj-1"), 3).build(), {std::nullopt, true}));

        QCOMPARE(int(outcome.status), status);
        QCOMPARE(outcome.record->version, 3);
        // fromVersion is 0 when nothing was installed, and otherwise the replaced version, 2.
        QCOMPARE(outcome.fromVersion, installedBefore ? 2 : 0);
        QCOMPARE(await(library.platform->getProperty(QStringLiteral("prj-1")))->version, 3);
    }

    void aReplacementKeepsTheCollection()
    {
        DiskLibrary<> library;
        await(library.platform->init());
        await(importPackage(library.platform, tour().build()));
        // The collection is set on the installed record only, so it exists in the library and in
        // no package.
        await(library.platform->setCollection(QStringLiteral("prj-1"), QStringLiteral("Rentals")));

        const ImportOutcome outcome =
            await(importPackage(library.platform, tour(QStringLiteral("prj-1"), 4).build(), {std::nullopt, true}));

        // The replacing import must carry it into the new record, even though version 4's package
        // does not name it.
        QCOMPARE(outcome.record->collection, std::optional<QString>(QStringLiteral("Rentals")));
        QCOMPARE(await(library.platform->getProperty(QStringLiteral("prj-1")))->collection,
                 std::optional<QString>(QStringLiteral("Rentals")));
    }

    void reimportingFromAFileKeepsTheDownloadUrlOnTheDesktop_data()
    {
        QTest::addColumn<bool>("desktop");
        QTest::newRow("desktop store keeps it") << true;
        QTest::newRow("demo store forgets it") << false;
    }

    void reimportingFromAFileKeepsTheDownloadUrlOnTheDesktop()
    {
        QFETCH(bool, desktop);
        DiskLibrary<> library;
        // platform starts as the disk library's and is swapped for a fresh demo platform in the
        // demo row; both rows then go through the same steps.
        std::shared_ptr<Platform> platform = library.platform;
        if (!desktop)
            platform = std::make_shared<BrowserDemoPlatform>();
        await(platform->init());
        const QString url = QStringLiteral("https://office.example/api/tour/t1/package");
        // The first import is given a source URL, which its record keeps.
        const ImportOutcome downloaded = await(importPackage(platform, tour().build(), {url, false}));
        QCOMPARE(downloaded.record->sourceUrl, std::optional(url));

        // The second import of the same version comes as from a file, with no URL and replacing
        // without asking, so it reports Updated.
        const ImportOutcome fromFile = await(importPackage(platform, tour().build(), {std::nullopt, true}));

        QCOMPARE(fromFile.status, ImportOutcome::Status::Updated);
        // The outcome's record has no URL in both rows; only the stored record differs: the
        // desktop store carries the earlier URL over and the demo store does not.
        QCOMPARE(fromFile.record->sourceUrl, std::nullopt);
        QCOMPARE(await(platform->getProperty(QStringLiteral("prj-1")))->sourceUrl,
                 desktop ? std::optional(url) : std::nullopt);
    }

    void theCoverIsTheFirstPanoramasThumbnail_data()
    {
        QTest::addColumn<QString>("first");  // "" for null; "-" for no panoramas
        QTest::addColumn<QString>("second");
        QTest::addColumn<QString>("cover"); // "" for null
        QTest::newRow("first has one") << "media/a.jpg" << "media/b.jpg" << "media/a.jpg";
        QTest::newRow("only a later one has one") << "" << "media/b.jpg" << "";
        QTest::newRow("no panoramas") << "-" << "-" << "";
    }

    void theCoverIsTheFirstPanoramasThumbnail()
    {
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(QString, cover);
        // Maps the table's empty string to a JSON null and any other path to a JSON string.
        const auto thumbnail = [](const QString &path) { return path.isEmpty() ? Json(nullptr) : Json(path.toStdString()); };
        const PackageBuilder package = withProject(tour(), [&](Json &project) {
            // The "-" row empties both panoramas and hotspots instead of editing thumbnails.
            if (first == QStringLiteral("-")) {
                project["panoramas"] = Json::array();
                project["hotspots"] = Json::array();
                return;
            }
            // Otherwise only the first two panoramas' thumbnails are set; the second row shows
            // that a later thumbnail is not used when the first is null.
            project["panoramas"][0]["thumbnailFile"] = thumbnail(first);
            project["panoramas"][1]["thumbnailFile"] = thumbnail(second);
        });
        BrowserDemoPlatform demo;
        // The no-op deleter lets a shared_ptr point at the stack object demo without deleting it;
        // platform is declared after demo, so it is destroyed first.
        std::shared_ptr<Platform> platform(&demo, [](Platform *) {});

        const ImportOutcome outcome = await(importPackage(platform, package.build()));

        QCOMPARE(outcome.status, ImportOutcome::Status::Imported);
        QCOMPARE(outcome.record->coverFile, cover.isEmpty() ? std::nullopt : std::optional(cover));
    }

    void hiddenPositionsAreCounted()
    {
        Json floor = test::validFloorJson();
        // The second position is hidden and then copied as a third with its own id and sort order,
        // so two of the three positions are hidden.
        floor["positions"][1]["isVisible"] = false;
        Json third = floor["positions"][1];
        third["id"] = "pos-3";
        third["sortOrder"] = 2;
        floor["positions"].push_back(third);
        PackageBuilder package = tour();
        package.setJsonFile(QStringLiteral("floors/ground.json"), floor);
        auto demo = std::make_shared<BrowserDemoPlatform>();

        const ImportOutcome outcome = await(importPackage(demo, package.build()));

        QCOMPARE(outcome.status, ImportOutcome::Status::Imported);
        // Hidden positions are counted too: 3 here, where the unchanged test floor gives 2.
        QCOMPARE(outcome.record->positionsCount, 3);
    }

    void anInvalidPackageWritesNothing()
    {
        DiskLibrary<> library;
        await(library.platform->init());
        PackageBuilder broken = tour();
        broken.setFile(QStringLiteral("media/pano-1.jpg"), "not what the list says");
        // The file's bytes change but the checksum list comes from an unmodified tour, so the
        // listed checksum no longer matches media/pano-1.jpg.
        broken.checksumList = tour().effectiveChecksumList();
        // The whole library tree is captured first, so any file or folder the import created would
        // show up in the comparison.
        const QStringList before = treeOf(library.root.path());

        const ImportOutcome outcome = await(importPackage(library.platform, broken.build()));

        QCOMPARE(outcome.status, ImportOutcome::Status::Invalid);
        QVERIFY(!outcome.errors.isEmpty());
        // The errors are joined so the bad path can be found in any of them, and the joined text
        // is printed when the check fails.
        QVERIFY2(outcome.errors.join(QLatin1Char('\n')).contains(QStringLiteral("media/pano-1.jpg")),
                 qPrintable(outcome.errors.join(QLatin1Char('\n'))));
        QCOMPARE(treeOf(library.root.path()), before);
        QVERIFY(await(library.platform->listProperties()).isEmpty());
    }

    void aFailedWriteKeepsTheInstalledCopy_data()
    {
        QTest::addColumn<bool>("installed");
        QTest::addColumn<int>("failingWrite");
        // With six files to write, 1, 3 and 6 fail the first, a middle and the last write; the
        // first-install row checks that no property folder is left behind.
        QTest::newRow("update, first file") << true << 1;
        QTest::newRow("update, third file") << true << 3;
        QTest::newRow("update, last file") << true << 6;
        QTest::newRow("first install, third file") << false << 3;
    }

    void aFailedWriteKeepsTheInstalledCopy()
    {
        QFETCH(bool, installed);
        QFETCH(int, failingWrite);
        // DiskLibrary is built over DiskFillsUp, reachable as library.host, so its writes can be
        // counted and failed.
        DiskLibrary<DiskFillsUp> library;
        await(library.platform->init());
        PackageBuilder old = tour(QStringLiteral("prj-1"), 3);
        old.setFile(QStringLiteral("media/old-only.jpg"), test::fakeJpeg(400, 5));
        if (installed)
            await(importPackage(library.platform, old.build()));
        const auto recordBefore = await(library.platform->getProperty(QStringLiteral("prj-1")));
        PackageBuilder next = tour(QStringLiteral("prj-1"), 4);
        next.setFile(QStringLiteral("media/new-1.jpg"), test::fakeJpeg(500, 8));
        next.setFile(QStringLiteral("media/new-2.jpg"), test::fakeJpeg(600, 9));
        // The four files of the test tour plus the two added ones; the failingWrite rows rely on
        // this count.
        QCOMPARE(next.files.size(), 6);
        // The counter is reset after the optional first install so that it counts only this
        // import's writes.
        library.host->writes = 0;
        library.host->failFromWrite = failingWrite;

        const auto outcome = test::runTask(importPackage(library.platform, next.build(), {std::nullopt, true}));

        QVERIFY(outcome.error);
        // The user-facing message wraps the host's error, which stays reachable through cause().
        QCOMPARE(outcome.error->message(),
                 QStringLiteral("Saving the property failed — the disk may be full. Free some space and try again."));
        QVERIFY(outcome.error->cause());
        QCOMPARE(outcome.error->cause()->message(), QStringLiteral("No space left on device"));
        // writes equal to failingWrite shows the import stops at the first failed write and
        // attempts no later file.
        QCOMPARE(library.host->writes, failingWrite);
        QCOMPARE(await(library.platform->getProperty(QStringLiteral("prj-1"))), recordBefore);
        const QMap<QString, QByteArray> nothing;
        QCOMPARE(filesIn(library.propertyDir(QStringLiteral("prj-1"))), installed ? old.filesByPath() : nothing);
        // The properties folder holds prj-1 only if it was installed before; a failed first
        // install leaves no folder at all.
        QCOMPARE(QDir(library.dataDir + QStringLiteral("/properties")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 installed ? QStringList{QStringLiteral("prj-1")} : QStringList{});
        QCOMPARE(treeOf(library.stagingDir()), QStringList{});

        // Nothing of the failed attempt is in the way of the next one.
        library.host->failFromWrite = 0;
        // The retry, with writes allowed again, reports Imported or Updated just as if the failure
        // had not happened.
        const ImportOutcome retried = await(importPackage(library.platform, next.build(), {std::nullopt, true}));
        QCOMPARE(retried.status, installed ? ImportOutcome::Status::Updated : ImportOutcome::Status::Imported);
        QCOMPARE(filesIn(library.propertyDir(QStringLiteral("prj-1"))), next.filesByPath());
    }

    void anUnsafeProjectIdIsRefusedBeforeTheDiskIsTouched_data()
    {
        QTest::addColumn<QString>("projectId");
        QTest::newRow("dot-dot") << QStringLiteral("..");
        QTest::newRow("slash") << QStringLiteral("a/b");
        QTest::newRow("backslash") << QStringLiteral("a\\b");
    }

    void anUnsafeProjectIdIsRefusedBeforeTheDiskIsTouched()
    {
        QFETCH(QString, projectId);
        DiskLibrary<> library;
        await(library.platform->init());
        // A file at b/keep.txt under property a puts a nested folder into the library, so the
        // snapshot taken next is not empty and holds a path that an id such as a/b could reach.
        await(library.platform->writePropertyFile(QStringLiteral("a"), QStringLiteral("b/keep.txt"), "keep"));
        const QStringList before = treeOf(library.root.path());

        // failureOf gives the failure's message, which must be a refusal of its own and not the
        // disk-full message that a failed write gives.
        const QString failure = failureOf(importPackage(library.platform, tour(projectId).build()));

        QVERIFY(!failure.isEmpty());
        QVERIFY(failure != kSavingFailedMessage);
        QCOMPARE(treeOf(library.root.path()), before);
        // The decoy file was written without a record, so the listing stays empty.
        QVERIFY(await(library.platform->listProperties()).isEmpty());
    }

    void importsOfOneProjectNeverMixTheirFiles()
    {
        DiskLibrary<> library;
        await(library.platform->init());
        PackageBuilder first = tour(QStringLiteral("prj-1"), 1);
        for (int i = 0; i < 6; ++i)
            first.setFile(QStringLiteral("media/first-%1.jpg").arg(i), test::fakeJpeg(20000, i));
        PackageBuilder second = tour(QStringLiteral("prj-1"), 2);
        for (int i = 0; i < 6; ++i)
            second.setFile(QStringLiteral("media/second-%1.jpg").arg(i), test::fakeJpeg(20000, 100 + i));
        const ImportOptions replace{std::nullopt, true};

        const auto both = [&]() -> QCoro::Task<QList<ImportOutcome>> {
            // Both start at once; neither waits for the other before being started.
            QCoro::Task<ImportOutcome> a = importPackage(library.platform, first.build(), replace);
            QCoro::Task<ImportOutcome> b = importPackage(library.platform, second.build(), replace);
            // a is awaited first, so its outcome comes first in the list.
            ImportOutcome outcomeA = co_await a;
            ImportOutcome outcomeB = co_await b;
            co_return QList<ImportOutcome>{outcomeA, outcomeB};
        };
        const QList<ImportOutcome> outcomes = await(both());

        // The first lands as a fresh install and the second replaces it, reporting version 1 as
        // the one replaced; the folder then holds only the second package's files.
        QCOMPARE(outcomes.at(0).status, ImportOutcome::Status::Imported);
        QCOMPARE(outcomes.at(1).status, ImportOutcome::Status::Updated);
        QCOMPARE(outcomes.at(1).fromVersion, 1);
        QCOMPARE(filesIn(library.propertyDir(QStringLiteral("prj-1"))), second.filesByPath());
        QCOMPARE(await(library.platform->getProperty(QStringLiteral("prj-1")))->version, 2);
    }
};

QTEST_GUILESS_MAIN(ImportPackageTest)
#include "tst_importpackage.moc"

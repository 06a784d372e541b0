// verifyPackage and loadPackage on whole packages built in code. Every
// message of the package format appears here exactly as written, and each
// check that stops verification is shown to end it before the later checks.

#include "core/Error.h"
#include "package/PackageContents.h"
#include "package/PackageSource.h"
#include "package/Sha256.h"
#include "package/VerifiedPackage.h"
#include "support/PackageBuilder.h"
#include "support/TaskOutcome.h"
#include "support/TourFixtures.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace kavira;
using namespace kavira::test;

namespace {

// The single message for any input that cannot be read as a ZIP archive; both the brokenArchive
// rows and the stop rows expect it word for word.
const QString kBroken = QStringLiteral("The file is not a valid .kavira package (broken archive)");

// Keeps only the message list of the blocking verification, so the tests can compare it in one
// line.
QStringList verifyErrors(const QByteArray &bytes)
{
    return verifyPackageBlocking(bytes).errors;
}

QStringList loadErrors(const QByteArray &bytes)
{
    return loadPackageBlocking(bytes).errors;
}

// Gives the message of the Error the load throws, or "<no error>", so a missing throw shows up as
// a failed comparison.
QString errorOf(const QByteArray &bytes)
{
    try {
        loadPackageBlocking(bytes);
    } catch (const Error &error) {
        return error.message();
    }
    return QStringLiteral("<no error>");
}

// c is the entry file and intact, a is listed but absent, b is corrupted,
// z is in the archive but not listed.
PackageBuilder listOrderPackage(qint64 assetCount)
{
    PackageBuilder builder;
    Json project = validProjectJson();
    // An empty floor list means the entry file needs no floor documents.
    project["floorFiles"] = Json::array();
    builder.setJsonFile(QStringLiteral("c"), project);
    builder.setFile(QStringLiteral("b"), "corrupted bytes");
    builder.setFile(QStringLiteral("z"), "unlisted");
    // c's digest comes from its stored bytes, a's from bytes that are never stored, and b's from
    // bytes other than the stored ones. So the three listed files give one pass, one missing file
    // and one mismatch.
    builder.checksumList = QList<PackageBuilder::Listed>{
        {QStringLiteral("c"), sha256Hex(builder.files[0].second)},
        {QStringLiteral("a"), sha256Hex("a")},
        {QStringLiteral("b"), sha256Hex("the right bytes")},
    };
    builder.setManifestField(QStringLiteral("entryFile"), "c");
    // With 3 the count matches the three listed files; any other value adds the count message at
    // the end.
    builder.setManifestField(QStringLiteral("assetCount"), assetCount);
    return builder;
}

// The valid tour with a dozen stored media files, each larger than one piece
// of reading and of a different size, so that several threads hash them.
PackageBuilder largeStoredTour()
{
    PackageBuilder builder = PackageBuilder::validTour();
    for (int i = 0; i < 12; ++i)
        builder.setFile(QStringLiteral("media/large-%1.jpg").arg(i), fakeJpeg(600'000 + i * 4099, 10 + i));
    return builder;
}

} // namespace

class TestVerifyPackage : public QObject {
    Q_OBJECT

private slots:
    void validPackage()
    {
        const PackageBuilder builder = PackageBuilder::validTour();
        const VerificationResult verified = verifyPackageBlocking(builder.build());
        QVERIFY2(verified.ok(), qPrintable(verified.errors.join(u'\n')));
        QVERIFY(verified.errors.isEmpty());
        // The four listed files are the project, the floor and two panoramas, so assetCount and
        // the checksum list agree.
        QCOMPARE(verified.package->manifest.assetCount, 4);
        QCOMPARE(verified.package->checksums.size(), 4);
        QStringList paths;
        for (const auto &[path, bytes] : verified.package->files)
            paths << path;
        // Files come out in checksum-list order; duplicateChecksumKeysKeepFirstPlaceAndLastDigest
        // relies on the same order.
        QCOMPARE(paths, (QStringList{"project.json", "floors/ground.json", "media/pano-1.jpg", "media/pano-2.jpg"}));
        // The stored bytes are the uncompressed content the builder wrote.
        QCOMPARE(*verified.package->files.find(QStringLiteral("media/pano-2.jpg")), fakeJpeg(2000, 2));

        const LoadResult loaded = loadPackageBlocking(builder.build());
        QVERIFY(loaded.ok());
        QVERIFY(loaded.errors.isEmpty());
        QCOMPARE(loaded.contents->project.project.name, QStringLiteral("Harbour Loft"));
        QCOMPARE(loaded.contents->floors.size(), 1);
        QCOMPARE(loaded.contents->floors[0].positions.size(), 2);
        QCOMPARE(loaded.contents->assetCount, 4);
        // totalSize is the manifest's value.
        QCOMPARE(loaded.contents->totalSize, builder.manifest()["totalSize"].get<qint64>());
        // Loading keeps exactly the file map that verification produced.
        QCOMPARE(loaded.contents->files, verified.package->files);
    }

    // A file that is no ZIP archive.
    void brokenArchive_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        const QByteArray valid = PackageBuilder::validTour().build();
        QTest::newRow("text file") << QByteArray("{\"formatName\": \"kavira\"}\n");
        QTest::newRow("empty file") << QByteArray();
        // Cutting off the last third removes the end of the archive, where a ZIP keeps its central
        // directory.
        QTest::newRow("truncated") << valid.left(valid.size() * 2 / 3);
        // An encrypted entry makes the whole archive broken rather than one file unreadable.
        QTest::newRow("encrypted entry")
            << PackageBuilder::validTour().zip().encryptedFile(QStringLiteral("media/x.jpg"), "x").build();
        // Method 12 is ZIP's bzip2 code; an entry with that method makes the whole archive count
        // as broken.
        QTest::newRow("bzip2 entry")
            << PackageBuilder::validTour().zip().fileWithMethod(QStringLiteral("media/x.jpg"), "BZh91AY&SY", 12).build();
    }

    void brokenArchive()
    {
        QFETCH(QByteArray, bytes);
        QCOMPARE(verifyErrors(bytes), QStringList{kBroken});
        // Both entry points must give this one message and nothing else.
        QCOMPARE(loadErrors(bytes), QStringList{kBroken});
    }

    // Unsafe entry paths stop verification before the manifest is even looked at.
    void unsafePathsStopEverything()
    {
        ZipBuilder zip; // no manifest at all
        // Only the absolute name and the drive-letter name are reported. The drive-letter
        // directory and the harmless file are not, and the missing manifest is not reported
        // because the unsafe-path check comes first.
        zip.fileWithRawName("/etc/x", "x").directory(QStringLiteral("C:dir")).fileWithRawName("C:evil", "e").file(QStringLiteral("fine.jpg"), "f");
        QCOMPARE(verifyErrors(zip.build()),
                 (QStringList{"unsafe path in package: \"/etc/x\"", "unsafe path in package: \"C:evil\""}));

        ZipBuilder inValid = PackageBuilder::validTour().zip();
        // Backslashes count as separators here, so this name climbs two levels out of the archive
        // root.
        inValid.fileWithRawName("media\\..\\..\\x.jpg", "x");
        QCOMPARE(verifyErrors(inValid.build()), QStringList{"unsafe path in package: \"media\\..\\..\\x.jpg\""});
    }

    void dotDotIsNormalisedAway()
    {
        PackageBuilder builder = PackageBuilder::validTour();
        ZipBuilder zip = builder.zip();
        // A leading "../" at the root normalises away, so the entry is neither unsafe nor
        // unmatched against its listed path.
        zip.entries().last().name = "../media/pano-2.jpg"; // listed as media/pano-2.jpg
        QVERIFY(verifyPackageBlocking(zip.build()).ok());
    }

    void manifestMissing_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        PackageBuilder noManifest = PackageBuilder::validTour();
        noManifest.includeManifest = false;
        PackageBuilder zeroBytes = PackageBuilder::validTour();
        // A zero-byte manifest counts as missing, not as invalid JSON.
        zeroBytes.manifestText = QByteArray();
        ZipBuilder inSubfolder = noManifest.zip();
        // The manifest counts only at the archive root, so a copy under sub/ does not count.
        inSubfolder.file(QStringLiteral("sub/manifest.json"), jsonBytes(validManifestJson()));
        ZipBuilder asDirectory = noManifest.zip();
        // A directory entry with the manifest's name does not count as the file.
        asDirectory.directory(QStringLiteral("manifest.json"));
        QTest::newRow("empty archive") << ZipBuilder().build();
        QTest::newRow("no manifest") << noManifest.build();
        QTest::newRow("zero bytes") << zeroBytes.build();
        QTest::newRow("only in a subfolder") << inSubfolder.build();
        QTest::newRow("a directory of that name") << asDirectory.build();
    }

    void manifestMissing()
    {
        QFETCH(QByteArray, bytes);
        QCOMPARE(verifyErrors(bytes), QStringList{"manifest.json is missing"});
    }

    void manifestNotJson_data()
    {
        QTest::addColumn<QByteArray>("text");
        // Unlike project and floor documents, the manifest may not start with a byte-order mark.
        QTest::newRow("byte-order mark") << (QByteArray("\xEF\xBB\xBF") + jsonBytes(validManifestJson()));
        QTest::newRow("cut short") << QByteArray("{\"formatName\": \"kavira\"");
        QTest::newRow("whitespace only") << QByteArray(" \n");
        // An invalid byte outside a string is a JSON error here; it is not replaced and read on.
        QTest::newRow("malformed UTF-8 outside strings") << QByteArray("{\xFF}");
    }

    void manifestNotJson()
    {
        QFETCH(QByteArray, text);
        PackageBuilder builder = PackageBuilder::validTour();
        builder.manifestText = text;
        QCOMPARE(verifyErrors(builder.build()), QStringList{"manifest.json is not valid JSON"});
    }

    void manifestInvalid_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QStringList>("errors");
        // 4 is the assetCount, so only the changed field can be wrong.
        Json version0 = validManifestJson(4);
        version0["projectVersion"] = 0;
        Json unsupported = validManifestJson(4);
        unsupported["formatVersion"] = "2.0.0";
        Json both = unsupported;
        both["projectVersion"] = 0;
        Json noCreatedAt = validManifestJson(4);
        noCreatedAt.erase("createdAt");
        Json yesterday = validManifestJson(4);
        yesterday["createdAt"] = "yesterday";
        Json upperSha = validManifestJson(4);
        upperSha["checksumAlgorithm"] = "SHA256";
        Json halfVersion = validManifestJson(4);
        halfVersion["projectVersion"] = -2.5;
        // Manifest field messages carry the prefix "manifest: " in front of the texts that
        // validateManifest gives.
        QTest::newRow("projectVersion 0") << jsonBytes(version0) << QStringList{"manifest: projectVersion: Number must be greater than 0"};
        QTest::newRow("unsupported") << jsonBytes(unsupported)
                                     << QStringList{"manifest: unsupported format version 2.0.0 (viewer supports up to 1.1.0)"};
        // As in the manifest tests, a field error hides the unsupported version.
        QTest::newRow("field before support") << jsonBytes(both) << QStringList{"manifest: projectVersion: Number must be greater than 0"};
        QTest::newRow("array") << QByteArray("[1, 2]") << QStringList{"manifest: <root>: Expected object, received array"};
        QTest::newRow("createdAt absent") << jsonBytes(noCreatedAt) << QStringList{"manifest: createdAt: Invalid input"};
        QTest::newRow("createdAt yesterday") << jsonBytes(yesterday) << QStringList{"manifest: createdAt: Invalid datetime"};
        QTest::newRow("SHA256") << jsonBytes(upperSha)
                                << QStringList{"manifest: checksumAlgorithm: Invalid enum value. Expected 'sha256', received 'SHA256'"};
        QTest::newRow("-2.5") << jsonBytes(halfVersion)
                              << QStringList{"manifest: projectVersion: Expected integer, received float",
                                             "manifest: projectVersion: Number must be greater than 0"};
        // Duplicate keys: first place, last value.
        QTest::newRow("duplicate key, last value counts")
            << QByteArray(R"({"formatName":"kavira","formatVersion":"1.1.0","projectId":"p","projectVersion":0,
                 "projectName":"n","createdAt":"2024-05-01T09:30Z","minimumViewerVersion":"1.0.0","entryFile":"project.json",
                 "totalSize":1,"assetCount":4,"checksumAlgorithm":"sha256","projectVersion":-1})")
            << QStringList{"manifest: projectVersion: Number must be greater than 0"};
    }

    void manifestInvalid()
    {
        QFETCH(QByteArray, text);
        QFETCH(QStringList, errors);
        PackageBuilder builder = PackageBuilder::validTour();
        builder.manifestText = text;
        // The whole list is compared, so any additional message fails the row.
        QCOMPARE(verifyErrors(builder.build()), errors);
    }

    void manifestAcceptsUnlistedFieldsAndAnyMinimumViewerVersion()
    {
        PackageBuilder builder = PackageBuilder::validTour();
        builder.setManifestField(QStringLiteral("publisher"), {{"name", "office"}});
        builder.setManifestField(QStringLiteral("minimumViewerVersion"), "9.9.9");
        builder.setManifestField(QStringLiteral("projectId"), "not-the-document-id");
        // Loading must still succeed when the manifest's projectId and projectVersion differ from
        // the project document's.
        builder.setManifestField(QStringLiteral("projectVersion"), 99);
        const LoadResult loaded = loadPackageBlocking(builder.build());
        QVERIFY(loaded.ok());
        QCOMPARE(loaded.contents->project.project.id, QStringLiteral("prj-1"));
        // The project keeps the id and version from its own document, not the manifest's.
        QCOMPARE(loaded.contents->project.project.version, 3);
    }

    void checksumList_data()
    {
        QTest::addColumn<bool>("include");
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("error");
        const QString missing = QStringLiteral("checksums.json is missing");
        const QString invalid = QStringLiteral("checksums.json is invalid");
        // An absent list and a zero-byte list are both "missing"; every other fault is "invalid".
        QTest::newRow("absent") << false << QByteArray() << missing;
        QTest::newRow("zero bytes") << true << QByteArray() << missing;
        QTest::newRow("not JSON") << true << QByteArray("{") << invalid;
        QTest::newRow("byte-order mark") << true << QByteArray("\xEF\xBB\xBF{}") << invalid;
        QTest::newRow("array") << true << QByteArray("[]") << invalid;
        // A key must be a non-empty path, and each value must be a non-empty string.
        QTest::newRow("empty key") << true << QByteArray("{\"\": \"abc\"}") << invalid;
        QTest::newRow("number value") << true << QByteArray("{\"project.json\": 5}") << invalid;
        QTest::newRow("empty value") << true << QByteArray("{\"project.json\": \"\"}") << invalid;
    }

    void checksumList()
    {
        QFETCH(bool, include);
        QFETCH(QByteArray, text);
        QFETCH(QString, error);
        PackageBuilder builder = PackageBuilder::validTour();
        builder.includeChecksums = include;
        builder.checksumsText = text;
        // The rest of the package is valid, so this is the only message.
        QCOMPARE(verifyErrors(builder.build()), QStringList{error});
    }

    void emptyChecksumListIsValid()
    {
        PackageBuilder builder = PackageBuilder::empty();
        builder.checksumsText = QByteArray("{}");
        // An empty list and an assetCount of 0 agree, so no count message appears.
        builder.setManifestField(QStringLiteral("assetCount"), 0);
        // Nothing is listed, so the entry file cannot have passed verification and is reported.
        QCOMPARE(verifyErrors(builder.build()), QStringList{"entry file is missing or failed verification: project.json"});
    }

    // The file problems, all of them, in their order: listed files in list
    // order, then unlisted files, then the entry file, then the count.
    void listOrderExample()
    {
        // List order is c, a, b: c passes, a is missing, b mismatches, then the unlisted z.
        // Because c is intact, there is no entry-file message.
        QCOMPARE(verifyErrors(listOrderPackage(3).build()),
                 (QStringList{"file listed in checksums is missing: a", "checksum mismatch (corrupted file): b",
                              "unexpected file not covered by checksums: z"}));
        // The count message comes last and names the manifest's value and the number of listed
        // files.
        QCOMPARE(verifyErrors(listOrderPackage(4).build()),
                 (QStringList{"file listed in checksums is missing: a", "checksum mismatch (corrupted file): b",
                              "unexpected file not covered by checksums: z",
                              "manifest assetCount (4) does not match checksums (3)"}));
    }

    void entryFileListedButAbsent()
    {
        PackageBuilder builder = PackageBuilder::validTour();
        // effectiveChecksumList fixes the list from the current files, so project.json stays
        // listed with its digest after it is removed.
        builder.checksumList = builder.effectiveChecksumList();
        builder.removeFile(QStringLiteral("project.json"));
        // The entry file is reported twice: as a missing listed file, then as the entry.
        QCOMPARE(verifyErrors(builder.build()), (QStringList{"file listed in checksums is missing: project.json",
                                                            "entry file is missing or failed verification: project.json"}));
    }

    void entryFileCorrupted()
    {
        PackageBuilder builder = PackageBuilder::validTour();
        builder.checksumList = builder.effectiveChecksumList();
        // The new bytes no longer match the fixed digest.
        builder.setFile(QStringLiteral("project.json"), "{}");
        QCOMPARE(verifyErrors(builder.build()), (QStringList{"checksum mismatch (corrupted file): project.json",
                                                            "entry file is missing or failed verification: project.json"}));
    }

    void upperCaseDigestDoesNotMatch()
    {
        PackageBuilder builder = PackageBuilder::validTour();
        QList<PackageBuilder::Listed> list = builder.effectiveChecksumList();
        // Entry 2 is media/pano-1.jpg, following the order shown in validPackage; digests are
        // compared as text, so an uppercase digest fails.
        list[2].second = list[2].second.toUpper();
        builder.checksumList = list;
        QCOMPARE(verifyErrors(builder.build()), QStringList{"checksum mismatch (corrupted file): media/pano-1.jpg"});
    }

    void onlyRootSpecialFilesAreExempt()
    {
        ZipBuilder zip = PackageBuilder::validTour().zip();
        // Only manifest.json and checksums.json at the root need no listing; copies in sub/ are
        // unexpected, and the empty directory is ignored.
        zip.file(QStringLiteral("sub/manifest.json"), "{}").file(QStringLiteral("sub/checksums.json"), "{}").directory(QStringLiteral("empty"));
        QCOMPARE(verifyErrors(zip.build()), (QStringList{"unexpected file not covered by checksums: sub/manifest.json",
                                                        "unexpected file not covered by checksums: sub/checksums.json"}));
    }

    void listedSpecialFilesAreKept()
    {
        // manifest.json and checksums.json are installed only when listed; a
        // listed manifest's digest is checked like any file's.
        PackageBuilder builder = PackageBuilder::validTour();
        builder.manifestText = QByteArray(); // replaced below
        const Json manifest = [&] {
            Json m = builder.manifest();
            // The count rises to 5 because the list below gains manifest.json as a fifth entry.
            m["assetCount"] = 5;
            return m;
        }();
        builder.manifestText = jsonBytes(manifest);
        QList<PackageBuilder::Listed> list = builder.effectiveChecksumList();
        // The digest covers the exact manifest bytes that the builder writes.
        list.append({QStringLiteral("manifest.json"), sha256Hex(jsonBytes(manifest))});
        builder.checksumList = list;
        const VerificationResult result = verifyPackageBlocking(builder.build());
        QVERIFY2(result.ok(), qPrintable(result.errors.join(u'\n')));
        QVERIFY(result.package->files.contains(QStringLiteral("manifest.json")));
    }

    void duplicateChecksumKeysKeepFirstPlaceAndLastDigest()
    {
        PackageBuilder builder = PackageBuilder::validTour();
        // The list opens with pano-2 at a wrong digest, then all four files follow with their
        // right digests, pano-2 again among them.
        QByteArray text = "{\"media/pano-2.jpg\": \"0000\"";
        for (const auto &[path, digest] : builder.effectiveChecksumList())
            text += ",\"" + path.toUtf8() + "\": \"" + digest.toUtf8() + "\"";
        text += "}";
        builder.checksumsText = text;
        const VerificationResult result = verifyPackageBlocking(builder.build());
        QVERIFY2(result.ok(), qPrintable(result.errors.join(u'\n')));
        QCOMPARE(result.package->checksums.entries().first().path, QStringLiteral("media/pano-2.jpg"));
        QCOMPARE(result.package->files.path(0), QStringLiteral("media/pano-2.jpg"));
        // pano-2 keeps its first place, the later right digest is the one checked, and the
        // repeated key counts once, giving four entries.
        QCOMPARE(result.package->checksums.size(), 4);
    }

    void duplicateEntriesLaterCounts()
    {
        PackageBuilder builder = PackageBuilder::validTour();
        ZipBuilder zip = builder.zip();
        // An older copy placed before the real entry is overruled by it, so verification passes.
        zip.entries().insert(2, makeZipEntry(QStringLiteral("media/pano-1.jpg"), "an older copy", ZipCompression::Stored));
        QVERIFY(verifyPackageBlocking(zip.build()).ok());

        ZipBuilder reversed = builder.zip();
        // A wrong copy placed after the real entry is the one read, so it mismatches.
        reversed.file(QStringLiteral("media/pano-1.jpg"), "a later, wrong copy");
        QCOMPARE(verifyErrors(reversed.build()), QStringList{"checksum mismatch (corrupted file): media/pano-1.jpg"});
    }

    void wrongCrcWithRightBytesPasses()
    {
        PackageBuilder builder = PackageBuilder::validTour();
        ZipBuilder zip = builder.zip();
        // Every stored CRC is altered, yet loading succeeds: the listed digests decide whether
        // bytes are right.
        for (ZipEntry &entry : zip.entries())
            entry.crc32 ^= 0x1234;
        QVERIFY(loadPackageBlocking(zip.build()).ok());
    }

    void zip64Passes()
    {
        ZipBuilder zip = PackageBuilder::validTour().zip();
        zip.zip64();
        QVERIFY(loadPackageBlocking(zip.build()).ok());
    }

    void directoriesAreIgnored()
    {
        ZipBuilder zip = PackageBuilder::validTour().zip();
        // Directory entries are neither checked for safe names nor required to be listed.
        zip.directory(QStringLiteral("media")).directory(QStringLiteral("/abs")).directory(QStringLiteral("../up"));
        QVERIFY(verifyPackageBlocking(zip.build()).ok());
    }

    // The stops: each case breaks its own check and every later one; only the
    // earliest check speaks.
    void stopsComeInOrder_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("errors");

        // With count 9, every file check fails and the count check fails too; the two lines below
        // add an invalid list and an invalid manifest field.
        PackageBuilder everythingWrong = listOrderPackage(9); // every file check fails
        everythingWrong.checksumsText = QByteArray("[]");     // an invalid checksum list
        everythingWrong.setManifestField(QStringLiteral("projectVersion"), 0); // an invalid manifest field
        // Only the field error is reported; the invalid list and every file problem stay hidden.
        QTest::newRow("manifest fields before the checksum list") << everythingWrong.build() << QStringList{"manifest: projectVersion: Number must be greater than 0"};

        PackageBuilder noManifest = everythingWrong;
        noManifest.includeManifest = false;
        // With the manifest gone, its absence hides the invalid list and the file problems.
        QTest::newRow("missing manifest before the checksum list") << noManifest.build() << QStringList{"manifest.json is missing"};

        ZipBuilder unsafe = noManifest.zip();
        unsafe.fileWithRawName("a/../../b/./c//d", "x"); // normalises to b/c/d: safe
        unsafe.fileWithRawName("a\\b", "x");      // a backslash alone is no unsafe segment
        unsafe.fileWithRawName("a\\..\\b", "x");
        // Only the backslashed climb is unsafe, and it hides the missing manifest.
        QTest::newRow("unsafe paths before the manifest") << unsafe.build() << QStringList{"unsafe path in package: \"a\\..\\b\""};

        ZipBuilder broken = unsafe;
        // An entry with method 12 breaks the archive, which outranks the unsafe paths.
        broken.fileWithMethod(QStringLiteral("x.bz2"), "BZh", 12);
        QTest::newRow("broken archive before unsafe paths") << broken.build() << QStringList{kBroken};

        PackageBuilder listInvalid = listOrderPackage(9);
        // A number where a digest belongs makes the list invalid, hiding the three file problems
        // and the count of 9.
        listInvalid.checksumsText = QByteArray("{\"a\": 1}");
        QTest::newRow("invalid checksum list before the files") << listInvalid.build() << QStringList{"checksums.json is invalid"};

        PackageBuilder unsupported = listOrderPackage(9);
        unsupported.setManifestField(QStringLiteral("formatVersion"), "1.2.0");
        unsupported.includeChecksums = false;
        // The support check comes before the checksum list is looked at, so the missing list is
        // not reported.
        QTest::newRow("format version before a missing checksum list")
            << unsupported.build() << QStringList{"manifest: unsupported format version 1.2.0 (viewer supports up to 1.1.0)"};
    }

    void stopsComeInOrder()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, errors);
        QCOMPARE(verifyErrors(bytes), errors);
        // Loading must stop at the same point with the same messages.
        QCOMPARE(loadErrors(bytes), errors);
    }

    // Errors that are not messages: an entry that cannot be inflated, be it the
    // manifest or a listed file.
    void uninflatableEntriesAreErrors_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("error");
        PackageBuilder noManifest = PackageBuilder::validTour();
        noManifest.includeManifest = false;
        ZipBuilder badManifest = noManifest.zip();
        // Put first in the archive and at the root, so it is the manifest the reader finds.
        badManifest.entries().prepend([] {
            ZipEntry e;
            e.name = "manifest.json";
            // Method 8 is deflate; the data is too short to inflate to the declared 400 bytes.
            e.method = 8;
            e.data = "\xff\xff";
            e.uncompressedSize = 400;
            return e;
        }());
        PackageBuilder listed = PackageBuilder::validTour();
        listed.checksumList = listed.effectiveChecksumList();
        listed.removeFile(QStringLiteral("media/pano-1.jpg"));
        ZipBuilder badMedia = listed.zip();
        // The list was fixed before the good copy was removed, so the listed path now holds a
        // deflate stream that cannot be inflated.
        badMedia.fileWithCorruptDeflate(QStringLiteral("media/pano-1.jpg"));
        QTest::newRow("manifest") << badManifest.build() << QStringLiteral("manifest.json: invalid deflate data");
        QTest::newRow("listed file") << badMedia.build() << QStringLiteral("media/pano-1.jpg: invalid deflate data");
    }

    void uninflatableEntriesAreErrors()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, error);
        // These faults are thrown as Error, not collected as messages, and the message names the
        // entry.
        QVERIFY_THROWS_EXCEPTION(Error, verifyPackageBlocking(bytes));
        QCOMPARE(errorOf(bytes), error);
    }

    // Entries are hashed on several threads; of two that cannot be inflated
    // the error is the first one's in list order, whichever is read first.
    void theFirstUnreadableEntryInListOrderIsTheError()
    {
        PackageBuilder listed = largeStoredTour();
        listed.checksumList = listed.effectiveChecksumList();
        listed.removeFile(QStringLiteral("media/large-2.jpg"));
        listed.removeFile(QStringLiteral("media/large-9.jpg"));
        ZipBuilder zip = listed.zip();
        // Both bad copies are added in reverse order, 9 before 2, so archive order differs from
        // list order.
        zip.fileWithCorruptDeflate(QStringLiteral("media/large-9.jpg"));
        zip.fileWithCorruptDeflate(QStringLiteral("media/large-2.jpg"));
        const QByteArray bytes = zip.build();
        // Five runs, because the threads can finish in a different order each time; every run must
        // name large-2.
        for (int run = 0; run < 5; ++run)
            QCOMPARE(errorOf(bytes), QStringLiteral("media/large-2.jpg: invalid deflate data"));
    }

    void unlistedUninflatableEntryIsNeverRead()
    {
        ZipBuilder zip = PackageBuilder::validTour().zip();
        // junk.json is unlisted, so it is never inflated; it is only reported as unexpected.
        zip.fileWithCorruptDeflate(QStringLiteral("junk.json"));
        QCOMPARE(verifyErrors(zip.build()), QStringList{"unexpected file not covered by checksums: junk.json"});
    }

    // A package read from its file piece by piece gives what the same bytes
    // in memory give: the same messages, the same files with the same bytes.
    void aFileVerifiesAsItsBytes_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        const PackageBuilder large = largeStoredTour();
        PackageBuilder corrupted = large;
        corrupted.checksumList = large.effectiveChecksumList();
        // The replacement bytes differ from the fixed digest, so the file mismatches.
        corrupted.setFile(QStringLiteral("media/large-7.jpg"), fakeJpeg(600'000, 99));
        QTest::newRow("valid, large stored files") << large.build();
        QTest::newRow("one large file corrupted") << corrupted.build();
        QTest::newRow("list order example") << listOrderPackage(4).build();
        QTest::newRow("broken archive") << QByteArray("not a zip archive at all");
    }

    void aFileVerifiesAsItsBytes()
    {
        QFETCH(QByteArray, bytes);
        const QTemporaryDir dir;
        // The bytes are written into the temporary directory, which is removed when dir goes out
        // of scope.
        const QString path = test::writePackageFile(dir.path(), bytes);

        const LoadResult fromBytes = loadPackageBlocking(bytes);
        // openFile reads the same bytes from disk instead of from memory.
        const LoadResult fromFile = loadPackageBlocking(PackageSource::openFile(path));

        QCOMPARE(fromFile.errors, fromBytes.errors);
        QCOMPARE(fromFile.ok(), fromBytes.ok());
        // A failed load has no contents to compare.
        if (!fromBytes.ok())
            return;
        QCOMPARE(fromFile.contents->files, fromBytes.contents->files);
        // File 11 is 600000 + 11 × 4099 = 645089 bytes with seed 21, matching largeStoredTour.
        QCOMPARE(fromFile.contents->files.find(QStringLiteral("media/large-11.jpg")).value(), fakeJpeg(600'000 + 11 * 4099, 21));
    }

    void aFileThatCannotBeOpenedIsAnError()
    {
        const QTemporaryDir dir;
        const QString missing = dir.filePath(QStringLiteral("missing.kavira"));
        // A missing file throws when it is opened, before any verification.
        QVERIFY_THROWS_EXCEPTION(Error, PackageSource::openFile(missing));
        try {
            PackageSource::openFile(missing);
        } catch (const Error &error) {
            // The message starts with "Could not read " followed by the full path.
            QVERIFY2(error.message().startsWith(QStringLiteral("Could not read ") + missing), qPrintable(error.message()));
        }
    }

    // loadPackage's project and floor documents.
    void projectDocument()
    {
        PackageBuilder builder = PackageBuilder::validTour();
        Json project = validProjectJson();
        // A version of 0 breaks the project document, but verification never reads document
        // content, so it still passes.
        project["project"]["version"] = 0;
        builder.setJsonFile(QStringLiteral("project.json"), project);
        QCOMPARE(loadErrors(builder.build()), QStringList{"project.json has an unsupported structure"});
        QVERIFY(verifyPackageBlocking(builder.build()).ok());

        // The message names project.json whatever the entry file is called.
        PackageBuilder renamed;
        renamed.setJsonFile(QStringLiteral("tour/main.json"), project);
        renamed.setManifestField(QStringLiteral("entryFile"), "tour/main.json");
        // The message names project.json even though the entry file is tour/main.json.
        QCOMPARE(loadErrors(renamed.build()), QStringList{"project.json has an unsupported structure"});
    }

    void projectDocumentWithByteOrderMarkIsRead()
    {
        PackageBuilder builder = PackageBuilder::validTour();
        builder.setFile(QStringLiteral("project.json"), "\xEF\xBB\xBF" + jsonBytes(validProjectJson()));
        // Project and floor documents may start with a byte-order mark, unlike the manifest and
        // the checksum list.
        builder.setFile(QStringLiteral("floors/ground.json"), "\xEF\xBB\xBF" + jsonBytes(validFloorJson()));
        QVERIFY(loadPackageBlocking(builder.build()).ok());
    }

    void floorDocuments()
    {
        PackageBuilder missing = PackageBuilder::validTour();
        Json project = validProjectJson();
        // attic and roof are named but not packaged; verification passes, and loading reports only
        // attic, the first missing floor.
        project["floorFiles"] = {"floors/ground.json", "floors/attic.json", "floors/roof.json"};
        missing.setJsonFile(QStringLiteral("project.json"), project);
        QVERIFY(verifyPackageBlocking(missing.build()).ok());
        QCOMPARE(loadErrors(missing.build()), QStringList{"floor file missing: floors/attic.json"});

        // In the archive but not listed: still missing from `files` (and unexpected before that).
        ZipBuilder unlisted = missing.zip();
        unlisted.file(QStringLiteral("floors/attic.json"), jsonBytes(validFloorJson()));
        QCOMPARE(loadErrors(unlisted.build()), QStringList{"unexpected file not covered by checksums: floors/attic.json"});

        // The first failing floor ends the load.
        PackageBuilder badFloor = missing;
        Json floor = validFloorJson();
        // An empty floor name breaks the floor, and the load ends there, so the missing roof is
        // never reported.
        floor["name"] = "";
        badFloor.setJsonFile(QStringLiteral("floors/attic.json"), floor);
        QCOMPARE(loadErrors(badFloor.build()), QStringList{"floors/attic.json has an unsupported structure"});
    }

    void floorOrderFollowsFloorFiles()
    {
        PackageBuilder builder = PackageBuilder::validTour();
        Json project = validProjectJson();
        // Floors follow floorFiles, and a path named twice is loaded twice, giving three floors.
        project["floorFiles"] = {"floors/upper.json", "floors/ground.json", "floors/upper.json"};
        builder.setJsonFile(QStringLiteral("project.json"), project);
        Json upper = validFloorJson();
        upper["id"] = "floor-2";
        builder.setJsonFile(QStringLiteral("floors/upper.json"), upper);
        const LoadResult loaded = loadPackageBlocking(builder.build());
        QVERIFY(loaded.ok());
        QCOMPARE(loaded.contents->floors.size(), 3);
        QCOMPARE(loaded.contents->floors[0].id, QStringLiteral("floor-2"));
        QCOMPARE(loaded.contents->floors[1].id, QStringLiteral("floor-1"));
    }

    void documentsThatAreNotJsonAreErrors()
    {
        PackageBuilder project = PackageBuilder::validTour();
        // A truncated project passes verification because its content is never parsed there;
        // loading throws a parse error that names the file.
        project.setFile(QStringLiteral("project.json"), "{\"project\": ");
        QVERIFY(verifyPackageBlocking(project.build()).ok());
        QVERIFY(errorOf(project.build()).startsWith(QLatin1String("project.json: parse error")));

        PackageBuilder floor = PackageBuilder::validTour();
        floor.setFile(QStringLiteral("floors/ground.json"), "not json");
        QVERIFY(errorOf(floor.build()).startsWith(QLatin1String("floors/ground.json: parse error")));
    }

    // Loading: verification first, then the entry file, then the floors in order.
    void loadingStepsComeInOrder()
    {
        Json badProject = validProjectJson();
        badProject["project"]["version"] = 0;
        badProject["floorFiles"] = {"floors/missing.json"};

        PackageBuilder verifyFirst = PackageBuilder::validTour();
        verifyFirst.setJsonFile(QStringLiteral("project.json"), badProject);
        // Nine against four listed files fails verification first, so the project's problems are
        // never reached.
        verifyFirst.setManifestField(QStringLiteral("assetCount"), 9);
        QCOMPARE(loadErrors(verifyFirst.build()), QStringList{"manifest assetCount (9) does not match checksums (4)"});

        PackageBuilder projectBeforeFloors = PackageBuilder::validTour();
        projectBeforeFloors.setJsonFile(QStringLiteral("project.json"), badProject);
        // The project's structure error comes before the missing floor it names.
        QCOMPARE(loadErrors(projectBeforeFloors.build()), QStringList{"project.json has an unsupported structure"});

        Json twoFloors = validProjectJson();
        twoFloors["floorFiles"] = {"floors/ground.json", "floors/bad.json", "floors/missing.json"};
        Json badFloor = validFloorJson();
        // An xNormalized of 1.0001 lies just above 1 and breaks the floor. ground loads, bad
        // fails, and the missing third floor is never reached.
        badFloor["positions"][1]["xNormalized"] = 1.0001;
        PackageBuilder floorsInOrder = PackageBuilder::validTour();
        floorsInOrder.setJsonFile(QStringLiteral("project.json"), twoFloors);
        floorsInOrder.setJsonFile(QStringLiteral("floors/bad.json"), badFloor);
        QCOMPARE(loadErrors(floorsInOrder.build()), QStringList{"floors/bad.json has an unsupported structure"});
    }

    // The work happens on a worker thread: the caller's event loop keeps turning.
    void callerEventLoopKeepsRunning()
    {
        PackageBuilder big = PackageBuilder::validTour();
        for (int i = 0; i < 8; ++i)
            big.setFile(QStringLiteral("media/big-%1.jpg").arg(i), fakeJpeg(4'000'000, quint32(i)));
        const QByteArray bytes = big.build();
        int ticks = 0;
        QTimer timer;
        timer.setInterval(1);
        connect(&timer, &QTimer::timeout, this, [&] { ++ticks; });
        timer.start();
        // ticks can only grow if the event loop turns while runTask waits for the load.
        const auto loaded = runTask(loadPackage(bytes));
        QVERIFY(loaded.value && loaded.value->ok());
        QVERIFY2(ticks > 0, "the event loop was blocked while loading");
    }

    // verifyPackage and loadPackage complete asynchronously with the same results.
    void asynchronous()
    {
        const QByteArray valid = PackageBuilder::validTour().build();
        const auto loaded = runTask(loadPackage(valid));
        QVERIFY(loaded.value && loaded.value->ok());
        QCOMPARE(loaded.value->contents->floors.size(), 1);

        const auto verified = runTask(verifyPackage(listOrderPackage(3).build()));
        // The same three messages as listOrderExample's first case.
        QCOMPARE(verified.value->errors.size(), 3);

        PackageBuilder notJson = PackageBuilder::validTour();
        notJson.setFile(QStringLiteral("project.json"), "[");
        const auto failed = runTask(loadPackage(notJson.build()));
        QVERIFY(!failed.value);
        QVERIFY(failed.error);
        // A parse error comes back as the outcome's error, with no value; its message starts with
        // the file name.
        QVERIFY(failed.error->message().startsWith(QLatin1String("project.json: ")));
    }
};

QTEST_GUILESS_MAIN(TestVerifyPackage)
#include "tst_verifypackage.moc"

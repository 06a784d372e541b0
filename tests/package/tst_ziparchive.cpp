// The ZIP reader: opening, names and their
// normalisation, directories, duplicates, reading without CRC checks, and
// errors instead of crashes. Also isSafeEntryPath.

#include "core/Error.h"
#include "package/EntryPath.h"
#include "package/ZipArchive.h"
#include "support/ZipBuilder.h"

#include <QTest>

using namespace kavira;
using namespace kavira::test;

namespace {

// Lists every entry in archive order and tags directories with " [dir]", so one QStringList
// comparison checks both the names and the directory flags.
QStringList entryNames(const ZipArchive &archive)
{
    QStringList names;
    for (const ZipArchive::Entry &entry : archive.entries())
        names << entry.name + (entry.isDirectory ? QStringLiteral(" [dir]") : QString());
    return names;
}

QByteArray bytesOf(const ZipArchive &archive, const QString &name)
{
    const ZipArchive::Entry *entry = archive.findFile(name);
    return entry ? archive.readBytes(*entry) : QByteArray("<none>");
}

} // namespace

class TestZipArchive : public QObject {
    Q_OBJECT

private slots:
    // Each row gives a name and whether isSafeEntryPath must accept it; the name itself serves as
    // the row title.
    void safeEntryPaths_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("safe");
        auto row = [](const QString &name, bool safe) { QTest::newRow(qPrintable(name)) << name << safe; };
        // Dots or a colon inside a segment are allowed; only whole "." or ".." segments and a
        // colon after a leading ASCII letter are refused.
        row(QStringLiteral("a/b.jpg"), true);
        row(QStringLiteral(".hidden"), true);
        row(QStringLiteral("a..b"), true);
        row(QStringLiteral("ab:c"), true);
        row(QStringLiteral("1:x"), true); // a digit is no drive letter
        row(QStringLiteral(u"é:x"), true); // nor is a non-ASCII letter
        // Empty segments, any backslash, a drive-letter prefix, a leading separator, "." or ".."
        // segments, a trailing slash, the null string and an embedded NUL each make a name unsafe.
        row(QStringLiteral("a//b"), false);
        row(QStringLiteral("a\\"), false);
        row(QStringLiteral("a\\..\\b"), false);
        row(QStringLiteral("C:x"), false);
        row(QStringLiteral("z:"), false);
        row(QStringLiteral("/a"), false);
        row(QStringLiteral("\\a"), false);
        row(QString(), false);
        row(QStringLiteral("a/./b"), false);
        row(QStringLiteral(".."), false);
        row(QStringLiteral("a/"), false);
        // The NUL sits in the middle of the name, so a check that only looked at its ends would
        // miss it.
        row(QStringLiteral("a") + QChar(0) + QStringLiteral("b"), false);
    }

    void safeEntryPaths()
    {
        QFETCH(QString, name);
        QFETCH(bool, safe);
        QCOMPARE(isSafeEntryPath(name), safe);
    }

    // Each row pairs a raw UTF-8 name with the result normalizeEntryName must give.
    void nameNormalisation_data()
    {
        QTest::addColumn<QString>("raw");
        QTest::addColumn<QString>("normalised");
        auto row = [](const char *raw, const char *normalised) {
            QTest::newRow(raw) << QString::fromUtf8(raw) << QString::fromUtf8(normalised);
        };
        row("a/b.jpg", "a/b.jpg");
        // The ".." has no segment before it to remove, so it is dropped instead of climbing above
        // the root, giving "a.jpg".
        row("../a.jpg", "a.jpg");
        row("a/./b", "a/b");
        row("./a", "a");
        row("a/.", "a");
        row("a//b", "a/b");
        row("a/b/../c", "a/c");
        // The first ".." removes "a" and the second finds nothing left to remove, so only "b"
        // remains.
        row("a/../../b", "b");
        row("/a", "/a");        // a leading `/` survives
        row("a/", "a/");        // and a trailing one
        // Inner empty segments collapse, but the leading and trailing slashes stay, so "//a//"
        // becomes "/a/".
        row("//a//", "/a/");
        row("/../a", "a");      // `..` removes the leading empty segment
        // Normalising can yield an empty name when every segment cancels out.
        row("a/..", "");
        row("a\\..\\b", "a\\..\\b"); // only `/` separates
    }

    void nameNormalisation()
    {
        QFETCH(QString, raw);
        QFETCH(QString, normalised);
        QCOMPARE(normalizeEntryName(raw), normalised);
    }

    // Each row sets the entry's "version made by" system byte and its external attributes; the
    // Unix mode sits in the upper 16 bits and the DOS attribute bits in the low byte.
    void directoryDetection_data()
    {
        QTest::addColumn<quint8>("system");
        QTest::addColumn<quint32>("attributes");
        QTest::addColumn<bool>("directory");
        // A regular-file mode shifted into the upper 16 bits.
        QTest::newRow("unix file") << quint8(3) << quint32(0100644u << 16) << false;
        QTest::newRow("unix directory mode") << quint8(3) << quint32(040755u << 16) << true;
        QTest::newRow("dos directory attribute") << quint8(0) << quint32(0x10) << true;
        // The DOS directory bit in the low byte counts even when the system byte says Unix.
        QTest::newRow("dos attribute on unix") << quint8(3) << quint32((0100644u << 16) | 0x10) << true;
        // With system 0, the upper 16 bits are ignored, so a directory mode there still yields a
        // file.
        QTest::newRow("unix mode on dos is not looked at") << quint8(0) << quint32(040755u << 16) << false;
        QTest::newRow("dos read-only file") << quint8(0) << quint32(0x01) << false;
    }

    void directoryDetection()
    {
        QFETCH(quint8, system);
        QFETCH(quint32, attributes);
        QFETCH(bool, directory);
        // The entry is named "things", with no trailing slash and no content, so only the
        // attributes can mark it as a directory.
        const QByteArray bytes = ZipBuilder().fileWithAttributes(QStringLiteral("things"), "", system, attributes).build();
        const auto archive = ZipArchive::open(bytes);
        QVERIFY(archive);
        QCOMPARE(archive->entries().size(), 1);
        QCOMPARE(archive->entries()[0].isDirectory, directory);
        // An entry found to be a directory through its attributes gets a trailing slash added to
        // its name.
        QCOMPARE(archive->entries()[0].name, directory ? QStringLiteral("things/") : QStringLiteral("things"));
        // findFile returns only files, so a directory named "things" is not found.
        QCOMPARE(archive->findFile(QStringLiteral("things")) != nullptr, !directory);
    }

    void entriesInArchiveOrderWithNormalisedNames()
    {
        // The builder adds a directory, names with "." and ".." segments, and a rooted name; each
        // entry keeps its archive position after normalisation.
        const QByteArray bytes = ZipBuilder()
                                     .file(QStringLiteral("z.txt"), "z")
                                     .directory(QStringLiteral("media"))
                                     .file(QStringLiteral("../a.jpg"), "a")
                                     .file(QStringLiteral("media/./b.jpg"), "b")
                                     .fileWithRawName("/etc/x", "x")
                                     .build();
        const auto archive = ZipArchive::open(bytes);
        QVERIFY(archive);
        QCOMPARE(entryNames(*archive), (QStringList{"z.txt", "media/ [dir]", "a.jpg", "media/b.jpg", "/etc/x"}));
        QCOMPARE(bytesOf(*archive, QStringLiteral("a.jpg")), QByteArray("a"));
        QCOMPARE(bytesOf(*archive, QStringLiteral("media/b.jpg")), QByteArray("b"));
        QVERIFY(!archive->findFile(QStringLiteral("media/"))); // directories are never found
        QVERIFY(!archive->findFile(QStringLiteral("Z.txt")));  // case-sensitive
    }

    // "./a.jpg" normalises to "a.jpg", and the later entry replaces the earlier one's content
    // while keeping its first position in the list.
    void laterDuplicateCountsAtFirstPlace()
    {
        const QByteArray bytes = ZipBuilder()
                                     .file(QStringLiteral("a.jpg"), "first")
                                     .file(QStringLiteral("b.jpg"), "b")
                                     .file(QStringLiteral("./a.jpg"), "second")
                                     .build();
        const auto archive = ZipArchive::open(bytes);
        QVERIFY(archive);
        QCOMPARE(entryNames(*archive), (QStringList{"a.jpg", "b.jpg"}));
        QCOMPARE(bytesOf(*archive, QStringLiteral("a.jpg")), QByteArray("second"));
    }

    void namesAreDecodedAsUtf8()
    {
        // The names are decoded as UTF-8 whatever the flags say.
        const QByteArray bytes = ZipBuilder()
                                     .fileWithRawName("d\xC3\xA9j\xC3\xA0.txt", "1")
                                     .fileWithRawName("caf\xE9.txt", "2", /*flags=*/0) // Latin-1, no UTF-8 flag
                                     .build();
        const auto archive = ZipArchive::open(bytes);
        QVERIFY(archive);
        // Without the UTF-8 flag the name is still decoded as UTF-8, so the invalid byte becomes
        // U+FFFD rather than being read as Latin-1.
        QCOMPARE(entryNames(*archive), (QStringList{QStringLiteral(u"déjà.txt"), QStringLiteral(u"caf\uFFFD.txt")}));
    }

    // Every row must make open return an empty result rather than an archive.
    void brokenArchives_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // The 500-byte first entry makes the archive long enough that cutting it in half or
        // dropping its tail damages its structure.
        const QByteArray valid = ZipBuilder().file(QStringLiteral("a.txt"), QByteArray(500, 'a')).file(QStringLiteral("b.jpg"), "b").build();
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("text") << QByteArray("this is not a zip archive\n");
        QTest::newRow("truncated") << valid.left(valid.size() - 10);
        QTest::newRow("only the first half") << valid.left(valid.size() / 2);
        // One encrypted entry or one entry with an unsupported method rejects the whole archive,
        // even though the other entry is readable.
        QTest::newRow("encrypted entry")
            << ZipBuilder().file(QStringLiteral("a.txt"), "a").encryptedFile(QStringLiteral("secret.jpg"), "s").build();
        QTest::newRow("bzip2 entry")
            << ZipBuilder().file(QStringLiteral("a.txt"), "a").fileWithMethod(QStringLiteral("b.bin"), "BZh9", 12).build();
        QTest::newRow("lzma entry, unlisted") << ZipBuilder().fileWithMethod(QStringLiteral("junk"), "x", 14).build();
        // Even a directory entry, which has no data to decompress, is rejected when its method is
        // unknown.
        QTest::newRow("unknown method on a directory")
            << ZipBuilder().entry([] { ZipEntry e; e.name = "d/"; e.method = 99; return e; }()).build();
    }

    void brokenArchives()
    {
        QFETCH(QByteArray, bytes);
        QVERIFY(!ZipArchive::open(bytes));
    }

    // An archive with no entries opens and is empty, unlike the empty byte array above, which
    // fails to open.
    void emptyArchiveOpens()
    {
        const auto archive = ZipArchive::open(ZipBuilder().build());
        QVERIFY(archive);
        QVERIFY(archive->entries().isEmpty());
    }

    // Both the deflated entry and the stored entry read back intact despite their wrong CRCs, so
    // readBytes never compares checksums.
    void wrongCrcIsNotChecked()
    {
        const QByteArray text(2000, 'x');
        const QByteArray bytes = ZipBuilder()
                                     .fileWithWrongCrc(QStringLiteral("deflated.txt"), text)
                                     .fileWithWrongCrc(QStringLiteral("stored.jpg"), "jpeg", ZipCompression::Stored)
                                     .build();
        const auto archive = ZipArchive::open(bytes);
        QVERIFY(archive);
        QCOMPARE(bytesOf(*archive, QStringLiteral("deflated.txt")), text);
        QCOMPARE(bytesOf(*archive, QStringLiteral("stored.jpg")), QByteArray("jpeg"));
    }

    // The zip64 records must be read for both the file and the directory entry.
    void zip64Archive()
    {
        const QByteArray text(5000, 'k');
        const QByteArray bytes = ZipBuilder().zip64().file(QStringLiteral("a.txt"), text).directory(QStringLiteral("d")).build();
        const auto archive = ZipArchive::open(bytes);
        QVERIFY(archive);
        QCOMPARE(entryNames(*archive), (QStringList{"a.txt", "d/ [dir]"}));
        QCOMPARE(bytesOf(*archive, QStringLiteral("a.txt")), text);
    }

    void dataIsInflatedWhenRead()
    {
        // The archive opens although one entry cannot be inflated; reading that entry fails.
        const QByteArray bytes = ZipBuilder().fileWithCorruptDeflate(QStringLiteral("bad.json")).file(QStringLiteral("ok.txt"), "ok").build();
        const auto archive = ZipArchive::open(bytes);
        QVERIFY(archive);
        QCOMPARE(bytesOf(*archive, QStringLiteral("ok.txt")), QByteArray("ok"));
        try {
            archive->readBytes(*archive->findFile(QStringLiteral("bad.json")));
            QFAIL("inflated");
        } catch (const Error &error) {
            // The error message starts with the entry name, followed by the reason.
            QCOMPARE(error.message(), QStringLiteral("bad.json: invalid deflate data"));
        }
    }

    // The declared uncompressed sizes range from 1 TB up to the largest quint64.
    void declaredSizesBeyondMemoryAreErrors_data()
    {
        QTest::addColumn<quint64>("declared");
        QTest::newRow("1 TB") << (quint64(1) << 40);
        QTest::newRow("2^63") << (quint64(1) << 63);
        QTest::newRow("2^64-1") << ~quint64(0);
    }

    void declaredSizesBeyondMemoryAreErrors()
    {
        QFETCH(quint64, declared);
        // The entry holds only 100 bytes of data, and open succeeds because the declared size is
        // checked only when the entry is read.
        const QByteArray bytes = ZipBuilder().zip64().fileWithDeclaredSize(QStringLiteral("big.bin"), QByteArray(100, 'b'), declared).build();
        const auto archive = ZipArchive::open(bytes);
        QVERIFY(archive);
        QVERIFY_THROWS_EXCEPTION(Error, archive->readBytes(*archive->findFile(QStringLiteral("big.bin"))));
    }

    void streamLongerThanDeclaredSizeIsAnError()
    {
        // The entry declares 10 bytes but its stream holds 1000, so readBytes throws instead of
        // returning a cut-off or oversized result.
        const QByteArray bytes = ZipBuilder().fileWithDeclaredSize(QStringLiteral("a.txt"), QByteArray(1000, 'a'), 10).build();
        const auto archive = ZipArchive::open(bytes);
        QVERIFY_THROWS_EXCEPTION(Error, archive->readBytes(*archive->findFile(QStringLiteral("a.txt"))));
    }

    // readText returns a std::string: it keeps the byte order mark at the front and replaces the
    // malformed byte with the UTF-8 encoding of U+FFFD.
    void textKeepsByteOrderMarkAndReplacesMalformedUtf8()
    {
        const QByteArray bytes = ZipBuilder().file(QStringLiteral("t.json"), "\xEF\xBB\xBF{\"a\":\"\xFF\"}").build();
        const auto archive = ZipArchive::open(bytes);
        QCOMPARE(archive->readText(*archive->findFile(QStringLiteral("t.json"))), std::string("\xEF\xBB\xBF{\"a\":\"\xEF\xBF\xBD\"}"));
    }
};

// The test runs without a GUI application object; the moc include is needed because the Q_OBJECT
// class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestZipArchive)
#include "tst_ziparchive.moc"

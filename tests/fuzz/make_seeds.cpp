// Writes the seed corpora of tests/fuzz from the test fixtures: small valid
// packages (documents stored and deflated, ZIP64) and one of each hostile
// kind, and JSON documents for the document target.
//   fuzz-make-seeds CORPUS_DIR DOCUMENTS_DIR

#include "package/Sha256.h"
#include "support/PackageBuilder.h"
#include "support/TourFixtures.h"

#include <QDir>
#include <QFile>

#include <cstdio>

using namespace kavira;
using namespace kavira::test;

namespace {

void write(const QString &dir, const QString &name, const QByteArray &bytes)
{
    QDir().mkpath(dir);
    QFile file(dir + u'/' + name);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        std::fprintf(stderr, "cannot write %s\n", qPrintable(file.fileName()));
}

// Small media so that seeds stay small and mutations reach the documents.
PackageBuilder smallTour()
{
    PackageBuilder tour = PackageBuilder::validTour();
    tour.setFile(QStringLiteral("media/pano-1.jpg"), fakeJpeg(40, 1));
    tour.setFile(QStringLiteral("media/pano-2.jpg"), fakeJpeg(30, 2));
    return tour;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: fuzz-make-seeds CORPUS_DIR DOCUMENTS_DIR\n");
        return 2;
    }
    const QString corpus = QString::fromLocal8Bit(argv[1]);
    const QString documents = QString::fromLocal8Bit(argv[2]);

    const PackageBuilder tour = smallTour();
    write(corpus, QStringLiteral("valid-deflated.kavira"), tour.build());

    // Every entry stored, so mutations of the bytes land in the JSON texts.
    ZipBuilder plain;
    plain.file(QStringLiteral("manifest.json"), jsonBytes(tour.manifest()), ZipCompression::Stored);
    Json list = Json::object();
    for (const auto &[path, digest] : tour.effectiveChecksumList())
        list[path.toStdString()] = digest.toStdString();
    plain.file(QStringLiteral("checksums.json"), jsonBytes(list), ZipCompression::Stored);
    for (const auto &[path, bytes] : tour.files)
        plain.file(path, bytes, ZipCompression::Stored);
    write(corpus, QStringLiteral("valid-stored.kavira"), plain.build());

    ZipBuilder zip64 = tour.zip();
    write(corpus, QStringLiteral("valid-zip64.kavira"), zip64.zip64().build());

    PackageBuilder listOrder = smallTour();
    listOrder.checksumList = listOrder.effectiveChecksumList();
    listOrder.checksumList->append({QStringLiteral("absent.jpg"), QStringLiteral("00")});
    listOrder.setFile(QStringLiteral("unlisted.txt"), "z");
    write(corpus, QStringLiteral("invalid-list.kavira"), listOrder.build());

    write(corpus, QStringLiteral("hostile-encrypted.kavira"), smallTour().zip().encryptedFile(QStringLiteral("x.jpg"), "x").build());
    write(corpus, QStringLiteral("hostile-bzip2.kavira"), smallTour().zip().fileWithMethod(QStringLiteral("x.bin"), "BZh9", 12).build());
    write(corpus, QStringLiteral("hostile-names.kavira"),
          smallTour().zip().fileWithRawName("/etc/x", "x").fileWithRawName("..\\..\\y", "y").directory(QStringLiteral("d")).build());
    ZipBuilder crc = tour.zip();
    for (ZipEntry &entry : crc.entries())
        entry.crc32 = ~entry.crc32;
    write(corpus, QStringLiteral("hostile-crc.kavira"), crc.build());
    PackageBuilder corrupt = smallTour();
    corrupt.checksumList = corrupt.effectiveChecksumList();
    corrupt.removeFile(QStringLiteral("media/pano-1.jpg"));
    write(corpus, QStringLiteral("hostile-deflate.kavira"), corrupt.zip().fileWithCorruptDeflate(QStringLiteral("media/pano-1.jpg")).build());
    PackageBuilder big = smallTour();
    big.checksumList = big.effectiveChecksumList();
    big.checksumList->append({QStringLiteral("big.bin"), sha256Hex(QByteArray(64, 'b'))});
    write(corpus, QStringLiteral("hostile-size.kavira"),
          big.zip().zip64().fileWithDeclaredSize(QStringLiteral("big.bin"), QByteArray(64, 'b'), quint64(1) << 40).build());
    write(corpus, QStringLiteral("empty-archive.kavira"), ZipBuilder().build());

    write(documents, QStringLiteral("project.json"), jsonBytes(validProjectJson()));
    write(documents, QStringLiteral("floor.json"), jsonBytes(validFloorJson()));
    write(documents, QStringLiteral("manifest.json"), jsonBytes(validManifestJson()));
    write(documents, QStringLiteral("duplicates.json"), "\xEF\xBB\xBF{\"a\":1,\"a\":[2.0,-0,1e300,\"\\ud83c\\udfe0\"]}");
    return 0;
}

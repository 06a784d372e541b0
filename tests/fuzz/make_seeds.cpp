// Writes the seed corpora of tests/fuzz from the test fixtures: small valid
// packages (documents stored and deflated, ZIP64) and one of each hostile
// kind, JSON documents for the document target, and documents of tours for
// the tour target (NUL between the project document and its floor documents).
//   fuzz-make-seeds CORPUS_DIR DOCUMENTS_DIR TOURS_DIR

#include "package/Sha256.h"
#include "support/PackageBuilder.h"
#include "support/TourFixtures.h"

#include <QDir>
#include <QFile>

#include <cstdio>

using namespace kavira;
using namespace kavira::test;

namespace {

// Makes the directory path first, so a missing corpus directory is created. A failed open or short
// write is only reported on stderr and does not stop the run, so main still returns 0.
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
    // Starts from the valid fixture and replaces both panorama media with fakeJpeg output, keeping
    // the other files and the documents as the fixture has them.
    PackageBuilder tour = PackageBuilder::validTour();
    tour.setFile(QStringLiteral("media/pano-1.jpg"), fakeJpeg(40, 1));
    tour.setFile(QStringLiteral("media/pano-2.jpg"), fakeJpeg(30, 2));
    return tour;
}

// A tour target input: the project document, then each floor document.
QByteArray tourInput(const Json &project, const QList<Json> &floors)
{
    QByteArray input = jsonBytes(project);
    // The tour target splits its input on NUL bytes: the first chunk becomes project.json and each
    // later chunk is stored under the next floorFiles name. So floors must follow the order of the
    // project's floorFiles.
    for (const Json &floor : floors)
        input += '\0' + jsonBytes(floor);
    return input;
}

// A position of the fixture floor, changed.
Json position(const char *id, const char *panoramaId, double x, double y, double orientation, bool visible, bool start)
{
    // Copies the fixture floor's first position, so every field not set below keeps the fixture's
    // value.
    Json position = validFloorJson()["positions"][0];
    position["id"] = id;
    position["panoramaId"] = panoramaId;
    position["xNormalized"] = x;
    position["yNormalized"] = y;
    position["orientationDegrees"] = orientation;
    position["isVisible"] = visible;
    position["isStartPosition"] = start;
    return position;
}

Json connection(const char *id, const char *from, const char *to, double yaw, bool twoWay)
{
    // Same as position: the fixture project's first connection with only these fields overwritten.
    Json connection = validProjectJson()["connections"][0];
    connection["id"] = id;
    connection["fromPositionId"] = from;
    connection["toPositionId"] = to;
    connection["yaw"] = yaw;
    connection["isBidirectional"] = twoWay;
    return connection;
}

void writeTours(const QString &tours)
{
    write(tours, QStringLiteral("fixture.bin"), tourInput(validProjectJson(), {validFloorJson()}));

    // Two floors, the second without plan; a hotspot medium and a logo.
    Json project = validProjectJson();
    // Upper is listed first, so it is passed first to tourInput and is stored as
    // floors/upper.json; the fixture floor becomes floors/ground.json.
    project["floorFiles"] = Json::array({"floors/upper.json", "floors/ground.json"});
    // These names are texts in the document, so the tour target stores small files under them and
    // the load can get past the locators.
    project["hotspots"][0]["mediaFile"] = "media/oak.jpg";
    project["branding"]["logoFile"] = "media/logo.png";
    Json upper = validFloorJson();
    upper["id"] = "floor-2";
    upper["planFile"] = nullptr;
    // 359.99 sits just below the wrap to 0.
    upper["positions"] = Json::array({position("pos-3", "pano-2", 0.5, 0.5, 359.99, true, false)});
    write(tours, QStringLiteral("two-floors.bin"), tourInput(project, {upper, validFloorJson()}));

    // A hub with more arrows than are loaded ahead, ways back, a hidden
    // position, one without panorama, a repeated id and coincident points.
    Json hub = validProjectJson();
    // c2 and c3 put yaw at the ±360 bound the arrow check allows. c3 and c5 are one-way, c6 joins
    // pos-2 to itself, and c7 starts at pos-6, which no position has.
    hub["connections"] = Json::array({connection("c1", "pos-1", "pos-2", 10, true), connection("c2", "pos-1", "pos-3", -360, true),
                                      connection("c3", "pos-1", "pos-4", 360, false), connection("c4", "pos-1", "pos-5", 0, true),
                                      connection("c5", "pos-5", "pos-1", 90, false), connection("c6", "pos-2", "pos-2", 0, true),
                                      connection("c7", "pos-6", "pos-1", 0, true)});
    Json floor = validFloorJson();
    // pos-3 is hidden yet marked as start, so the visible start must be pos-2. pos-4 names pano-9,
    // which no fixture panorama has, and pos-2 appears twice. pos-1 and pos-3 share a point, so
    // bearings are taken between coincident positions.
    floor["positions"] = Json::array({position("pos-1", "pano-1", 0.3, 0.7, 0, true, false),
                                      position("pos-2", "pano-2", 0.7, 0.3, 180, true, true),
                                      position("pos-3", "pano-1", 0.3, 0.7, 90, false, true),
                                      position("pos-4", "pano-9", 0, 1, 270, true, false),
                                      position("pos-5", "pano-2", 1, 0, 45.5, true, false),
                                      position("pos-2", "pano-1", 0.5, 0.5, 0, true, false)});
    write(tours, QStringLiteral("hub.bin"), tourInput(hub, {floor}));

    Json empty = validProjectJson();
    // With no floorFiles, tourInput gets no floors and writes the project alone, with no NUL.
    for (const char *list : {"floorFiles", "panoramas", "connections", "hotspots"})
        empty[list] = Json::array();
    empty.erase("branding");
    empty.erase("display");
    write(tours, QStringLiteral("empty.bin"), tourInput(empty, {}));
}

} // namespace

int main(int argc, char **argv)
{
    // Exits with 2 on a wrong argument count, before anything is written.
    if (argc != 4) {
        std::fprintf(stderr, "usage: fuzz-make-seeds CORPUS_DIR DOCUMENTS_DIR TOURS_DIR\n");
        return 2;
    }
    const QString corpus = QString::fromLocal8Bit(argv[1]);
    const QString documents = QString::fromLocal8Bit(argv[2]);
    const QString tours = QString::fromLocal8Bit(argv[3]);

    const PackageBuilder tour = smallTour();
    write(corpus, QStringLiteral("valid-deflated.kavira"), tour.build());

    // Every entry stored, so mutations of the bytes land in the JSON texts.
    ZipBuilder plain;
    // Rebuilds the package by hand: the checksum list becomes a path-to-digest object and every
    // entry is uncompressed.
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
    // The list is pinned before the edits, so it names absent.jpg, which the archive lacks, and
    // omits unlisted.txt, which the archive has.
    listOrder.checksumList = listOrder.effectiveChecksumList();
    listOrder.checksumList->append({QStringLiteral("absent.jpg"), QStringLiteral("00")});
    listOrder.setFile(QStringLiteral("unlisted.txt"), "z");
    write(corpus, QStringLiteral("invalid-list.kavira"), listOrder.build());

    write(corpus, QStringLiteral("hostile-encrypted.kavira"), smallTour().zip().encryptedFile(QStringLiteral("x.jpg"), "x").build());
    write(corpus, QStringLiteral("hostile-bzip2.kavira"), smallTour().zip().fileWithMethod(QStringLiteral("x.bin"), "BZh9", 12).build());
    write(corpus, QStringLiteral("hostile-names.kavira"),
          smallTour().zip().fileWithRawName("/etc/x", "x").fileWithRawName("..\\..\\y", "y").directory(QStringLiteral("d")).build());
    ZipBuilder crc = tour.zip();
    // Inverting each CRC makes every entry's stored CRC disagree with its data.
    for (ZipEntry &entry : crc.entries())
        entry.crc32 = ~entry.crc32;
    write(corpus, QStringLiteral("hostile-crc.kavira"), crc.build());
    PackageBuilder corrupt = smallTour();
    // Pinning the list first keeps pano-1's digest listed after the file is removed; a corrupt
    // deflate entry of the same name then takes its place.
    corrupt.checksumList = corrupt.effectiveChecksumList();
    corrupt.removeFile(QStringLiteral("media/pano-1.jpg"));
    write(corpus, QStringLiteral("hostile-deflate.kavira"), corrupt.zip().fileWithCorruptDeflate(QStringLiteral("media/pano-1.jpg")).build());
    PackageBuilder big = smallTour();
    big.checksumList = big.effectiveChecksumList();
    // The listed digest matches the 64 real bytes, so only the declared size of 2^40 bytes,
    // 1099511627776, is hostile.
    big.checksumList->append({QStringLiteral("big.bin"), sha256Hex(QByteArray(64, 'b'))});
    write(corpus, QStringLiteral("hostile-size.kavira"),
          big.zip().zip64().fileWithDeclaredSize(QStringLiteral("big.bin"), QByteArray(64, 'b'), quint64(1) << 40).build());
    // An archive with no entries at all.
    write(corpus, QStringLiteral("empty-archive.kavira"), ZipBuilder().build());

    write(documents, QStringLiteral("project.json"), jsonBytes(validProjectJson()));
    write(documents, QStringLiteral("floor.json"), jsonBytes(validFloorJson()));
    write(documents, QStringLiteral("manifest.json"), jsonBytes(validManifestJson()));
    // Raw JSON rather than jsonBytes, so the input can carry leading non-ASCII bytes, a repeated
    // key "a", negative zero, a large exponent and an escaped surrogate pair.
    write(documents, QStringLiteral("duplicates.json"), "\xEF\xBB\xBF{\"a\":1,\"a\":[2.0,-0,1e300,\"\\ud83c\\udfe0\"]}");

    // Tour inputs are written last, into their own directory.
    writeTours(tours);
    return 0;
}

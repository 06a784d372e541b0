// Writes the package of bench/package-verify.bench: a tour of about 300 MB
// with sixty incompressible panorama-sized media files (stored), its
// documents (deflated) and a few compressible plans (uncompressed bitmaps,
// deflated), packed by the same code as `kavira pack`.
//   package-bench-make OUT.kavira

#include "package/Json.h"
#include "package/PackageWriter.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdio>

using kavira::Json;
using kavira::PackageSourceFile;

namespace {

// Sixty panoramas over three floors: the loops below give each floor 60 / 3 = 20 positions.
constexpr int kPanoramas = 60;
// At 5'000'000 bytes each, the panoramas alone come to 300,000,000 bytes.
constexpr int kPanoramaBytes = 5'000'000; // a 4096x2048 JPEG's size
constexpr int kFloors = 3;

// Incompressible bytes, the same every run (xorshift64*).
QByteArray noise(qsizetype size, quint64 seed)
{
    QByteArray bytes(size, Qt::Uninitialized);
    // The state depends only on the seed, so each seed gives the same bytes on every run; main
    // passes i + 1 for panorama i.
    quint64 state = seed * 0x9E3779B97F4A7C15ull + 1;
    auto *words = reinterpret_cast<quint64 *>(bytes.data());
    // Writes size / 8 whole 64-bit words, each the xorshift state scrambled by one multiply.
    for (qsizetype i = 0; i < size / 8; ++i) {
        state ^= state >> 12;
        state ^= state << 25;
        state ^= state >> 27;
        words[i] = state * 0x2545F4914F6CDD1Dull;
    }
    return bytes;
}

// A 24-bit BMP of a plan: white paper with dark walls, highly compressible.
QByteArray planBitmap(int width, int height, int seed)
{
    // BMP rows are padded to a multiple of 4 bytes: width 1401 gives 4203 + 3 = 4206, masked down
    // to 4204; width 1400 gives 4200 with no padding.
    const int stride = (width * 3 + 3) & ~3;
    const quint32 imageSize = quint32(stride * height);
    // The 54 header bytes (14 of file header, 40 of info header) come first; every byte starts as
    // 0xF4, the light paper colour, and the header fields below overwrite all 54 header bytes.
    QByteArray bmp(54 + qsizetype(imageSize), char(0xF4));
    auto put32 = [&](int at, quint32 v) {
        for (int i = 0; i < 4; ++i)
            bmp[at + i] = char((v >> (8 * i)) & 0xFF);
    };
    auto put16 = [&](int at, quint16 v) {
        bmp[at] = char(v & 0xFF);
        bmp[at + 1] = char(v >> 8);
    };
    bmp[0] = 'B';
    bmp[1] = 'M';
    // The total file size: for 1400 x 1000 that is 54 + 4200 x 1000 = 4,200,054 bytes.
    put32(2, quint32(bmp.size()));
    put32(6, 0);
    put32(10, 54);
    put32(14, 40);
    put32(18, quint32(width));
    put32(22, quint32(height));
    put16(26, 1);
    // One plane at 24 bits per pixel, and compression 0 at offset 30, so the pixel data is stored
    // raw.
    put16(28, 24);
    put32(30, 0);
    put32(34, imageSize);
    put32(38, 2835);
    put32(42, 2835);
    put32(46, 0);
    put32(50, 0);
    for (int y = 0; y < height; ++y) {
        char *row = bmp.data() + 54 + qsizetype(y) * stride;
        for (int x = 0; x < width; ++x) {
            // Walls are 6-pixel stripes every 180 columns and every 140 rows, shifted by the seed
            // so each floor's plan differs; their pixels become 40 in all three channels.
            const bool wall = (x + seed * 37) % 180 < 6 || (y + seed * 23) % 140 < 6;
            if (wall)
                row[x * 3] = row[x * 3 + 1] = row[x * 3 + 2] = char(40);
        }
    }
    return bmp;
}

QByteArray document(const Json &value)
{
    // Indented by two spaces and ended with a newline.
    return QByteArray::fromStdString(value.dump(2) + "\n");
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: package-bench-make OUT.kavira\n");
        return 2;
    }
    QList<PackageSourceFile> files;
    Json project = Json::object();
    project["project"] = {{"id", "bench-300mb"}, {"name", "Benchmark tower"}, {"slug", "bench"}, {"description", nullptr},
                          {"address", nullptr}, {"propertyType", nullptr}, {"version", 1},
                          {"publishedAt", "2024-05-01T09:30:00.000Z"}};
    Json floorFiles = Json::array();
    Json panoramas = Json::array();
    Json connections = Json::array();
    for (int f = 0; f < kFloors; ++f)
        floorFiles.push_back("floors/floor-" + std::to_string(f) + ".json");
    // Panorama i gets a connection from position i - 1 to i, so the 60 positions form one chain of
    // 59 bidirectional connections.
    for (int i = 0; i < kPanoramas; ++i) {
        const std::string id = "pano-" + std::to_string(i);
        panoramas.push_back({{"id", id}, {"floorId", nullptr}, {"name", "Room " + std::to_string(i)},
                             {"description", nullptr}, {"file", "panoramas/" + id + ".jpg"}, {"thumbnailFile", nullptr},
                             {"width", 4096}, {"height", 2048}, {"initialYaw", 0}, {"initialPitch", 0}});
        if (i > 0)
            connections.push_back({{"id", "c-" + std::to_string(i)}, {"fromPositionId", "pos-" + std::to_string(i - 1)},
                                   {"toPositionId", "pos-" + std::to_string(i)}, {"yaw", 90}, {"pitch", -20},
                                   {"label", nullptr}, {"isBidirectional", true}});
    }
    project["floorFiles"] = floorFiles;
    project["panoramas"] = panoramas;
    project["connections"] = connections;
    project["hotspots"] = Json::array();
    files.append({QStringLiteral("project.json"), document(project)});
    for (int f = 0; f < kFloors; ++f) {
        Json floor = {{"id", "floor-" + std::to_string(f)}, {"name", "Floor " + std::to_string(f)}, {"floorNumber", f},
                      {"sortOrder", f}, {"planFile", "plans/floor-" + std::to_string(f) + ".bmp"}, {"width", 1400},
                      {"height", 1000}};
        Json positions = Json::array();
        // Floor f holds positions f * 20 to f * 20 + 19; xNormalized runs 0, 0.05 … 0.95 along a
        // floor, and only pos-0 is the start position.
        for (int i = f * kPanoramas / kFloors; i < (f + 1) * kPanoramas / kFloors; ++i)
            positions.push_back({{"id", "pos-" + std::to_string(i)}, {"panoramaId", "pano-" + std::to_string(i)},
                                 {"name", "Room " + std::to_string(i)}, {"xNormalized", 0.05 * (i % 20)},
                                 {"yNormalized", 0.5}, {"orientationDegrees", 0}, {"isVisible", true},
                                 {"isStartPosition", i == 0}, {"sortOrder", i}});
        floor["positions"] = positions;
        files.append({QStringLiteral("floors/floor-%1.json").arg(f), document(floor)});
        files.append({QStringLiteral("plans/floor-%1.bmp").arg(f), planBitmap(1400, 1000, f)});
    }
    for (int i = 0; i < kPanoramas; ++i)
        files.append({QStringLiteral("panoramas/pano-%1.jpg").arg(i), noise(kPanoramaBytes, quint64(i) + 1)});

    // The whole package is built in memory before anything is written.
    const QByteArray package = kavira::writePackage(files);
    QFile out(QString::fromLocal8Bit(argv[1]));
    // A failed open or a write shorter than the package both exit with 1; a wrong argument count
    // exits with 2.
    if (!out.open(QIODevice::WriteOnly) || out.write(package) != package.size()) {
        std::fprintf(stderr, "package-bench-make: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}

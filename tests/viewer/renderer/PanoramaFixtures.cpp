/*
 * Builds the inputs the panorama tests feed to the decoder and loader: a banded image whose colour
 * at any point tells its column and row, the same colour looked up from a view direction, encoded
 * bytes written into a temporary directory, and XMP packets carrying GPano crop values. gpanoXmp
 * produces the packet that jpegWithXmp or pngWithXmp then splices into already encoded bytes,
 * right after the file's leading marker or header.
 */
#include "viewer/renderer/PanoramaFixtures.h"

#include <QBuffer>
#include <QFile>
#include <QImageWriter>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>

namespace kavira::testing {

QRgb bandColourAt(double x, double y, int blue)
{
    // Clamped so an edge value maps to the last band: x = 1.0 gives floor(36) = 36, which is
    // clamped to column 35.
    const int column = std::clamp(int(std::floor(x * kColumns)), 0, kColumns - 1);
    const int row = std::clamp(int(std::floor(y * kRows)), 0, kRows - 1);
    // The channels stay in range: red reaches at most 35 × 7 = 245 and green at most 20 + 17 × 12
    // = 224.
    return qRgb(column * 7, 20 + row * 12, blue);
}

QRgb bandColourToward(double yawDegrees, double pitchDegrees, int blue)
{
    // Yaw 0 looks at the image's middle column (x = 0.5). Adding 2.0 keeps fmod's argument
    // positive for yaws down to −720°; for example, yaw −90 gives 2.25, so x = 0.25.
    const double x = std::fmod(0.5 + yawDegrees / 360.0 + 2.0, 1.0);
    // Pitch +90 maps to the top (y = 0) and −90 to y = 1, which bandColourAt clamps into the last
    // row.
    return bandColourAt(x, 0.5 - pitchDegrees / 180.0, blue);
}

QImage bandedImage(QSize size, int blue)
{
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        // Each pixel is sampled at its centre, so a pixel straddling a band edge takes the band
        // that holds its centre.
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x)
            line[x] = bandColourAt((x + 0.5) / size.width(), (y + 0.5) / size.height(), blue);
    }
    return image;
}

QByteArray encode(const QImage &image, const char *format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setQuality(100);
    writer.write(image);
    return bytes;
}

QString writeFile(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    return path;
}

QByteArray gpanoXmp(const GPanoCrop &crop, XmpForm form)
{
    const QList<std::pair<const char *, int>> values{
        {"FullPanoWidthPixels", crop.fullWidth},     {"FullPanoHeightPixels", crop.fullHeight},
        {"CroppedAreaImageWidthPixels", crop.croppedWidth}, {"CroppedAreaImageHeightPixels", crop.croppedHeight},
        {"CroppedAreaLeftPixels", crop.croppedLeft}, {"CroppedAreaTopPixels", crop.croppedTop},
    };
    QByteArray properties;
    for (const auto &[name, value] : values) {
        properties += form == XmpForm::Attributes
                          ? QByteArray(" GPano:") + name + "=\"" + QByteArray::number(value) + "\""
                          : QByteArray("<GPano:") + name + ">" + QByteArray::number(value) + "</GPano:" + name + ">";
    }
    const QByteArray description = form == XmpForm::Attributes
                                       ? "<rdf:Description rdf:about=\"\" xmlns:GPano=\"http://ns.google.com/photos/1.0/panorama/\"" + properties + "/>"
                                       : "<rdf:Description rdf:about=\"\" xmlns:GPano=\"http://ns.google.com/photos/1.0/panorama/\">" + properties + "</rdf:Description>";
    return "<?xpacket begin=\"\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?><x:xmpmeta xmlns:x=\"adobe:ns:meta/\">"
           "<rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">"
           + description + "</rdf:RDF></x:xmpmeta><?xpacket end=\"w\"?>";
}

QByteArray jpegWithXmp(const QByteArray &jpeg, const QByteArray &xmp)
{
    // The 29 bytes are the namespace identifier plus its terminating NUL, which separates it from
    // the packet.
    const QByteArray payload = QByteArray("http://ns.adobe.com/xap/1.0/", 29) + xmp;
    // A JPEG segment length counts its own two length bytes and the payload, but not the FF E1
    // marker.
    const int length = int(payload.size()) + 2;
    QByteArray segment("\xFF\xE1");
    segment += char(length >> 8);
    segment += char(length & 0xFF);
    segment += payload;
    // The first two bytes are the SOI marker, and the APP1 segment goes straight after them, ahead
    // of the rest of the file.
    return jpeg.left(2) + segment + jpeg.mid(2);
}

namespace {

quint32 crc32(const QByteArray &bytes)
{
    quint32 crc = 0xFFFFFFFFu;
    for (const char byte : bytes) {
        crc ^= quint8(byte);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

QByteArray bigEndian(quint32 value)
{
    const char bytes[] = {char(value >> 24), char(value >> 16), char(value >> 8), char(value)};
    return QByteArray(bytes, sizeof bytes);
}

} // namespace

QByteArray pngWithXmp(const QByteArray &png, const QByteArray &xmp)
{
    // keyword, NUL, uncompressed, method 0, empty language and translated keyword
    const QByteArray data = QByteArray("XML:com.adobe.xmp", 17) + QByteArray(5, '\0') + xmp;
    // The CRC covers the chunk type and data, while the length field in front counts only the
    // data.
    const QByteArray typed = "iTXt" + data;
    const QByteArray chunk = bigEndian(quint32(data.size())) + typed + bigEndian(crc32(typed));
    // The 8 signature bytes are followed by IHDR's 4 length, 4 type, 13 data and 4 CRC bytes: 4 +
    // 4 + 13 + 4 = 25.
    constexpr int kSignatureAndHeader = 8 + 25; // the IHDR chunk is always 13 bytes of data
    return png.left(kSignatureAndHeader) + chunk + png.mid(kSignatureAndHeader);
}

} // namespace kavira::testing

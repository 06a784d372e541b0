/*
 * Reads the GPano crop of a panorama from the XMP packet in a JPEG or PNG file: it walks the
 * file's segments or chunks up to the image data to find the packet, pulls the sizes out with a
 * regular expression and returns them only when all four sizes are present and the crop lies
 * within the full panorama. Any other format, a missing packet or an unreadable value gives no
 * crop.
 */
#include "viewer/renderer/GPanoCrop.h"

#include <QByteArray>
#include <QRegularExpression>
#include <QString>

namespace kavira {

namespace {

constexpr char kJpegXmpSignature[] = "http://ns.adobe.com/xap/1.0/";
constexpr char kPngXmpKeyword[] = "XML:com.adobe.xmp";

quint32 bigEndian32(QByteArrayView bytes, qsizetype at)
{
    return quint32(quint8(bytes[at])) << 24 | quint32(quint8(bytes[at + 1])) << 16
           | quint32(quint8(bytes[at + 2])) << 8 | quint32(quint8(bytes[at + 3]));
}

QByteArrayView jpegXmpPacket(QByteArrayView bytes)
{
    // Starts past the two-byte start-of-image marker; each segment is 0xFF, a marker byte and a
    // big-endian length that counts its own two bytes.
    qsizetype at = 2;
    while (at + 4 <= bytes.size() && quint8(bytes[at]) == 0xFF) {
        const quint8 marker = quint8(bytes[at + 1]);
        // start of scan: the metadata segments all come before the image data
        if (marker == 0xDA || marker == 0xD9)
            break;
        const qsizetype length = quint8(bytes[at + 2]) << 8 | quint8(bytes[at + 3]);
        // A length below 2 or one running past the end stops the search instead of reading out of
        // range.
        if (length < 2 || at + 2 + length > bytes.size())
            break;
        const QByteArrayView payload = bytes.sliced(at + 4, length - 2);
        // sizeof includes the terminating NUL, which follows the signature in the segment, so the
        // match requires it and the slice skips it.
        if (marker == 0xE1 && payload.startsWith(QByteArrayView(kJpegXmpSignature, sizeof kJpegXmpSignature)))
            return payload.sliced(sizeof kJpegXmpSignature);
        at += 2 + length;
    }
    return {};
}

QByteArrayView pngXmpPacket(QByteArrayView bytes)
{
    qsizetype at = 8;
    // Each chunk is a four-byte length, a four-byte type, the data and a four-byte CRC, hence 12
    // bytes plus the length; the comparison against the remaining size cannot overflow.
    while (at + 12 <= bytes.size()) {
        const qsizetype length = bigEndian32(bytes, at);
        if (length > bytes.size() - at - 12)
            break;
        const QByteArrayView type = bytes.sliced(at + 4, 4);
        const QByteArrayView data = bytes.sliced(at + 8, length);
        if (type == "IDAT" || type == "IEND")
            break;
        // iTXt: keyword, NUL, compression flag, method, language NUL, translated keyword NUL, text
        if (type == "iTXt" && data.startsWith(QByteArrayView(kPngXmpKeyword, sizeof kPngXmpKeyword))) {
            qsizetype textAt = sizeof kPngXmpKeyword;
            // A nonzero compression flag means compressed text, which is not inflated here, so no
            // packet is returned.
            if (textAt + 2 > data.size() || data[textAt] != 0)
                return {};
            textAt += 2;
            // Steps past the NULs ending the language tag and translated keyword; with fewer than
            // two left the slice is empty.
            for (int skipped = 0; skipped < 2 && textAt < data.size(); ++textAt)
                skipped += data[textAt] == 0;
            return data.sliced(textAt);
        }
        at += 12 + length;
    }
    return {};
}

QByteArrayView xmpPacket(QByteArrayView bytes)
{
    if (bytes.startsWith("\xFF\xD8"))
        return jpegXmpPacket(bytes);
    if (bytes.startsWith("\x89PNG\r\n\x1A\n"))
        return pngXmpPacket(bytes);
    return {};
}

// GPano values come either as attributes (GPano:Name="12") or as elements
// (<GPano:Name>12</GPano:Name>), depending on the writer.
std::optional<int> property(const QString &xmp, const QString &name)
{
    // Only unsigned digit strings match, so a negative value reads as absent, as does one too
    // large for int.
    const QRegularExpression pattern(
        QStringLiteral(R"(GPano:%1\s*(?:=\s*["']\s*(\d+)\s*["']|>\s*(\d+)\s*<))").arg(name));
    const QRegularExpressionMatch match = pattern.match(xmp);
    if (!match.hasMatch())
        return std::nullopt;
    bool ok = false;
    const int value = (match.captured(1).isEmpty() ? match.captured(2) : match.captured(1)).toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

} // namespace

std::optional<GPanoCrop> readGPanoCrop(QByteArrayView fileBytes)
{
    const QByteArrayView packet = xmpPacket(fileBytes);
    if (packet.isEmpty())
        return std::nullopt;
    const QString xmp = QString::fromUtf8(packet);
    const auto fullWidth = property(xmp, QStringLiteral("FullPanoWidthPixels"));
    const auto fullHeight = property(xmp, QStringLiteral("FullPanoHeightPixels"));
    const auto croppedWidth = property(xmp, QStringLiteral("CroppedAreaImageWidthPixels"));
    const auto croppedHeight = property(xmp, QStringLiteral("CroppedAreaImageHeightPixels"));
    if (!fullWidth || !fullHeight || !croppedWidth || !croppedHeight)
        return std::nullopt;
    const GPanoCrop crop{*fullWidth,
                         *fullHeight,
                         *croppedWidth,
                         *croppedHeight,
                         property(xmp, QStringLiteral("CroppedAreaLeftPixels")).value_or(0),
                         property(xmp, QStringLiteral("CroppedAreaTopPixels")).value_or(0)};
    // Horizontally only the left edge must fall inside the full width; vertically the crop must
    // end within it, so full height 4000, top 1000 and cropped height 2000 fit.
    const bool fits = crop.fullWidth > 0 && crop.fullHeight > 0 && crop.croppedWidth > 0
                      && crop.croppedHeight > 0 && crop.croppedWidth <= crop.fullWidth
                      && crop.croppedLeft < crop.fullWidth
                      && crop.croppedTop + crop.croppedHeight <= crop.fullHeight;
    return fits ? std::optional<GPanoCrop>(crop) : std::nullopt;
}

} // namespace kavira

#include "viewer/renderer/PanoramaDecoder.h"

#include "core/Error.h"
#include "library/StoredFile.h"

#include <QBuffer>
#include <QImageReader>
#include <QUrl>

#include <algorithm>

namespace kavira {

namespace {

// Below this width a full decode is quick enough to wait for.
constexpr int kPreviewAboveWidth = 4096;
constexpr int kPreviewReduction = 2;

QSize fitted(QSize size, int maxTextureSize)
{
    if (size.width() <= maxTextureSize && size.height() <= maxTextureSize)
        return size;
    const double scale = std::min(double(maxTextureSize) / size.width(), double(maxTextureSize) / size.height());
    return {std::max(1, int(size.width() * scale)), std::max(1, int(size.height() * scale))};
}

DecodedPanorama decode(const QByteArray &bytes, const QString &locator, int maxTextureSize, int reduction)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QString path = panoramaPath(locator);
    const QSize size = reader.size();
    if (!size.isValid())
        throw Error(QStringLiteral("The panorama %1 is not a readable image: %2").arg(path, reader.errorString()));
    const QSize target = fitted(size, maxTextureSize) / reduction;
    if (target != size)
        reader.setScaledSize(target);
    QImage image = reader.read();
    if (image.isNull())
        throw Error(QStringLiteral("The panorama %1 cannot be decoded: %2").arg(path, reader.errorString()));
    if (image.format() != QImage::Format_RGB32)
        image.convertTo(QImage::Format_RGB32);
    return {std::move(image), placePanorama(size, readGPanoCrop(bytes))};
}

} // namespace

QString panoramaPath(const QString &locator)
{
    const QUrl url(locator);
    return url.isLocalFile() ? url.toLocalFile() : locator;
}

QByteArray readPanoramaFile(const QString &locator)
{
    return readStoredFile(locator, QStringLiteral("panorama"));
}

DecodedPanorama decodePanorama(const QByteArray &bytes, const QString &locator, int maxTextureSize)
{
    return decode(bytes, locator, maxTextureSize, 1);
}

DecodedPanorama decodePanorama(const QString &locator, int maxTextureSize)
{
    return decodePanorama(readPanoramaFile(locator), locator, maxTextureSize);
}

std::optional<DecodedPanorama> decodePanoramaPreview(const QByteArray &bytes, const QString &locator,
                                                     int maxTextureSize)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    const QSize size = QImageReader(&buffer).size();
    if (size.isValid() && fitted(size, maxTextureSize).width() <= kPreviewAboveWidth)
        return std::nullopt;
    return decode(bytes, locator, maxTextureSize, kPreviewReduction);
}

PreloadedPanorama preloadPanorama(const QString &locator, int maxTextureSize)
{
    const QByteArray bytes = readPanoramaFile(locator);
    if (std::optional<DecodedPanorama> preview = decodePanoramaPreview(bytes, locator, maxTextureSize))
        return {std::move(*preview), true};
    return {decodePanorama(bytes, locator, maxTextureSize), false};
}

} // namespace kavira

#include "viewer/renderer/PanoramaDecoder.h"

#include "package/Error.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QUrl>

#include <algorithm>

namespace kavira {

QString panoramaPath(const QString &locator)
{
    const QUrl url(locator);
    return url.isLocalFile() ? url.toLocalFile() : locator;
}

DecodedPanorama decodePanorama(const QString &locator, int maxTextureSize)
{
    const QString path = panoramaPath(locator);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("Cannot open the panorama %1: %2").arg(path, file.errorString()));
    const QByteArray bytes = file.readAll();

    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QSize size = reader.size();
    if (!size.isValid())
        throw Error(QStringLiteral("The panorama %1 is not a readable image: %2").arg(path, reader.errorString()));
    if (size.width() > maxTextureSize || size.height() > maxTextureSize) {
        const double scale = std::min(double(maxTextureSize) / size.width(), double(maxTextureSize) / size.height());
        reader.setScaledSize(QSize(std::max(1, int(size.width() * scale)), std::max(1, int(size.height() * scale))));
    }
    QImage image = reader.read();
    if (image.isNull())
        throw Error(QStringLiteral("The panorama %1 cannot be decoded: %2").arg(path, reader.errorString()));
    if (image.format() != QImage::Format_RGB32)
        image.convertTo(QImage::Format_RGB32);
    const QSize placedSize = reader.scaledSize().isValid() ? size : image.size();
    return {std::move(image), placePanorama(placedSize, readGPanoCrop(bytes))};
}

} // namespace kavira

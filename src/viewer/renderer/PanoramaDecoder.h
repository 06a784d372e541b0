#pragma once

#include "viewer/renderer/PanoramaPlacement.h"

#include <QByteArray>
#include <QImage>
#include <QString>

#include <optional>

namespace kavira {

struct DecodedPanorama {
    // RGB32, ready to upload as BGRA bytes
    QImage image;
    PanoramaPlacement placement;
};

// The bytes of a panorama file, or of a panorama the in-memory store holds
// (a memory locator); throws kavira::Error when it cannot be read.
QByteArray readPanoramaFile(const QString &locator);

// Decodes a panorama, scaled down to fit a texture of maxTextureSize on both
// sides. Throws kavira::Error when the bytes are not a readable image; the
// locator only names the file in the message.
DecodedPanorama decodePanorama(const QByteArray &bytes, const QString &locator, int maxTextureSize);

// Reads and decodes in one go.
DecodedPanorama decodePanorama(const QString &locator, int maxTextureSize);

// What a switch shows at once of a large panorama while the full decode runs
// on another thread: its thumbnail (the bytes of the package's small picture
// of it; empty when it has none) when that has the panorama's shape, or else
// a decode at an eighth of the size, which JPEG does for a fraction of the
// full cost. It lies exactly where the full image will. Nothing for an image
// small enough to decode quickly in full.
std::optional<DecodedPanorama> decodeFirstPicture(const QByteArray &bytes, const QByteArray &thumbnail,
                                                  const QString &locator, int maxTextureSize);

// The bytes of a panorama's thumbnail, or none when there is no thumbnail or
// it cannot be read: the picture a switch shows first is then decoded from
// the panorama itself.
QByteArray readThumbnail(const QString &thumbnailLocator);

// A panorama loaded ahead of a switch to it: what the switch shows first.
struct PreloadedPanorama {
    DecodedPanorama decoded;
    // a first picture, which the full decode replaces after the switch
    bool firstPicture = false;
};

// Reads the files and decodes what a switch shows first: the first picture
// of a large image, the whole of a small one. Throws kavira::Error as
// decodePanorama does.
PreloadedPanorama preloadPanorama(const QString &locator, const QString &thumbnailLocator, int maxTextureSize);

} // namespace kavira

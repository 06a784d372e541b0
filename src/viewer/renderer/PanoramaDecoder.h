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

// A quick half-size decode of a large panorama, shown while the full one is
// still decoding on another thread; JPEG decodes at half size for about half
// the cost. Nothing for an image small enough to decode quickly in full.
std::optional<DecodedPanorama> decodePanoramaPreview(const QByteArray &bytes, const QString &locator,
                                                     int maxTextureSize);

// A panorama loaded ahead of a switch to it: what the switch shows first.
struct PreloadedPanorama {
    DecodedPanorama decoded;
    // a half-size preview, which the full decode replaces after the switch
    bool preview = false;
};

// Reads the file and decodes what a switch shows first: the half-size
// preview of a large image, the whole of a small one. Throws kavira::Error
// as decodePanorama does.
PreloadedPanorama preloadPanorama(const QString &locator, int maxTextureSize);

} // namespace kavira

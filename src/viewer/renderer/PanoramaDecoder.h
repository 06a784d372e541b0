#pragma once

#include "viewer/renderer/PanoramaPlacement.h"

#include <QImage>
#include <QString>

namespace kavira {

struct DecodedPanorama {
    // RGB32, ready to upload as BGRA bytes
    QImage image;
    PanoramaPlacement placement;
};

// The local file a panorama locator names: a file: URL or a plain path.
QString panoramaPath(const QString &locator);

// Reads and decodes a panorama file, scaled down to fit a texture of
// maxTextureSize on both sides. Runs on a worker thread; throws kavira::Error
// when the file is missing or is not a readable image.
DecodedPanorama decodePanorama(const QString &locator, int maxTextureSize);

} // namespace kavira

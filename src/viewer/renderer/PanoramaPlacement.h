#pragma once

#include "viewer/renderer/GPanoCrop.h"

#include <QSize>

#include <optional>

namespace kavira {

// Where an image lies on the full sphere, as fractions of the full
// equirectangular panorama (left edge 0 at yaw −180°, top 0 straight up).
// A full-width image wraps round; a narrower one may cross the seam.
struct PanoramaPlacement {
    double left = 0.0;
    double top = 0.0;
    double width = 1.0;
    double height = 1.0;

    bool coversFullCircle() const { return width >= 1.0; }
    friend bool operator==(const PanoramaPlacement &, const PanoramaPlacement &) = default;
};

// A 2:1 image covers the sphere. A GPano crop places the image where it says.
// Any other image is centred in a panorama max(width, 2 × height) wide and
// half as high.
PanoramaPlacement placePanorama(QSize imageSize, const std::optional<GPanoCrop> &crop);

} // namespace kavira

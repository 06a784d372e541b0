/*
 * Turns an image's size, or its GPano crop, into the fractions of the full equirectangular
 * panorama that the image covers.
 */
#include "viewer/renderer/PanoramaPlacement.h"

#include <algorithm>

namespace kavira {

PanoramaPlacement placePanorama(QSize imageSize, const std::optional<GPanoCrop> &crop)
{
    if (crop) {
        return {double(crop->croppedLeft) / crop->fullWidth, double(crop->croppedTop) / crop->fullHeight,
                double(crop->croppedWidth) / crop->fullWidth, double(crop->croppedHeight) / crop->fullHeight};
    }
    const double width = imageSize.width();
    const double height = imageSize.height();
    // E.g. 6000×2000: full panorama 6000×3000, so left 0, top 500/3000 ≈ 0.167, width 1, height ≈
    // 0.667.
    const double fullWidth = std::max(width, 2.0 * height);
    const double fullHeight = fullWidth / 2.0;
    return {(fullWidth - width) / 2.0 / fullWidth, (fullHeight - height) / 2.0 / fullHeight,
            width / fullWidth, height / fullHeight};
}

} // namespace kavira

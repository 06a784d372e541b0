#pragma once

#include <QByteArrayView>

#include <optional>

namespace kavira {

// The part of a full panorama that an image holds, as the GPano XMP
// properties of a partial panorama state it (all in pixels of the full panorama).
struct GPanoCrop {
    int fullWidth = 0;
    int fullHeight = 0;
    int croppedWidth = 0;
    int croppedHeight = 0;
    int croppedLeft = 0;
    int croppedTop = 0;
};

// Reads the crop from the XMP packet of a JPEG (APP1) or PNG (iTXt) file.
// Nothing when the file carries no XMP, no GPano crop, or values that cannot
// describe a crop (zero sizes, a crop larger than the panorama).
std::optional<GPanoCrop> readGPanoCrop(QByteArrayView fileBytes);

} // namespace kavira

#pragma once

#include <QImageReader>

namespace kavira {

// The most memory, in megabytes, that one decoded picture of a package may
// take. The largest picture the viewer needs whole is a panorama that fits a
// texture: 11,000 × 5,500 pixels at 4 bytes each still decodes at full size
// (242 MB), a larger one at half size or less. Beyond the limit a
// decoder refuses the picture before allocating it, so that a small file
// declaring a huge image (100,000 × 100,000 pixels would be 40 GB) is an
// unreadable picture rather than an exhausted machine.
inline constexpr int kImageDecodingLimitMb = 256;

// Sets the limit for every image decoder of the process: panoramas and their
// preloads, floor plans, covers, and the pictures QML images load (hotspot
// images, the logo), which all decode through QImageReader. Qt 6.4 has no
// limit per reader, so this runs once at start, before any picture loads.
// Inline, so that the command-line tool's check of a package's panoramas
// holds them to the same limit without the panorama view.
inline void limitImageDecoding()
{
    QImageReader::setAllocationLimit(kImageDecodingLimitMb);
}

} // namespace kavira

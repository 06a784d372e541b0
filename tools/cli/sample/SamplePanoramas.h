#pragma once

#include "sample/SampleModel.h"

#include <QImage>
#include <QSize>

class QThreadPool;

namespace kavira::sample {

// Renders the equirectangular panorama seen from a position by casting one
// ray per pixel through the floor's rooms: walls coloured by the direction
// they face (north terracotta, east sage, south blue, west mustard) with the
// room's name and the direction in large letters, plank, tile or stone
// floors, windows onto a sky, doorways that show the next room, a stairwell
// behind the stairs opening, and a north arrow on the floor under the camera.
// Column W/2 is yaw 0, which looks along the position's orientation.
// Rows are rendered in parallel on `pool`, or on the calling thread when it is null.
QImage renderPanorama(const SampleModel &model, const Position &position, QSize size, QThreadPool *pool);

} // namespace kavira::sample

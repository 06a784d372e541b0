#pragma once

#include <QImage>
#include <QSize>

namespace kavira {

// A 2:1 panorama that shows where it is looking: a hue per yaw, a line every
// 10° of yaw and 30° of pitch, the yaw written large at the horizon every 45°
// ("0°" at the centre column) and a little grain so that it compresses like a
// photograph.
QImage makeTestPanorama(QSize size);

} // namespace kavira

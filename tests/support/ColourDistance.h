#pragma once

#include <QRgb>

#include <algorithm>
#include <cstdlib>

namespace kavira::test {

// The largest difference of one colour channel between two colours: how far
// a drawn pixel is from the colour it should have, whatever rounding,
// blending or compression moved it.
inline int channelDistance(QRgb a, QRgb b)
{
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
}

} // namespace kavira::test

#include "viewer/renderer/Angles.h"

#include <algorithm>
#include <cmath>

namespace kavira {

double normalizeRadians(double radians)
{
    const double wrapped = std::fmod(radians, 2.0 * kPi);
    const double positive = wrapped < 0.0 ? wrapped + 2.0 * kPi : wrapped;
    // fmod of a tiny negative value can round up to exactly 2π
    return positive >= 2.0 * kPi ? 0.0 : positive;
}

double clampPitch(double radians)
{
    return std::clamp(radians, -kPi / 2.0, kPi / 2.0);
}

double shorterArc(double from, double to)
{
    const double turn = normalizeRadians(to - from);
    return turn > kPi ? turn - 2.0 * kPi : turn;
}

double turnAlongShorterArc(double from, double to, double progress)
{
    return normalizeRadians(from + shorterArc(from, to) * progress);
}

} // namespace kavira

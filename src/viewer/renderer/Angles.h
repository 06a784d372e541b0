#pragma once

namespace kavira {

inline constexpr double kPi = 3.14159265358979323846;

constexpr double degreesToRadians(double degrees) { return degrees * kPi / 180.0; }
constexpr double radiansToDegrees(double radians) { return radians * 180.0 / kPi; }

// Wraps a yaw into [0, 2π).
double normalizeRadians(double radians);

// Keeps a pitch between straight down and straight up.
double clampPitch(double radians);

// The signed turn (in (-π, π]) that brings `from` to `to` the short way round,
// so 350° to 10° turns +20° through 0° rather than −340°.
double shorterArc(double from, double to);

// The yaw a progress in [0, 1] of the way from `from` to `to` along the shorter arc.
double turnAlongShorterArc(double from, double to, double progress);

} // namespace kavira

#pragma once

namespace kavira {

// An angle in degrees brought into [0, 360): the remainder of truncating
// division by 360, plus 360 when negative. 720 gives 0, -255 gives 105.
// A negative angle too small to survive the addition gives 0, never 360.
double normalizeDegrees(double degrees);

// The sum of two angles in degrees, normalised.
double addDegrees(double a, double b);

} // namespace kavira

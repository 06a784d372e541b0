#include "viewer/tour/Degrees.h"

#include <cmath>

namespace kavira {

double normalizeDegrees(double degrees)
{
    // Adding 0.0 turns -0 (from -360, say) into 0.
    double remainder = std::fmod(degrees, 360.0) + 0.0;
    if (remainder < 0) {
        remainder += 360.0;
        // -1e-20 + 360 rounds to 360, which is outside the range.
        if (remainder >= 360.0)
            remainder = 0.0;
    }
    return remainder;
}

double addDegrees(double a, double b)
{
    return normalizeDegrees(a + b);
}

} // namespace kavira

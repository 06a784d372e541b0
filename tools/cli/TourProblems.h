#pragma once

#include "viewer/tour/TourData.h"

#include <QStringList>

namespace kavira::cli {

// What a publisher wants to know about an assembled tour, one text each, in
// this order: visible positions that no arrow path from the start reaches,
// connections that give no arrow at a visible end because the other end is
// not visible, hotspots whose panorama does not exist, floors without a plan.
// Empty for a sound tour.
QStringList tourProblems(const TourData &data);

} // namespace kavira::cli

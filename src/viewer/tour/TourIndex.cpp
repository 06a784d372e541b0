/*
 * Fills the panorama map first, because a position's visibility test looks up its panorama there.
 * The contains checks keep the first entry of a repeated id.
 */
#include "viewer/tour/TourIndex.h"

namespace kavira::detail {

TourIndex::TourIndex(const TourData &data)
{
    panoramas.reserve(data.panoramas.size());
    for (const TourPanorama &panorama : data.panoramas) {
        if (!panoramas.contains(panorama.id))
            panoramas.insert(panorama.id, &panorama);
    }
    visiblePositions.reserve(data.positions.size());
    for (const TourPosition &position : data.positions) {
        if (position.isVisible && panoramas.contains(position.panoramaId) && !visiblePositions.contains(position.id))
            visiblePositions.insert(position.id, &position);
    }
}

} // namespace kavira::detail

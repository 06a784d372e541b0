/*
 * Derives a position's navigation arrows from the tour's connections, looking up each other end
 * through a TourIndex built for the call.
 */
#include "viewer/tour/NavigationArrow.h"

#include "viewer/tour/TourGeometry.h"
#include "viewer/tour/TourIndex.h"

namespace kavira {

QList<NavigationArrow> arrowsFor(const TourData &data, const TourPosition &position)
{
    const detail::TourIndex index(data);
    QList<NavigationArrow> arrows;
    for (const ConnectionEntry &connection : data.connections) {
        // A connection from a position to itself takes this branch only, so it gives at most one
        // arrow.
        if (connection.fromPositionId == position.id) {
            // A null pointer, for a hidden or unknown target, yields no arrow.
            if (const TourPosition *target = index.visiblePosition(connection.toPositionId))
                arrows.append({connection.id, target->id, target->name, connection.yaw, connection.pitch,
                               connection.label});
        } else if (connection.isBidirectional && connection.toPositionId == position.id) {
            // The way back is placed by the plan, never by the stored angles.
            if (const TourPosition *target = index.visiblePosition(connection.fromPositionId))
                arrows.append({connection.id, target->id, target->name, relativeBearing(position, *target),
                               reverseArrowPitch, connection.label});
        }
    }
    return arrows;
}

} // namespace kavira

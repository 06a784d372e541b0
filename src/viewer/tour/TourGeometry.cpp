/*
 * Filters a tour down to what the viewer shows, and derives bearings between positions on the
 * floor plan. Each list function walks the tour's lists in order. visiblePositions feeds both
 * startPosition and mapFloors, so all three agree on which positions count.
 */
#include "viewer/tour/TourGeometry.h"

#include "viewer/tour/Degrees.h"
#include "viewer/tour/TourIndex.h"

#include <QSet>

#include <cmath>
#include <numbers>

namespace kavira {

QList<TourPosition> visiblePositions(const TourData &data)
{
    // Built fresh on every call, so its pointers never outlive the tour they point into.
    const detail::TourIndex index(data);
    QList<TourPosition> visible;
    for (const TourPosition &position : data.positions) {
        if (position.isVisible && index.panorama(position.panoramaId))
            visible.append(position);
    }
    return visible;
}

std::optional<TourPosition> startPosition(const TourData &data)
{
    const QList<TourPosition> visible = visiblePositions(data);
    for (const TourPosition &position : visible) {
        if (position.isStartPosition)
            return position;
    }
    if (visible.isEmpty())
        return std::nullopt;
    return visible.first();
}

QList<TourFloor> mapFloors(const TourData &data)
{
    QSet<QString> floorsWithPositions;
    // A floor counts if any visible position sits on it; a floorId that no floor carries is simply
    // never matched below.
    for (const TourPosition &position : visiblePositions(data))
        floorsWithPositions.insert(position.floorId);
    QList<TourFloor> floors;
    for (const TourFloor &floor : data.floors) {
        if (floor.planUrl && floorsWithPositions.contains(floor.id))
            floors.append(floor);
    }
    return floors;
}

double planBearing(const TourPosition &from, const TourPosition &to)
{
    // Example: from (0.5, 0.5) to (0.8, 0.5) gives dx 0.3 and dy 0; atan2(0.3, -0) is pi/2, so the
    // bearing is 90, toward the plan's right edge.
    const double dx = to.x - from.x;
    const double dy = to.y - from.y;
    // -dy, not from.y - to.y: for coincident points atan2(+0, -0) is pi, so
    // they give 180 and not 0.
    return normalizeDegrees(std::atan2(dx, -dy) * 180.0 / std::numbers::pi);
}

double relativeBearing(const TourPosition &from, const TourPosition &to)
{
    // Example: a plan bearing of 90 from a position oriented at 120 gives -30, which normalises to
    // 330.
    return normalizeDegrees(planBearing(from, to) - from.orientationDegrees);
}

QList<TourHotspot> visibleHotspots(const TourData &data, const QString &panoramaId)
{
    QList<TourHotspot> hotspots;
    for (const TourHotspot &hotspot : data.hotspots) {
        if (hotspot.isVisible && hotspot.panoramaId == panoramaId)
            hotspots.append(hotspot);
    }
    return hotspots;
}

} // namespace kavira

#pragma once

#include "viewer/tour/TourData.h"

#include <QList>
#include <QString>

#include <optional>

namespace kavira {

// An arrow in a position's panorama that leads to another visible position.
// Computed, never stored.
struct NavigationArrow {
    QString connectionId;
    QString targetPositionId;
    QString targetName;
    double yaw = 0;   // degrees
    double pitch = 0; // degrees
    std::optional<QString> label; // null or empty: the viewer shows targetName

    bool operator==(const NavigationArrow &) const = default;
};

// The arrows of a position, in the order of the tour's connections: one per
// connection that starts there, standing where the connection says; and one
// per two-way connection that ends there, placed by the floor plan (the
// relative bearing, at reverseArrowPitch) and carrying the same label. A
// connection whose other end is not a visible position gives no arrow.
QList<NavigationArrow> arrowsFor(const TourData &data, const TourPosition &position);

} // namespace kavira

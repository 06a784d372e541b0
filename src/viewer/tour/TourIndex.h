#pragma once

#include "viewer/tour/TourData.h"

#include <QHash>
#include <QString>

namespace kavira::detail {

// Hash maps over one tour for lookups by id, valid while the tour is neither
// changed nor destroyed. Identifiers need not be unique: the first entry of an
// id in tour order is the one found, as a walk through the list would find it.
struct TourIndex {
    explicit TourIndex(const TourData &data);

    const TourPanorama *panorama(const QString &id) const { return panoramas.value(id); }
    const TourPosition *visiblePosition(const QString &id) const { return visiblePositions.value(id); }

    QHash<QString, const TourPanorama *> panoramas;
    QHash<QString, const TourPosition *> visiblePositions;
};

} // namespace kavira::detail

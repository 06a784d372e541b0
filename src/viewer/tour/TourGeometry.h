#pragma once

#include "viewer/tour/TourData.h"

#include <QList>
#include <QString>

#include <optional>

namespace kavira {

// Pure functions of a tour, which never fail on dangling references: a
// position whose panorama is missing is invisible, a hotspot whose panorama
// is missing is never shown. Lookups by id go through hash maps, built per call.

// The positions that exist for the viewer, in tour order: isVisible set and a
// panoramaId that names one of the tour's panoramas.
QList<TourPosition> visiblePositions(const TourData &data);

// The first visible position marked as start, else the first visible position,
// else none (the viewer's no-positions screen).
std::optional<TourPosition> startPosition(const TourData &data);

// The floors, in order, that have a plan and at least one visible position.
QList<TourFloor> mapFloors(const TourData &data);

// The plan bearing from one position to another, clockwise from the top of
// the plan, in [0, 360). Computed on the normalised coordinates as they are:
// the plan's aspect ratio does not enter. Coincident points give 180.
double planBearing(const TourPosition &from, const TourPosition &to);

// The yaw at which `to` lies in the panorama of `from`: the plan bearing less
// from's orientation, in [0, 360).
double relativeBearing(const TourPosition &from, const TourPosition &to);

// The pitch of an arrow that leads back along a two-way connection: a little
// below the horizon.
inline constexpr double reverseArrowPitch = -12;

// The visible hotspots standing in that panorama, in order. Hotspots belong
// to panoramas: positions that share one show the same hotspots.
QList<TourHotspot> visibleHotspots(const TourData &data, const QString &panoramaId);

} // namespace kavira

#pragma once

#include "viewer/tour/NavigationArrow.h"
#include "viewer/tour/TourData.h"
#include "viewer/renderer/PanoramaMarker.h"

#include <QList>

namespace kavira {

// What the viewer hands the panorama view for one arrow: the bubble with the
// up arrow at the arrow's yaw and pitch, labelled with the connection's label
// or, when it has none, the target's name. Its id is
// "arrow:{connectionId}:{targetPositionId}", its data ("arrow", target id).
PanoramaMarker arrowMarker(const NavigationArrow &arrow);

// The same for a hotspot: its own icon, else its type's glyph, and its title.
// Its id is "hotspot:{id}", its data ("hotspot", hotspot id).
PanoramaMarker hotspotMarker(const TourHotspot &hotspot);

// No panorama shows more markers than this. Each marker is a small scene of
// its own, and a package with thousands of hotspots on one panorama would
// hold the window still for seconds while they are made; a real tour has a
// handful per room.
inline constexpr qsizetype kMaxMarkersPerPanorama = 100;

// The markers of a visible position: its arrows in order, then the visible
// hotspots of its panorama in order, the first kMaxMarkersPerPanorama of
// them all.
QList<PanoramaMarker> markersOf(const TourData &data, const TourPosition &position);

} // namespace kavira

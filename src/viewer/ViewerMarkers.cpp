/*
 * Turns a position's navigation arrows and visible hotspots into the markers the panorama view
 * draws, each with an id and a data pair naming its kind and target, capped at
 * kMaxMarkersPerPanorama per panorama.
 */
#include "viewer/ViewerMarkers.h"

#include "viewer/tour/TourGeometry.h"
#include "viewer/renderer/MarkerGlyphs.h"

namespace kavira {

PanoramaMarker arrowMarker(const NavigationArrow &arrow)
{
    // A label that is present but empty counts as none, so the arrow falls back to the target's
    // name.
    const QString label = arrow.label.value_or(QString()).isEmpty() ? arrow.targetName : *arrow.label;
    return {QStringLiteral("arrow:%1:%2").arg(arrow.connectionId, arrow.targetPositionId),
            arrow.yaw,
            arrow.pitch,
            {MarkerContent::Style::Arrow, kArrowGlyph, label},
            MarkerData{QStringLiteral("arrow"), arrow.targetPositionId}};
}

PanoramaMarker hotspotMarker(const TourHotspot &hotspot)
{
    return {QStringLiteral("hotspot:") + hotspot.id,
            hotspot.yaw,
            hotspot.pitch,
            {MarkerContent::Style::Hotspot, hotspotGlyph(hotspot.icon.value_or(QString()), hotspotTypeName(hotspot.type)),
             hotspot.title},
            MarkerData{QStringLiteral("hotspot"), hotspot.id}};
}

QList<PanoramaMarker> markersOf(const TourData &data, const TourPosition &position)
{
    QList<PanoramaMarker> markers;
    for (const NavigationArrow &arrow : arrowsFor(data, position)) {
        // The cap is checked before each append, so the list stops at exactly the cap; arrows come
        // first and are dropped only when they alone exceed it.
        if (markers.size() == kMaxMarkersPerPanorama)
            return markers;
        markers.append(arrowMarker(arrow));
    }
    for (const TourHotspot &hotspot : visibleHotspots(data, position.panoramaId)) {
        if (markers.size() == kMaxMarkersPerPanorama)
            return markers;
        markers.append(hotspotMarker(hotspot));
    }
    return markers;
}

} // namespace kavira

/*
 * Picks which neighbouring panoramas to preload and remembers every locator handed out, so none is
 * returned twice.
 */
#include "viewer/tour/RequestedLocators.h"

#include "viewer/tour/NavigationArrow.h"
#include "viewer/tour/TourIndex.h"

namespace kavira {

QStringList RequestedLocators::preloadNeighbours(const TourData &data, const TourPosition &position)
{
    constexpr qsizetype kAhead = 3;
    const detail::TourIndex index(data);
    QStringList toLoad;
    const QList<NavigationArrow> arrows = arrowsFor(data, position);
    // At most the first three arrows are looked at. Skipped ones never let a later arrow in.
    for (const NavigationArrow &arrow : arrows.first(std::min(kAhead, arrows.size()))) {
        // arrowsFor leads only to visible positions, whose panoramas exist.
        const TourPosition *target = index.visiblePosition(arrow.targetPositionId);
        const TourPanorama *panorama = target ? index.panorama(target->panoramaId) : nullptr;
        // Two arrows to the same panorama give one load, because the first records the locator.
        if (!panorama || m_locators.contains(panorama->url))
            continue;
        m_locators.insert(panorama->url);
        toLoad.append(panorama->url);
    }
    return toLoad;
}

} // namespace kavira

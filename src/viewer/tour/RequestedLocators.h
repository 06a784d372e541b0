#pragma once

#include "viewer/tour/TourData.h"

#include <QSet>
#include <QString>
#include <QStringList>

namespace kavira {

// What one viewer has asked to load ahead. A viewer holds one for as long as
// it is open, empty when it opens, so each panorama is loaded ahead at most
// once per opening of a tour.
class RequestedLocators {
public:
    // The panorama locators to load ahead on entering `position`, in arrow
    // order: those of the targets of its first three arrows that this viewer
    // has not requested before, now recorded as requested. A target already
    // requested is skipped and does not let a fourth arrow in, so entering a
    // position starts at most three loads.
    QStringList preloadNeighbours(const TourData &data, const TourPosition &position);

    bool contains(const QString &locator) const { return m_locators.contains(locator); }

private:
    QSet<QString> m_locators;
};

} // namespace kavira

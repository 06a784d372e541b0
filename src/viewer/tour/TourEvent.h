#pragma once

#include <QString>

#include <optional>

namespace kavira {

// What the tour viewer reports of a visitor's doing; the library stores each
// as a ViewEvent of the same type.
struct TourEvent {
    QString type;                      // "position-enter", "hotspot-open" or "cta-click"
    std::optional<QString> positionId; // with "position-enter"
    std::optional<QString> hotspotId;  // with "hotspot-open"
    // with "cta-click": the `action` of the metadata, one of "whatsapp",
    // "phone", "email", "visit"
    std::optional<QString> action;

    friend bool operator==(const TourEvent &, const TourEvent &) = default;
};

} // namespace kavira

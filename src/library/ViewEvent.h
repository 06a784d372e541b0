#pragma once

#include <QString>

#include <optional>

namespace kavira {

// A view event as the viewer reports it; the store adds the id and the time.
struct NewViewEvent {
    QString projectId;
    QString sessionId;
    QString eventType;
    std::optional<QString> positionId;
    std::optional<QString> hotspotId;
    std::optional<QString> metadata; // JSON text of an object
};

// One stored view event.
struct ViewEvent {
    QString id;
    QString projectId;
    QString sessionId;
    QString eventType;
    std::optional<QString> positionId;
    std::optional<QString> hotspotId;
    std::optional<QString> metadata;
    QString occurredAt;
    std::optional<QString> syncedAt;

    friend bool operator==(const ViewEvent &, const ViewEvent &) = default;
};

} // namespace kavira

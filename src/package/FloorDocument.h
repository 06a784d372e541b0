#pragma once

#include "package/Json.h"

#include <QList>
#include <QString>

#include <optional>

namespace kavira {

// One floor document. See ProjectDocument.h for how fields are held.

struct PositionEntry {
    QString id;
    QString panoramaId;
    QString name;
    double xNormalized = 0;        // [0, 1], from the plan's left edge
    double yNormalized = 0;        // [0, 1], from the plan's top edge
    double orientationDegrees = 0; // [0, 360): the plan bearing of the panorama's yaw 0
    bool isVisible = true;
    bool isStartPosition = false;
    qint64 sortOrder = 0;

    bool operator==(const PositionEntry &) const = default;
};

struct FloorDocument {
    QString id;
    QString name;
    qint64 floorNumber = 0;
    qint64 sortOrder = 0;
    std::optional<QString> planFile; // null: the floor is not offered on the mini-map
    std::optional<double> width;     // > 0 or null
    std::optional<double> height;    // > 0 or null
    QList<PositionEntry> positions;

    bool operator==(const FloorDocument &) const = default;
};

// As parseProjectDocument, for a floor document.
std::optional<FloorDocument> parseFloorDocument(const Json &value);

} // namespace kavira

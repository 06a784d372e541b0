#pragma once

// The sample property as geometry: floors of box-shaped rooms in metres
// (x to the east, y to the south, as on the plan image), doorways between
// rooms, windows, and the camera positions. The documents, the panoramas and
// the plans are all derived from this one description, so arrows, doorways,
// plan markers and wall labels agree.

#include <QColor>
#include <QList>
#include <QString>

#include <array>

namespace kavira::sample {

enum Side { North = 0, East = 1, South = 2, West = 3 };

enum class FloorStyle { Planks, Tiles, Stone };

// An opening in a wall, between `from` and `to` along it (x for north and
// south walls, y for east and west walls). Leads into room `neighbour` of the
// same floor, or to a stairwell when neighbour is -1.
struct Doorway {
    double from = 0;
    double to = 0;
    int neighbour = -1;
    QString stairsLabel; // shown through a stairwell opening
};

struct Window {
    double from = 0;
    double to = 0;
};

struct Room {
    QString name;
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    FloorStyle floor = FloorStyle::Tiles;
    QColor floorColor;
    std::array<QList<Doorway>, 4> doorways;
    std::array<QList<Window>, 4> windows;
};

struct Position {
    QString id;
    QString name;
    QString panoramaId;
    int floor = 0;
    int room = 0;
    double x = 0;
    double y = 0;
    double orientation = 0; // plan bearing of the panorama's yaw 0
    bool isStart = false;
};

struct FloorPlan {
    QString id;
    QString name;
    QString file;     // the floor document
    QString planFile; // the plan image
    int floorNumber = 0;
    QList<Room> rooms;
};

struct SampleModel {
    QList<FloorPlan> floors;
    QList<Position> positions;
    // The extent of every plan, in metres: plans share one frame so floors line up.
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
};

inline constexpr double kRoomHeight = 2.7;
inline constexpr double kCameraHeight = 1.55;
inline constexpr double kDoorHeight = 2.05;
inline constexpr double kWindowBottom = 0.9;
inline constexpr double kWindowTop = 2.0;

// The one sample property.
SampleModel sampleModel();

// Plan bearing (degrees clockwise from north, [0, 360)) from one point to another.
double bearing(double fromX, double fromY, double toX, double toY);

// A bearing turned into a yaw of a panorama with that orientation, in (-180, 180].
double yawFor(double bearingDegrees, double orientation);

} // namespace kavira::sample

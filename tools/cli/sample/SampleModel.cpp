/*
 * Builds the one sample property in code and provides the two angle helpers that convert plan
 * positions into panorama yaws. sampleModel sets up two floors with identical footprints of three
 * rooms each and lists six camera positions. It then derives every room-to-room doorway from a
 * pair of positions with connectRooms, so each doorway sits where the straight line between the
 * two cameras crosses their shared wall. The positions must be filled in before connectRooms runs,
 * because it reads their coordinates and room indices. The floors are copied into the model only
 * after all doorways and windows have been added to them.
 */
#include "sample/SampleModel.h"

#include <cmath>
#include <numbers>

namespace kavira::sample {

// Passing the east difference as atan2's first argument and the north difference as its second
// gives an angle measured clockwise from north. For example, from (0, 0) to (-1, 0), due west,
// atan2(-1, 0) is -90°, which the fold below turns into 270.
double bearing(double fromX, double fromY, double toX, double toY)
{
    // x east, y south: north is -y.
    double degrees = std::atan2(toX - fromX, -(toY - fromY)) * 180.0 / std::numbers::pi;
    if (degrees < 0)
        degrees += 360;
    return degrees;
}

// fmod keeps the sign of its first argument, so the result lies in (-360, 360) and the two folds
// bring it into (-180, 180]. For example, bearing 10 with orientation 270 gives fmod(-260) = -260,
// and adding 360 gives 100.
double yawFor(double bearingDegrees, double orientation)
{
    double yaw = std::fmod(bearingDegrees - orientation, 360.0);
    if (yaw > 180)
        yaw -= 360;
    if (yaw <= -180)
        yaw += 360;
    return yaw;
}

namespace {

// A doorway of 1 m centred where the line between two positions crosses the
// shared wall, added to both rooms, so each arrow points through its door.
void connectRooms(FloorPlan &floor, const Position &a, const Position &b)
{
    Room &roomA = floor.rooms[a.room];
    Room &roomB = floor.rooms[b.room];
    constexpr double kHalfWidth = 0.5;
    // Adjacency is tested by exact equality of wall coordinates, which holds because rooms are
    // given in whole metres. Any pair that is not north/south neighbours is treated as east/west
    // neighbours.
    if (roomA.y0 == roomB.y1 || roomA.y1 == roomB.y0) { // north/south neighbours
        const double wallY = roomA.y0 == roomB.y1 ? roomA.y0 : roomA.y1;
        // Interpolates along the line between the positions to the wall's y. For the hall (6, 6.5)
        // and the living room (3.5, 2.5) with the wall at y = 5: 6 + (-2.5)(-1.5)/(-4) = 5.0625,
        // so the doorway spans 4.5625 to 5.5625.
        const double x = a.x + (b.x - a.x) * (wallY - a.y) / (b.y - a.y);
        // If the wall is a room's y0, it is that room's north side; otherwise it is the south
        // side. The same doorway is stored in both rooms, each pointing at the other.
        roomA.doorways[roomA.y0 == wallY ? North : South].append({x - kHalfWidth, x + kHalfWidth, b.room, {}});
        roomB.doorways[roomB.y0 == wallY ? North : South].append({x - kHalfWidth, x + kHalfWidth, a.room, {}});
    } else { // east/west neighbours
        const double wallX = roomA.x0 == roomB.x1 ? roomA.x0 : roomA.x1;
        // For the living room and the kitchen, both positions have y = 2.5, so the doorway spans y
        // 2 to 3 on the living room's east wall and the kitchen's west wall.
        const double y = a.y + (b.y - a.y) * (wallX - a.x) / (b.x - a.x);
        roomA.doorways[roomA.x0 == wallX ? West : East].append({y - kHalfWidth, y + kHalfWidth, b.room, {}});
        roomB.doorways[roomB.x0 == wallX ? West : East].append({y - kHalfWidth, y + kHalfWidth, a.room, {}});
    }
}

// Returns a room with no doorways or windows; those are appended to the floor's copy afterwards.
Room room(const char *name, double x0, double y0, double x1, double y1, FloorStyle style, QColor floorColor)
{
    Room r;
    r.name = QString::fromUtf8(name);
    r.x0 = x0;
    r.y0 = y0;
    r.x1 = x1;
    r.y1 = y1;
    r.floor = style;
    r.floorColor = floorColor;
    return r;
}

} // namespace

SampleModel sampleModel()
{
    SampleModel model;
    // The rooms span 0–12 by 0–8, so this extent leaves half a metre of space around the outer
    // walls on every plan.
    model.minX = -0.5;
    model.minY = -0.5;
    model.maxX = 12.5;
    model.maxY = 8.5;

    // Ground floor: living room and kitchen to the north, the entrance hall
    // between them to the south, the stairs east of the hall.
    FloorPlan ground;
    ground.id = QStringLiteral("floor-ground");
    ground.name = QStringLiteral("Ground floor");
    ground.file = QStringLiteral("floors/ground.json");
    ground.planFile = QStringLiteral("plans/ground.png");
    ground.floorNumber = 0;
    ground.rooms = {
        room("Living room", 0, 0, 7, 5, FloorStyle::Planks, QColor(176, 124, 78)),
        room("Kitchen", 7, 0, 12, 5, FloorStyle::Tiles, QColor(226, 222, 212)),
        room("Entrance hall", 4, 5, 9, 8, FloorStyle::Stone, QColor(150, 150, 146)),
    };
    FloorPlan upper;
    upper.id = QStringLiteral("floor-upper");
    upper.name = QStringLiteral("Upper floor");
    upper.file = QStringLiteral("floors/upper.json");
    upper.planFile = QStringLiteral("plans/upper.png");
    upper.floorNumber = 1;
    upper.rooms = {
        room("Main bedroom", 0, 0, 7, 5, FloorStyle::Planks, QColor(196, 150, 104)),
        room("Bathroom", 7, 0, 12, 5, FloorStyle::Tiles, QColor(200, 216, 222)),
        room("Landing", 4, 5, 9, 8, FloorStyle::Planks, QColor(160, 112, 70)),
    };

    // Fields in order: id, name, panoramaId, floor, room index within that floor's rooms, x, y,
    // orientation, isStart. Only the hall is marked as the start.
    model.positions = {
        {QStringLiteral("pos-hall"), QStringLiteral("Entrance hall"), QStringLiteral("pano-hall"), 0, 2, 6.0, 6.5, 0, true},
        {QStringLiteral("pos-living"), QStringLiteral("Living room"), QStringLiteral("pano-living"), 0, 0, 3.5, 2.5, 90, false},
        {QStringLiteral("pos-kitchen"), QStringLiteral("Kitchen"), QStringLiteral("pano-kitchen"), 0, 1, 10.5, 2.5, 270, false},
        {QStringLiteral("pos-landing"), QStringLiteral("Landing"), QStringLiteral("pano-landing"), 1, 2, 6.5, 6.5, 0, false},
        {QStringLiteral("pos-bedroom"), QStringLiteral("Main bedroom"), QStringLiteral("pano-bedroom"), 1, 0, 3.5, 2.5, 180, false},
        {QStringLiteral("pos-bathroom"), QStringLiteral("Bathroom"), QStringLiteral("pano-bathroom"), 1, 1, 9.5, 2.5, 0, false},
    };
    // These are positional indices, so reordering the positions changes which rooms get doorways.
    // Upstairs only the landing connects to the bedroom and to the bathroom.
    const auto &p = model.positions;
    connectRooms(ground, p[0], p[1]);
    connectRooms(ground, p[0], p[2]);
    connectRooms(ground, p[1], p[2]);
    connectRooms(upper, p[3], p[4]);
    connectRooms(upper, p[3], p[5]);

    // The stairs: an opening in the east wall of the hall and of the landing.
    ground.rooms[2].doorways[East].append({6.0, 7.0, -1, QStringLiteral("STAIRS UP")});
    upper.rooms[2].doorways[East].append({6.0, 7.0, -1, QStringLiteral("STAIRS DOWN")});

    // Windows on outside walls.
    ground.rooms[0].windows[North] = {{1.5, 3.0}, {4.0, 5.5}};
    ground.rooms[0].windows[West] = {{1.8, 3.2}};
    ground.rooms[1].windows[North] = {{8.8, 10.2}};
    ground.rooms[1].windows[East] = {{1.5, 3.5}};
    ground.rooms[2].windows[South] = {{5.0, 5.6}, {7.4, 8.0}};
    upper.rooms[0].windows[North] = {{2.5, 4.5}};
    upper.rooms[0].windows[West] = {{1.5, 3.5}};
    upper.rooms[1].windows[East] = {{2.0, 3.0}};
    upper.rooms[2].windows[South] = {{6.0, 7.0}};

    model.floors = {ground, upper};
    return model;
}

} // namespace kavira::sample

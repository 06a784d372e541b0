/*
 * Renders an equirectangular panorama by casting one ray per pixel through axis-aligned box rooms.
 * renderPanorama precomputes the sine and cosine of each column's plan bearing and each room's
 * upper-case name. Each row's rays then go to Renderer::trace, which steps from room to room
 * through doorways and passes the hit point to wall, floorColour, ceiling, stairwell or sky for a
 * colour. The Renderer is not modified once rows start, and each row writes only its own scan
 * line. Colours are computed as floats on a 0–255 scale and clamped and rounded only when packed.
 */
#include "sample/SamplePanoramas.h"

#include "sample/BlockFont.h"

#include <QtConcurrent/QtConcurrentMap>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <numeric>
#include <vector>

namespace kavira::sample {

namespace {

// Channels are unclamped floats on a 0–255 scale, so products and sums may leave that range until
// pack clamps them.
struct Rgb {
    float r, g, b;
    Rgb operator*(float f) const { return {r * f, g * f, b * f}; }
    Rgb operator+(const Rgb &o) const { return {r + o.r, g + o.g, b + o.b}; }
};

Rgb rgb(int r, int g, int b) { return {float(r), float(g), float(b)}; }
Rgb rgb(const QColor &c) { return {float(c.red()), float(c.green()), float(c.blue())}; }
// t = 0 yields a and t = 1 yields b.
Rgb mix(const Rgb &a, const Rgb &b, float t) { return a * (1 - t) + b * t; }

QRgb pack(const Rgb &c)
{
    // Adding 0.5 after clamping rounds to the nearest integer.
    auto clamp = [](float v) { return int(std::clamp(v, 0.0f, 255.0f) + 0.5f); };
    return qRgb(clamp(c.r), clamp(c.g), clamp(c.b));
}

// Small deterministic hash in [0, 1).
float hash(int a, int b = 0)
{
    // Mixes the two integers with multiplies and xor-shifts. Keeping the low 24 bits and dividing
    // by 2^24 makes each step exactly representable in a float. The same arguments always give the
    // same value, so textures are identical on every render.
    quint32 h = quint32(a) * 0x9E3779B1u ^ (quint32(b) + 0x7F4A7C15u) * 0x85EBCA77u;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    return float(h & 0xFFFFFF) / float(0x1000000);
}

// Indexed by Side, so this order must match North, East, South, West.
const Rgb kWallColours[4] = {rgb(196, 104, 84), rgb(110, 164, 116), rgb(92, 132, 192), rgb(218, 180, 82)};
const QString kDirections[4] = {QStringLiteral("NORTH"), QStringLiteral("EAST"), QStringLiteral("SOUTH"), QStringLiteral("WEST")};
const Rgb kTrim = rgb(244, 242, 236);
const Rgb kInk = rgb(34, 34, 40);

constexpr double kDirectionDot = 0.058;   // metres per font dot
constexpr double kNameDot = 0.024;
constexpr double kDirectionTop = 2.47;    // z of the top of the direction line
constexpr double kNameTop = 2.67;
constexpr double kFrame = 0.06;
// A ray that passes through more rooms than this via doorways ends in the dark grey fallback at
// the end of trace.
constexpr int kMaxRooms = 4;              // rooms a ray may pass through

// Whether a line of block text, centred at `centre` along the wall with its
// top at `top`, has a dot at (u, z).
bool textDot(const QString &text, double u, double z, double centre, double top, double dot)
{
    // The text is centred on `centre`, so its left edge lies half its width in metres to the left.
    // floor() keeps points left of or above the text negative, so they are rejected rather than
    // landing in column or row 0.
    const double left = centre - BlockFont::width(text) * dot / 2;
    const int column = int(std::floor((u - left) / dot));
    // Rows count downward from the top of the text because z grows upward.
    const int row = int(std::floor((top - z) / dot));
    if (column < 0 || row < 0 || row >= BlockFont::kGlyphHeight)
        return false;
    // Each glyph occupies kAdvance columns including its spacing. column / kAdvance selects the
    // character, and the remainder selects the column within it.
    const int index = column / BlockFont::kAdvance;
    if (index >= text.size())
        return false;
    return BlockFont::dot(text[index], column % BlockFont::kAdvance, row);
}

Rgb sky(double dz, double horizontal)
{
    // A downward ray seen through a window shows green ground. The stripes vary with the
    // horizontal angle of the ray.
    if (dz < 0) { // the garden below the horizon
        const float stripe = 0.9f + 0.1f * float(std::sin(horizontal * 40));
        return rgb(104, 146, 78) * stripe;
    }
    // dz is the sine of the pitch, so the gradient reaches full blue at dz = 0.4 and stays there
    // above it.
    const float t = float(std::min(1.0, dz * 2.5));
    return mix(rgb(214, 230, 242), rgb(112, 168, 226), t);
}

// Holds references, so the model, the floor and the position must outlive every trace call.
// upperNames runs parallel to floor.rooms.
struct Renderer {
    const SampleModel &model;
    const FloorPlan &floor;
    const Position &camera;
    QStringList upperNames; // per room, made once: not per pixel

    // Wall position along its length, measured to the viewer's right.
    static double viewerRight(const Room &room, Side side, double along)
    {
        // Converts a plan coordinate along the wall into a distance from the wall's left end, as
        // seen by someone inside the room facing it, so the text reads left to right. Facing
        // north, right is east (along - x0); facing south, right is west (x1 - along).
        switch (side) {
        case North: return along - room.x0;
        case East: return along - room.y0;
        case South: return room.x1 - along;
        case West: return room.y1 - along;
        }
        return 0;
    }

    Rgb wall(const Room &room, Side side, double along, double z, double distance) const
    {
        const double start = (side == North || side == South) ? room.x0 : room.y0;
        const double end = (side == North || side == South) ? room.x1 : room.y1;
        const double length = end - start;
        const double u = viewerRight(room, side, along);

        // A baseboard strip below 0.09 m.
        if (z < 0.09)
            return kTrim * 0.92f;
        Rgb colour = kWallColours[side];
        // The plaque with the room's name and the direction.
        const QString &name = upperNames[int(&room - floor.rooms.data())];
        // The plaque is as wide as the wider of the two text lines, plus a 0.12 m margin on each
        // side.
        const double plaqueHalf = std::max(BlockFont::width(kDirections[side]) * kDirectionDot,
                                           BlockFont::width(name) * kNameDot) / 2 + 0.12;
        // The plaque's vertical band runs from 7 direction dots plus 0.06 m below kDirectionTop up
        // to 0.02 m above kNameTop, centred on the wall's length.
        if (z > kDirectionTop - 7 * kDirectionDot - 0.06 && z < kNameTop + 0.02 && std::abs(u - length / 2) < plaqueHalf) {
            colour = mix(colour, kTrim, 0.72f);
            if (textDot(kDirections[side], u, z, length / 2, kDirectionTop, kDirectionDot)
                || textDot(name, u, z, length / 2, kNameTop, kNameDot))
                colour = kInk;
        }
        // Soft shadow into the corners, at the floor and under the ceiling.
        const double edge = std::min({z, kRoomHeight - z, along - start, end - along});
        float light = 1.0f - 0.32f * float(std::exp(-edge / 0.22));
        light *= 0.9f + 0.1f * float(z / kRoomHeight);
        // The ray direction is a unit vector, so travelled is in metres. The darkening grows by
        // 2.5% per metre and caps at 25% from 10 m onward.
        light *= float(1.0 - std::min(0.25, distance * 0.025));
        return colour * light;
    }

    Rgb floorColour(const Room &room, double x, double y) const
    {
        const Rgb base = rgb(room.floorColor);
        Rgb colour = base;
        switch (room.floor) {
        case FloorStyle::Planks: {
            const double width = 0.19;
            // Planks are 0.19 m wide along y and 1.3 m long along x. Each row is shifted by its
            // own hash so the end joints stagger, and each plank's brightness lies in 0.82–1.12.
            const int row = int(std::floor(y / width));
            const double shifted = x + hash(row) * 1.3;
            const int plank = int(std::floor(shifted / 1.3));
            colour = base * (0.82f + 0.3f * hash(row, plank));
            const double fy = y / width - row;
            const double fx = shifted / 1.3 - plank;
            // Dark seams cover the first 5% of each row's width and the first 0.8% of each plank's
            // length.
            if (fy < 0.05 || fx < 0.008)
                colour = colour * 0.62f;
            break;
        }
        case FloorStyle::Tiles: {
            const double size = 0.6;
            const int tx = int(std::floor(x / size));
            const int ty = int(std::floor(y / size));
            // A 0.6 m checkerboard, with grout covering the first 2% of each tile in both
            // directions.
            colour = ((tx + ty) & 1) ? base * 0.9f : base;
            const double fx = x / size - tx;
            const double fy = y / size - ty;
            if (fx < 0.02 || fy < 0.02)
                colour = rgb(150, 150, 146);
            break;
        }
        case FloorStyle::Stone: {
            const double size = 0.45;
            const int tx = int(std::floor(x / size));
            const int ty = int(std::floor(y / size));
            // Each 0.45 m stone gets its own brightness in 0.8–1.15, with dark joints covering the
            // first 3% of each stone.
            colour = base * (0.8f + 0.35f * hash(tx + 97, ty));
            if (x / size - tx < 0.03 || y / size - ty < 0.03)
                colour = rgb(88, 86, 82);
            break;
        }
        }
        // The north arrow on the floor below the camera.
        const double rx = x - camera.x;
        const double ry = y - camera.y;
        const double r = std::hypot(rx, ry);
        // A disc of radius 0.46 m around the camera's foot, with a ring between 0.39 and 0.44 m.
        if (r < 0.46) {
            const bool ring = r > 0.39 && r < 0.44;
            // Triangle pointing north (-y): tip (0, -0.34), base corners (±0.13, 0.12).
            const double t = (ry + 0.34) / 0.46; // 0 at the tip, 1 at the base
            const bool arrow = t >= 0 && t <= 1 && std::abs(rx) <= 0.13 * t;
            if (ring || arrow)
                colour = mix(colour, rgb(250, 250, 246), 0.88f);
            // A thin red stripe runs down the centre of the arrow, but only in its front part (ry
            // < -0.05).
            if (arrow && ry < -0.05 && std::abs(rx) < 0.02 * t + 0.002)
                colour = rgb(196, 60, 48);
        }
        // Darkens the floor near the walls as the wall shading does, and the next factor brightens
        // it by up to 18% toward the room's centre.
        const double edge = std::min({x - room.x0, room.x1 - x, y - room.y0, room.y1 - y});
        float light = 1.0f - 0.35f * float(std::exp(-edge / 0.25));
        const double cx = (room.x0 + room.x1) / 2 - x;
        const double cy = (room.y0 + room.y1) / 2 - y;
        light *= 0.86f + 0.18f * float(std::exp(-(cx * cx + cy * cy) / 10));
        return colour * light;
    }

    Rgb ceiling(const Room &room, double x, double y) const
    {
        const double cx = (room.x0 + room.x1) / 2 - x;
        const double cy = (room.y0 + room.y1) / 2 - y;
        const double r = std::hypot(cx, cy);
        // A lamp disc of 0.2 m radius at the centre of the ceiling.
        if (r < 0.2)
            return rgb(255, 248, 220);
        const double edge = std::min({x - room.x0, room.x1 - x, y - room.y0, room.y1 - y});
        float light = 1.0f - 0.28f * float(std::exp(-edge / 0.3));
        light *= 0.9f + 0.12f * float(std::exp(-r * r / 2));
        return rgb(236, 234, 228) * light;
    }

    Rgb stairwell(const Doorway &door, double along, double z) const
    {
        const double centre = (door.from + door.to) / 2;
        // The label is positioned relative to door.from and centred in the opening, with its top
        // at 1.72 m and 0.013 m dots.
        if (textDot(door.stairsLabel, along - door.from, z, centre - door.from, 1.72, 0.013))
            return rgb(250, 246, 236);
        const double step = 0.18;
        // f is the position within each 0.18 m step. The lowest 12% of every step is a lighter
        // tread edge, and the rest darkens toward the floor.
        const double f = z / step - std::floor(z / step);
        Rgb colour = rgb(112, 84, 60) * float(0.55 + 0.45 * (z / kDoorHeight));
        if (f < 0.12)
            colour = rgb(196, 162, 120);
        return colour;
    }

    QRgb trace(double dx, double dy, double dz) const
    {
        // Starts at eye height in the camera's own room.
        double px = camera.x, py = camera.y, pz = kCameraHeight;
        int roomIndex = camera.room;
        double travelled = 0;
        for (int hop = 0; hop < kMaxRooms; ++hop) {
            const Room &room = floor.rooms[roomIndex];
            const double inf = 1e30;
            // For each axis, the distance along the ray to the face it is moving toward.
            // Components within 1e-12 of zero never hit. The start point lies inside the room, so
            // t is never negative.
            const double tx = dx > 1e-12 ? (room.x1 - px) / dx : dx < -1e-12 ? (room.x0 - px) / dx : inf;
            const double ty = dy > 1e-12 ? (room.y1 - py) / dy : dy < -1e-12 ? (room.y0 - py) / dy : inf;
            const double tz = dz > 1e-12 ? (kRoomHeight - pz) / dz : dz < -1e-12 ? -pz / dz : inf;
            const double t = std::min({tx, ty, tz});
            const double hx = px + dx * t, hy = py + dy * t, hz = pz + dz * t;
            travelled += t;
            // Exact comparison works because t is one of the three values. Going down hits the
            // floor, going up hits the ceiling.
            if (t == tz)
                return pack(dz < 0 ? floorColour(room, hx, hy) : ceiling(room, hx, hy));

            // When tx and ty tie at a corner, the x wall (East or West) wins.
            const Side side = t == tx ? (dx > 0 ? East : West) : (dy > 0 ? South : North);
            const double along = (side == North || side == South) ? hx : hy;
            const Doorway *through = nullptr;
            for (const Doorway &door : room.doorways[side]) {
                // The opening is tested before the frame for each door, so a hit inside a door is
                // never shown as its frame. The loop stops at the first door whose opening or
                // frame is hit.
                if (along >= door.from && along <= door.to && hz < kDoorHeight) {
                    through = &door;
                    break;
                }
                if (along >= door.from - kFrame && along <= door.to + kFrame && hz < kDoorHeight + kFrame)
                    return pack(kTrim);
            }
            if (through) {
                if (through->neighbour < 0)
                    return pack(stairwell(*through, along, hz));
                roomIndex = through->neighbour;
                // Nudges the point a hair past the shared wall so it lies inside the neighbour's
                // box. travelled keeps accumulating, so distance dimming continues into the next
                // room.
                px = hx + dx * 1e-6;
                py = hy + dy * 1e-6;
                pz = hz;
                continue;
            }
            for (const Window &window : room.windows[side]) {
                if (along >= window.from && along <= window.to && hz > kWindowBottom && hz < kWindowTop) {
                    const double middle = (window.from + window.to) / 2;
                    // Glazing bars 0.05 m wide cross at the window's middle and at 1.5 m height.
                    if (std::abs(along - middle) < 0.025 || std::abs(hz - 1.5) < 0.025)
                        return pack(kTrim);
                    return pack(sky(dz, std::atan2(dx, dy)));
                }
                if (along >= window.from - kFrame && along <= window.to + kFrame && hz > kWindowBottom - kFrame
                    && hz < kWindowTop + kFrame)
                    return pack(kTrim);
            }
            return pack(wall(room, side, along, hz, travelled));
        }
        // Reached only after kMaxRooms doorway hops.
        return qRgb(40, 40, 40);
    }
};

} // namespace

QImage renderPanorama(const SampleModel &model, const Position &position, QSize size, QThreadPool *pool)
{
    // RGB32 stores one QRgb per pixel, which is what the row writer below casts to.
    QImage image(size, QImage::Format_RGB32);
    const int width = size.width();
    const int height = size.height();
    // Indexes the floor by position.floor. The renderer keeps references into the model and the
    // position for the whole render.
    Renderer renderer{model, model.floors[position.floor], position, {}};
    // Computed before any thread starts, so wall() only reads these strings.
    for (const Room &room : renderer.floor.rooms)
        renderer.upperNames << room.name.toUpper();

    // Column c looks at yaw (c + 0.5) / W * 360 - 180, i.e. plan bearing yaw + orientation.
    std::vector<double> sinBearing(width), cosBearing(width);
    for (int c = 0; c < width; ++c) {
        // For example, with W = 8, column 4 has yaw (4.5 / 8)·360 - 180 = 22.5°, so its bearing is
        // orientation + 22.5°.
        const double bearing = ((c + 0.5) / width * 360.0 - 180.0 + position.orientation) * std::numbers::pi / 180.0;
        sinBearing[c] = std::sin(bearing);
        cosBearing[c] = std::cos(bearing);
    }
    // Rows are written from several threads: take the pixels once, before.
    uchar *const bits = image.bits();
    // Rows are addressed through bytesPerLine, the image's row stride.
    const qsizetype bytesPerLine = image.bytesPerLine();
    // blockingMap works over a sequence, so the row numbers 0 to height-1 are listed explicitly.
    std::vector<int> rows(height);
    std::iota(rows.begin(), rows.end(), 0);
    auto renderRow = [&](int r) {
        // Row 0 looks almost straight up and the last row almost straight down, with rows spaced
        // evenly in pitch.
        const double pitch = (90.0 - (r + 0.5) / height * 180.0) * std::numbers::pi / 180.0;
        const double horizontal = std::cos(pitch);
        const double dz = std::sin(pitch);
        auto *line = reinterpret_cast<QRgb *>(bits + r * bytesPerLine);
        for (int c = 0; c < width; ++c) {
            // Bearing b: east component sin b, south component -cos b.
            line[c] = renderer.trace(sinBearing[c] * horizontal, -cosBearing[c] * horizontal, dz);
        }
    };
    // blockingMap returns only after every row is done, so the image is complete when it is
    // returned.
    if (pool)
        QtConcurrent::blockingMap(pool, rows, renderRow);
    else
        std::for_each(rows.begin(), rows.end(), renderRow);
    return image;
}

} // namespace kavira::sample

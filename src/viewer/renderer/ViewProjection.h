#pragma once

#include <QPointF>
#include <QSizeF>
#include <QVector3D>

#include <optional>

namespace kavira {

// A direction seen from the centre of the sphere, in radians: yaw clockwise
// from the panorama's centre column, pitch upward from the horizon.
struct ViewDirection {
    double yaw = 0.0;
    double pitch = 0.0;
};

// The zoom level runs from 0 (widest) to 100 (narrowest).
inline constexpr double kMinZoomLevel = 0.0;
inline constexpr double kMaxZoomLevel = 100.0;
inline constexpr double kInitialZoomLevel = 50.0;

// Vertical field of view in radians for a zoom level: 90° at 0, 30° at 100.
double verticalFieldOfView(double zoomLevel);

// The pinhole camera of the panorama view: where a direction lands on the
// screen and which direction a screen point looks along. The fragment shader
// uses the same basis, so markers and pixels agree exactly.
class ViewProjection {
public:
    ViewProjection(ViewDirection camera, double verticalFov, QSizeF viewport);

    double horizontalFov() const;
    double verticalFov() const { return m_verticalFov; }

    // The point in viewport coordinates (origin top left), or nothing when the
    // direction lies behind the camera.
    std::optional<QPointF> toScreen(ViewDirection direction) const;
    ViewDirection toDirection(QPointF point) const;

    // The camera basis for the shader: a ray is forward + x·right + y·up with
    // x and y in [-1, 1] across the viewport (y upward).
    QVector3D forward() const { return m_forward; }
    QVector3D right() const { return m_right * float(m_tanHalfWidth); }
    QVector3D up() const { return m_up * float(m_tanHalfHeight); }

private:
    double m_verticalFov;
    QSizeF m_viewport;
    double m_tanHalfWidth;
    double m_tanHalfHeight;
    QVector3D m_forward;
    QVector3D m_right;
    QVector3D m_up;
};

} // namespace kavira

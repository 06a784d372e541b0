/*
 * Maps between view directions and viewport points with a pinhole camera. The constructor builds a
 * forward, right and up basis from yaw and pitch, plus the tangents of the half fields of view.
 * toScreen projects a direction through dot products with that basis, and toDirection casts a ray
 * from the basis and reads yaw and pitch back with atan2.
 */
#include "viewer/renderer/ViewProjection.h"

#include "viewer/renderer/Angles.h"

#include <cmath>

namespace kavira {

double verticalFieldOfView(double zoomLevel)
{
    // Example: zoom 50 gives 90 − 30 = 60°.
    return degreesToRadians(90.0 - zoomLevel * 0.6);
}

namespace {

QVector3D unitVector(ViewDirection direction)
{
    // Yaw 0 at pitch 0 gives (0, 0, 1); yaw π/2 gives (1, 0, 0).
    return QVector3D(float(std::sin(direction.yaw) * std::cos(direction.pitch)),
                     float(std::sin(direction.pitch)),
                     float(std::cos(direction.yaw) * std::cos(direction.pitch)));
}

} // namespace

ViewProjection::ViewProjection(ViewDirection camera, double verticalFov, QSizeF viewport)
    : m_verticalFov(verticalFov),
      m_viewport(viewport),
      m_tanHalfHeight(std::tan(verticalFov / 2.0)),
      m_forward(unitVector(camera)),
      m_right(float(std::cos(camera.yaw)), 0.0f, float(-std::sin(camera.yaw))),
      m_up(float(-std::sin(camera.yaw) * std::sin(camera.pitch)), float(std::cos(camera.pitch)),
           float(-std::cos(camera.yaw) * std::sin(camera.pitch)))
{
    // A zero height falls back to aspect 1 instead of dividing by zero. Example: 1600×900 at a 60°
    // vertical field gives tan 0.577 and 1.026, a horizontal field of about 91.5°.
    const double aspect = viewport.height() > 0.0 ? viewport.width() / viewport.height() : 1.0;
    m_tanHalfWidth = m_tanHalfHeight * aspect;
}

double ViewProjection::horizontalFov() const
{
    return 2.0 * std::atan(m_tanHalfWidth);
}

std::optional<QPointF> ViewProjection::toScreen(ViewDirection direction) const
{
    const QVector3D point = unitVector(direction);
    const double depth = QVector3D::dotProduct(point, m_forward);
    // Directions at or behind the camera plane have no projection; this also avoids dividing by a
    // near-zero depth.
    if (depth <= 1e-9)
        return std::nullopt;
    const double x = QVector3D::dotProduct(point, m_right) / depth / m_tanHalfWidth;
    const double y = QVector3D::dotProduct(point, m_up) / depth / m_tanHalfHeight;
    // Screen y grows downward, so y is flipped. The camera's own direction lands in the centre.
    return QPointF((x + 1.0) * m_viewport.width() / 2.0, (1.0 - y) * m_viewport.height() / 2.0);
}

ViewDirection ViewProjection::toDirection(QPointF point) const
{
    const double x = point.x() / m_viewport.width() * 2.0 - 1.0;
    const double y = 1.0 - point.y() / m_viewport.height() * 2.0;
    // The ray need not be normalised: atan2 depends only on ratios.
    const QVector3D ray = m_forward + m_right * float(x * m_tanHalfWidth) + m_up * float(y * m_tanHalfHeight);
    const double horizontal = std::hypot(double(ray.x()), double(ray.z()));
    return {normalizeRadians(std::atan2(double(ray.x()), double(ray.z()))),
            std::atan2(double(ray.y()), horizontal)};
}

} // namespace kavira

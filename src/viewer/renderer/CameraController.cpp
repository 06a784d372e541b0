/*
 * Holds the panorama view's camera and zoom and animates both: the zoom eases toward a target, and
 * a fast drag keeps turning after release on a timer whose speed decays. Changes go out as
 * cameraChanged or zoomLevelChanged, with moving marking motion.
 */
#include "viewer/renderer/CameraController.h"

#include "viewer/renderer/Angles.h"
#include "viewer/renderer/DragGesture.h"

#include <algorithm>
#include <cmath>

namespace kavira {

namespace {

constexpr double kWheelZoomStep = 5.0;
constexpr int kZoomEaseMs = 200;
constexpr int kInertiaTickMs = 16;
constexpr double kInertia = 0.8;
constexpr double kInertiaStopPixels = 0.2;
// a drag that rested this long before release does not glide on
constexpr qint64 kInertiaRestMs = 60;

} // namespace

CameraController::CameraController(QObject *parent) : QObject(parent)
{
    m_zoomAnimation.setDuration(kZoomEaseMs);
    m_zoomAnimation.setEasingCurve(QEasingCurve::OutCubic);
    // Each animation frame writes the zoom straight in, while m_zoomTarget already holds where it
    // ends.
    connect(&m_zoomAnimation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_zoom = value.toDouble();
        emit moving();
        emit zoomLevelChanged();
    });

    m_inertia.setInterval(kInertiaTickMs);
    m_inertia.setTimerType(Qt::PreciseTimer);
    connect(&m_inertia, &QTimer::timeout, this, [this] {
        emit moving();
        setCamera(dragView(m_camera, m_velocity, projection(), m_viewport), true);
        // Speed decays by kInertia each tick, so a fling of 10 pixels per tick falls below
        // kInertiaStopPixels after 18 ticks, about 290 ms.
        m_velocity *= kInertia;
        if (std::hypot(m_velocity.x(), m_velocity.y()) < kInertiaStopPixels)
            m_inertia.stop();
    });
}

ViewProjection CameraController::projection() const
{
    // The viewport is floored at one pixel each way so that an unsized view never gives a
    // zero-sized projection.
    return ViewProjection(m_camera, verticalFieldOfView(m_zoom),
                          QSizeF(std::max(1.0, m_viewport.width()), std::max(1.0, m_viewport.height())));
}

void CameraController::setCamera(ViewDirection direction, bool notify)
{
    direction = {normalizeRadians(direction.yaw), clampPitch(direction.pitch)};
    const bool changed = direction.yaw != m_camera.yaw || direction.pitch != m_camera.pitch;
    m_camera = direction;
    // Always emitted; the flag is true only when a notifying call actually moved the camera.
    emit cameraChanged(notify && changed);
}

void CameraController::lookAt(ViewDirection direction)
{
    m_inertia.stop();
    setCamera(direction, true);
}

void CameraController::turnBy(int horizontal, int vertical, double fraction)
{
    const ViewProjection view = projection();
    setCamera({m_camera.yaw + horizontal * fraction * view.horizontalFov(),
               m_camera.pitch + vertical * fraction * view.verticalFov()},
              true);
}

void CameraController::setZoomLevel(double level)
{
    m_zoomAnimation.stop();
    m_zoom = m_zoomTarget = std::clamp(level, kMinZoomLevel, kMaxZoomLevel);
    emit zoomLevelChanged();
}

void CameraController::zoomBy(double steps)
{
    // Steps add to the target rather than the current zoom, so quick wheel steps accumulate
    // instead of restarting from a value partway through the easing.
    easeZoomTo(m_zoomTarget + steps * kWheelZoomStep);
}

void CameraController::easeZoomTo(double level)
{
    m_zoomTarget = std::clamp(level, kMinZoomLevel, kMaxZoomLevel);
    m_zoomAnimation.stop();
    m_zoomAnimation.setStartValue(m_zoom);
    m_zoomAnimation.setEndValue(m_zoomTarget);
    m_zoomAnimation.start();
}

void CameraController::press()
{
    m_inertia.stop();
    m_velocity = {};
    m_lastMove.start();
}

void CameraController::dragBy(QPointF delta)
{
    // moves that arrive in a burst must not read as an absurd speed
    const qint64 elapsed = std::max<qint64>(kInertiaTickMs / 2, m_lastMove.restart());
    // Velocity is scaled to pixels per 16 ms tick: a 6-pixel move 32 ms after the last gives 3,
    // while one only 2 ms after is taken as 8 ms and gives 12.
    m_velocity = delta * (double(kInertiaTickMs) / double(elapsed));
    emit moving();
    setCamera(dragView(m_camera, delta, projection(), m_viewport), true);
}

void CameraController::release()
{
    // Only a drag still moving within kInertiaRestMs of release glides on, at the velocity of its
    // last move.
    if (m_lastMove.elapsed() < kInertiaRestMs)
        m_inertia.start();
}

void CameraController::stop()
{
    m_zoomAnimation.stop();
    m_inertia.stop();
}

} // namespace kavira

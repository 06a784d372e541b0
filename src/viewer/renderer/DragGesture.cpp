/*
 * Tells clicks from drags on the panorama view and turns drag deltas into camera directions; a
 * press stays a click until one move leaves the tolerance, and every move after that is a drag.
 */
#include "viewer/renderer/DragGesture.h"

#include "viewer/renderer/Angles.h"

#include <cmath>
#include <utility>

namespace kavira {

bool isClick(QPointF pressed, QPointF released, double devicePixelRatio)
{
    const double tolerance = kClickTolerance * devicePixelRatio;
    // Both axes must stay strictly under the scaled tolerance: at pixel ratio 2 the limit is 8
    // pixels.
    return std::abs(released.x() - pressed.x()) < tolerance && std::abs(released.y() - pressed.y()) < tolerance;
}

ViewDirection dragView(ViewDirection camera, QPointF delta, const ViewProjection &projection, QSizeF viewport)
{
    // With a 1000-pixel width and a 90° horizontal field of view, a 100-pixel drag right lowers
    // the yaw by 9°.
    return {normalizeRadians(camera.yaw - delta.x() / viewport.width() * projection.horizontalFov()),
            clampPitch(camera.pitch + delta.y() / viewport.height() * projection.verticalFov())};
}

void DragGesture::press(QPointF position)
{
    m_pressed = true;
    m_dragging = false;
    m_pressedAt = m_last = position;
}

std::optional<QPointF> DragGesture::moveTo(QPointF position, double devicePixelRatio)
{
    if (!m_pressed || (!m_dragging && isClick(m_pressedAt, position, devicePixelRatio)))
        return std::nullopt;
    m_dragging = true;
    // The first drag delta counts from the press point, so the motion made within the tolerance is
    // not lost.
    return position - std::exchange(m_last, position);
}

DragGesture::Ending DragGesture::release(QPointF position, double devicePixelRatio)
{
    if (!m_pressed)
        return Ending::None;
    m_pressed = false;
    if (m_dragging)
        return Ending::Drag;
    return isClick(m_pressedAt, position, devicePixelRatio) ? Ending::Click : Ending::None;
}

} // namespace kavira

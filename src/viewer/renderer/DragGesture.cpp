#include "viewer/renderer/DragGesture.h"

#include "viewer/renderer/Angles.h"

#include <cmath>

namespace kavira {

bool isClick(QPointF pressed, QPointF released, double devicePixelRatio)
{
    const double tolerance = kClickTolerance * devicePixelRatio;
    return std::abs(released.x() - pressed.x()) < tolerance && std::abs(released.y() - pressed.y()) < tolerance;
}

ViewDirection dragView(ViewDirection camera, QPointF delta, const ViewProjection &projection, QSizeF viewport)
{
    return {normalizeRadians(camera.yaw - delta.x() / viewport.width() * projection.horizontalFov()),
            clampPitch(camera.pitch + delta.y() / viewport.height() * projection.verticalFov())};
}

} // namespace kavira

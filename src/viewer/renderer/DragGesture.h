#pragma once

#include "viewer/renderer/ViewProjection.h"

#include <QPointF>

namespace kavira {

// A press and release closer than this (in logical pixels, times the
// display's pixel ratio) in both directions is a click, not a drag.
inline constexpr double kClickTolerance = 4.0;

bool isClick(QPointF pressed, QPointF released, double devicePixelRatio);

// The view after dragging by `delta` pixels: a drag across the whole width
// turns by the horizontal field of view, across the whole height by the
// vertical one. The content follows the hand, so dragging right looks left.
ViewDirection dragView(ViewDirection camera, QPointF delta, const ViewProjection &projection, QSizeF viewport);

} // namespace kavira

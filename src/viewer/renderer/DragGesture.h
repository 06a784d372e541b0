#pragma once

#include "viewer/renderer/ViewProjection.h"

#include <QPointF>

#include <optional>

namespace kavira {

// A press and release closer than this (in logical pixels, times the
// display's pixel ratio) in both directions is a click, not a drag.
inline constexpr double kClickTolerance = 4.0;

bool isClick(QPointF pressed, QPointF released, double devicePixelRatio);

// The view after dragging by `delta` pixels: a drag across the whole width
// turns by the horizontal field of view, across the whole height by the
// vertical one. The content follows the hand, so dragging right looks left.
ViewDirection dragView(ViewDirection camera, QPointF delta, const ViewProjection &projection, QSizeF viewport);

// One press of the pointer on the view until its release: a click while it
// stays within the click tolerance, a drag from the move that leaves it.
class DragGesture {
public:
    enum class Ending { None, Click, Drag };

    void press(QPointF position);
    // How far the view turns for this move: nothing while the press is
    // still a click (or there is none).
    std::optional<QPointF> moveTo(QPointF position, double devicePixelRatio);
    Ending release(QPointF position, double devicePixelRatio);
    // A double click ends the press: its release is not a click as well.
    void cancel() { m_pressed = false; }

    bool isPressed() const { return m_pressed; }
    QPointF pressedAt() const { return m_pressedAt; }

private:
    bool m_pressed = false;
    bool m_dragging = false;
    QPointF m_pressedAt;
    QPointF m_last;
};

} // namespace kavira

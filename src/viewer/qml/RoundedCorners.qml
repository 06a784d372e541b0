import QtQuick
import QtQuick.Shapes
import Kavira.Ui

// Rounds the corners of a picture or a film: the four corners outside a
// rounded rectangle are painted in the colour of the card it stands on.
Shape {
    id: corners

    property real radius: Theme.controlRadius
    property color colour: Theme.darkSurface

    readonly property real w: width
    readonly property real h: height
    readonly property real r: Math.min(radius, width / 2, height / 2)

    layer.enabled: true
    layer.samples: 4
    Accessible.ignored: true

    ShapePath {
        strokeWidth: -1
        fillColor: corners.colour
        fillRule: ShapePath.OddEvenFill

        startX: 0
        startY: 0
        PathLine { x: corners.w; y: 0 }
        PathLine { x: corners.w; y: corners.h }
        PathLine { x: 0; y: corners.h }
        PathLine { x: 0; y: 0 }

        PathMove { x: corners.r; y: 0 }
        PathLine { x: corners.w - corners.r; y: 0 }
        PathArc { x: corners.w; y: corners.r; radiusX: corners.r; radiusY: corners.r }
        PathLine { x: corners.w; y: corners.h - corners.r }
        PathArc { x: corners.w - corners.r; y: corners.h; radiusX: corners.r; radiusY: corners.r }
        PathLine { x: corners.r; y: corners.h }
        PathArc { x: 0; y: corners.h - corners.r; radiusX: corners.r; radiusY: corners.r }
        PathLine { x: 0; y: corners.r }
        PathArc { x: corners.r; y: 0; radiusX: corners.r; radiusY: corners.r }
    }
}

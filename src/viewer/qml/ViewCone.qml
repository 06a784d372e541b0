import QtQuick
import QtQuick.Shapes
import Kavira.Ui

// Where the camera looks on the plan: a wedge of about 55° that opens
// upward, drawn 64 px across from a 48-unit box centred on the current
// position's point, about which it turns. It takes no clicks.
Shape {
    id: cone

    readonly property real drawnSize: 64
    readonly property real boxSize: 48
    readonly property color fill: Theme.viewCone

    width: drawnSize
    height: drawnSize
    // Smooth edges on the wedge: drawn at twice its size and filtered down,
    // four samples a pixel as multisampling would give, without a
    // multisampled target, which a software renderer took some 70 ms to set
    // up on the first tour's first frame while the window waited for it.
    layer.enabled: true
    layer.smooth: true
    layer.textureSize: Qt.size(drawnSize * 2, drawnSize * 2)

    // "M0,0 L-11,-21 A24,24 0 0 1 11,-21 Z" in a box from -24 to 24, moved
    // by 24 so that its centre is the item's
    ShapePath {
        fillColor: cone.fill
        strokeWidth: -1
        scale: Qt.size(cone.drawnSize / cone.boxSize, cone.drawnSize / cone.boxSize)
        startX: 24
        startY: 24
        PathLine { x: 24 - 11; y: 24 - 21 }
        PathArc {
            x: 24 + 11
            y: 24 - 21
            radiusX: 24
            radiusY: 24
            direction: PathArc.Clockwise
        }
        PathLine { x: 24; y: 24 }
    }
}

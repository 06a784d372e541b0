import QtQuick
import QtQuick.Shapes
import Kavira.Ui

// The circular progress indicator shown while a panorama loads, with the
// loading text under it. The ring turns on the render thread.
Item {
    id: ring

    property alias text: caption.text

    readonly property color colour: Theme.brightText
    readonly property color trackColour: Theme.ringTrack
    readonly property int diameter: 44

    objectName: "loadingRing"
    implicitWidth: Math.max(diameter, caption.implicitWidth)
    implicitHeight: diameter + 10 + caption.implicitHeight
    Accessible.role: Accessible.ProgressBar
    Accessible.name: caption.text

    Shape {
        id: arc
        anchors.horizontalCenter: parent.horizontalCenter
        width: ring.diameter
        height: ring.diameter
        ShapePath {
            strokeColor: ring.trackColour
            strokeWidth: 4
            fillColor: "transparent"
            PathAngleArc {
                centerX: ring.diameter / 2
                centerY: ring.diameter / 2
                radiusX: ring.diameter / 2 - 2
                radiusY: ring.diameter / 2 - 2
                sweepAngle: 360
            }
        }
        ShapePath {
            strokeColor: ring.colour
            strokeWidth: 4
            fillColor: "transparent"
            capStyle: ShapePath.RoundCap
            PathAngleArc {
                centerX: ring.diameter / 2
                centerY: ring.diameter / 2
                radiusX: ring.diameter / 2 - 2
                radiusY: ring.diameter / 2 - 2
                startAngle: -90
                sweepAngle: 100
            }
        }
        RotationAnimator on rotation {
            from: 0
            to: 360
            duration: 1100
            loops: Animation.Infinite
            running: ring.visible
        }
    }

    Text {
        id: caption
        anchors.top: arc.bottom
        anchors.topMargin: 10
        anchors.horizontalCenter: parent.horizontalCenter
        textFormat: Text.PlainText
        color: ring.colour
        font.pixelSize: Theme.textSize
    }
}

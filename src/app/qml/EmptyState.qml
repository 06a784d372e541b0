import QtQuick
import QtQuick.Shapes
import Kavira.Ui

// Shown instead of the cards when none is listed: a dashed panel with a box
// and a line that says whether the library is empty or the search matches
// nothing.
Item {
    id: panel

    required property string message

    readonly property color dash: Theme.controlBorder
    readonly property color textColour: Theme.mutedText
    readonly property int radius: Theme.cardRadius
    readonly property int verticalPadding: 64
    readonly property int horizontalPadding: 32

    objectName: "emptyState"
    implicitHeight: content.implicitHeight + 2 * panel.verticalPadding

    Shape {
        anchors.fill: parent
        ShapePath {
            id: outline
            readonly property real w: panel.width - 2
            readonly property real h: panel.height - 2
            readonly property real r: panel.radius
            strokeColor: panel.dash
            strokeWidth: 2
            strokeStyle: ShapePath.DashLine
            dashPattern: [3, 2]
            fillColor: "transparent"
            startX: 1 + r
            startY: 1
            PathLine { x: 1 + outline.w - outline.r; y: 1 }
            PathArc { x: 1 + outline.w; y: 1 + outline.r; radiusX: outline.r; radiusY: outline.r }
            PathLine { x: 1 + outline.w; y: 1 + outline.h - outline.r }
            PathArc { x: 1 + outline.w - outline.r; y: 1 + outline.h; radiusX: outline.r; radiusY: outline.r }
            PathLine { x: 1 + outline.r; y: 1 + outline.h }
            PathArc { x: 1; y: 1 + outline.h - outline.r; radiusX: outline.r; radiusY: outline.r }
            PathLine { x: 1; y: 1 + outline.r }
            PathArc { x: 1 + outline.r; y: 1; radiusX: outline.r; radiusY: outline.r }
        }
    }

    Column {
        id: content
        anchors.centerIn: parent
        width: parent.width - 2 * panel.horizontalPadding
        spacing: 8

        Text {
            width: parent.width
            text: "📦"
            font.family: "Noto Color Emoji"
            font.pixelSize: 40
            horizontalAlignment: Text.AlignHCenter
            Accessible.ignored: true
        }
        Text {
            objectName: "emptyMessage"
            width: parent.width
            text: TextRule.line(panel.message, LayoutMirroring.enabled)
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: panel.textColour
            font.pixelSize: Theme.textSize
            horizontalAlignment: Text.AlignHCenter
        }
    }
}

import QtQuick
import QtQuick.Shapes
import Kavira.Ui

// A marker over the panorama: a round bubble with its glyph and, 4 px under
// it, the label pill. Its anchor is the centre of bubble and label together,
// so the bubble stands a little above the marker's point. The view places it
// and takes its clicks; the marker draws, and rings its bubble while the
// keyboard is on it.
Item {
    id: marker

    required property int index
    required property string markerId
    required property string glyph
    required property string label
    required property bool arrow
    required property point anchor
    required property bool shown
    // a glyph of dark ink, which stands on a light disc inside the bubble
    required property bool darkGlyph
    // where the bubble stands within the marker
    readonly property rect bubbleArea: Qt.rect(bubble.x, bubble.y, bubble.width, bubble.height)

    readonly property int bubbleSize: 44
    readonly property int borderWidth: 3
    readonly property color borderColour: Theme.markerBorder
    readonly property color arrowTop: Theme.arrowTop
    readonly property color arrowBottom: Theme.arrowBottom
    readonly property color hotspotFill: Theme.glass
    readonly property int shadowOffset: 4
    readonly property int shadowBlur: 14
    readonly property int labelGap: 4
    readonly property color labelFill: Theme.glass
    readonly property color labelText: Theme.brightText
    readonly property int glyphDiscSize: 30
    readonly property color glyphDisc: Theme.brightText

    objectName: "marker:" + markerId
    visible: shown
    width: Math.max(bubbleSize, pill.visible ? pill.width : 0)
    height: bubbleSize + (pill.visible ? labelGap + pill.height : 0)
    x: Math.round(anchor.x - width / 2)
    y: Math.round(anchor.y - height / 2)
    Accessible.role: Accessible.Button
    Accessible.name: label !== "" ? label : glyph

    // the bubble's soft shadow, 4 px down and 14 px wide
    Shape {
        readonly property real reach: marker.bubbleSize / 2 + marker.shadowBlur
        x: marker.width / 2 - reach
        y: marker.bubbleSize / 2 + marker.shadowOffset - reach
        width: 2 * reach
        height: 2 * reach
        ShapePath {
            strokeWidth: -1
            fillGradient: RadialGradient {
                centerX: marker.bubbleSize / 2 + marker.shadowBlur
                centerY: centerX
                centerRadius: centerX
                focalX: centerX
                focalY: centerX
                GradientStop { position: 0.0; color: Qt.rgba(0, 0, 0, 0.5) }
                GradientStop { position: 0.45; color: Qt.rgba(0, 0, 0, 0.45) }
                GradientStop { position: 0.62; color: Qt.rgba(0, 0, 0, 0.22) }
                GradientStop { position: 1.0; color: "transparent" }
            }
            PathAngleArc {
                centerX: marker.bubbleSize / 2 + marker.shadowBlur
                centerY: centerX
                radiusX: centerX
                radiusY: centerX
                sweepAngle: 360
            }
        }
    }

    Rectangle {
        id: bubble
        anchors.horizontalCenter: parent.horizontalCenter
        width: marker.bubbleSize
        height: marker.bubbleSize
        radius: width / 2
        border.width: marker.borderWidth
        border.color: marker.borderColour
        color: marker.hotspotFill
        gradient: marker.arrow ? arrowGradient : null

        Gradient {
            id: arrowGradient
            GradientStop { position: 0.0; color: marker.arrowTop }
            GradientStop { position: 1.0; color: marker.arrowBottom }
        }

        FocusRing {
            control: marker
            controlRadius: marker.bubbleSize / 2
        }

        Rectangle {
            objectName: "glyphDisc"
            visible: marker.darkGlyph
            anchors.centerIn: parent
            width: marker.glyphDiscSize
            height: width
            radius: width / 2
            color: marker.glyphDisc
        }

        Text {
            anchors.centerIn: parent
            text: marker.glyph
            textFormat: Text.PlainText
            color: Theme.glyphOnColour
            // The emoji font would draw the arrow "⬆" as a blue tile that
            // vanishes on the blue bubble; it is drawn as a white symbol.
            font.family: marker.arrow ? "Noto Sans Symbols2" : "Noto Color Emoji"
            font.pixelSize: 20
            lineHeight: 1
        }
    }

    Rectangle {
        id: pill
        visible: marker.label !== ""
        anchors.horizontalCenter: parent.horizontalCenter
        y: marker.bubbleSize + marker.labelGap
        width: labelText.width + 20
        height: labelText.implicitHeight + 6
        radius: Theme.compactControlRadius
        color: marker.labelFill

        ElidedLabel {
            id: labelText
            anchors.centerIn: parent
            width: Math.min(implicitWidth, Theme.markerTitleWidth)
            text: TextRule.shown(marker.label)
            maximumLineCount: 1
            color: marker.labelText
            font.pixelSize: Theme.captionSize
            font.weight: Font.DemiBold
        }
    }
}

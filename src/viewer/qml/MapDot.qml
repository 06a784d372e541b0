import QtQuick
import QtQuick.Controls.Basic
import Kavira.Ui
import Kavira.Viewer

// A position on the mini-map's plan, standing at its point: a 34 px hit
// area that moves there when clicked, the dot (larger and blue for the
// current position) and, in the large and full-screen maps, the name.
Item {
    id: dot

    required property string positionId
    required property string name
    required property real planX
    required property real planY
    required property bool current
    required property string label
    property bool namesShown: false

    signal selected()

    readonly property int hitSize: 34
    readonly property int currentSize: 16
    readonly property int otherSize: 12
    readonly property color currentFill: Theme.highlight
    readonly property color otherFill: Theme.brightestText
    readonly property color currentBorder: Theme.glyphOnColour
    readonly property color otherBorder: Theme.darkLine
    readonly property color shadowColour: Theme.dotShadow
    readonly property color currentName: Theme.highlightText
    readonly property color otherName: Theme.lightText
    readonly property color nameShadow: Theme.nameShadow
    readonly property int nameGap: 2
    readonly property int nameSize: Theme.tinyTextSize

    width: 0
    height: 0

    MouseArea {
        id: hit
        objectName: "mapDot:" + dot.positionId
        x: -width / 2
        y: -height / 2
        width: dot.hitSize
        height: dot.hitSize
        hoverEnabled: true
        cursorShape: dot.current ? Qt.ArrowCursor : Qt.PointingHandCursor
        onClicked: dot.selected()
        Accessible.role: Accessible.Button
        Accessible.name: dot.label
        Accessible.selected: dot.current
        Accessible.onPressAction: dot.selected()
        // the keyboard reaches every dot and moves there as a click does
        activeFocusOnTab: true
        Keys.onReturnPressed: dot.selected()
        Keys.onEnterPressed: dot.selected()
        Keys.onSpacePressed: dot.selected()

        FocusRing {
            controlRadius: hit.width / 2
        }

        ToolTip {
            id: tip
            visible: hit.containsMouse
            delay: 500
            text: TextRule.name(dot.name, dot.LayoutMirroring.enabled)
            // the look of every other tooltip, but the position's name is the
            // publisher's text: markup shows as typed
            contentItem: Text {
                text: tip.text
                textFormat: Text.PlainText
                font: tip.font
                color: tip.palette.toolTipText
            }
        }
    }

    BoxShadow {
        anchors.fill: marker
        anchors.margins: -extent
        radius: marker.radius
        blur: 4
        offsetY: 1
        color: dot.shadowColour
    }

    Rectangle {
        id: marker
        objectName: "mapDotMarker:" + dot.positionId
        readonly property int size: dot.current ? dot.currentSize : dot.otherSize
        x: -size / 2
        y: -size / 2
        width: size
        height: size
        radius: size / 2
        color: dot.current ? dot.currentFill : dot.otherFill
        border.width: dot.current ? 3 : 2
        border.color: dot.current ? dot.currentBorder : dot.otherBorder
    }

    Text {
        objectName: "mapDotName:" + dot.positionId
        visible: dot.namesShown
        anchors.horizontalCenter: hit.horizontalCenter
        anchors.top: hit.bottom
        anchors.topMargin: dot.nameGap
        text: TextRule.name(dot.name, LayoutMirroring.enabled)
        textFormat: Text.PlainText
        maximumLineCount: 1
        color: dot.current ? dot.currentName : dot.otherName
        style: Text.Raised
        styleColor: dot.nameShadow
        font.pixelSize: dot.nameSize
        font.weight: Font.DemiBold
    }
}

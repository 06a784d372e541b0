import QtQuick
import QtQuick.Controls.Basic
import Kavira.Viewer

// What stands for the mini-map while it is hidden: a button that shows it.
Button {
    id: button

    readonly property color fill: Qt.rgba(15 / 255, 23 / 255, 42 / 255, 0.88)
    readonly property color textColour: "#e2e8f0"
    readonly property color shadowColour: Qt.rgba(0, 0, 0, 0.45)
    readonly property int cornerRadius: 10
    readonly property int textSize: 14

    leftPadding: 14
    rightPadding: 14
    topPadding: 10
    bottomPadding: 10
    focusPolicy: Qt.NoFocus

    HoverHandler {
        cursorShape: Qt.PointingHandCursor
    }

    background: Item {
        BoxShadow {
            anchors.fill: parent
            anchors.margins: -extent
            radius: button.cornerRadius
            blur: 30
            offsetY: 8
            color: button.shadowColour
        }
        Rectangle {
            anchors.fill: parent
            radius: button.cornerRadius
            color: button.fill
        }
    }
    contentItem: Text {
        text: button.text
        color: button.textColour
        font.pixelSize: button.textSize
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }
}

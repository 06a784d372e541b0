import QtQuick
import QtQuick.Controls.Basic
import Kavira.Ui
import Kavira.Viewer

// What stands for the mini-map while it is hidden: a button that shows it.
KeyboardButton {
    id: button

    readonly property color fill: Theme.glassStrong
    readonly property color textColour: Theme.lightText
    readonly property color shadowColour: Theme.floatingShadow
    readonly property int cornerRadius: Theme.controlRadius
    readonly property int textSize: Theme.textSize

    leftPadding: 14
    rightPadding: 14
    topPadding: 10
    bottomPadding: 10
    // Tab reaches it; a click leaves the keyboard where it was
    focusPolicy: Qt.TabFocus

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

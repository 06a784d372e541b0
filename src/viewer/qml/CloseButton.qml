import QtQuick
import QtQuick.Controls.Basic
import Kavira.Ui

// The "✕" that closes a dialog: no border, no background.
KeyboardButton {
    id: button

    required property string accessibleName

    readonly property color glyphColour: Theme.dimText
    readonly property int glyphSize: 18

    focusRadius: Theme.smallControlRadius
    padding: 0
    background: null
    contentItem: Text {
        text: "✕"
        color: button.glyphColour
        font.pixelSize: button.glyphSize
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }
    Accessible.name: accessibleName

    HoverHandler {
        cursorShape: Qt.PointingHandCursor
    }
}

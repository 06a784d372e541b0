import QtQuick
import QtQuick.Controls.Basic

// The "✕" that closes a dialog: no border, no background.
Button {
    id: button

    required property string accessibleName

    readonly property color glyphColour: "#94a3b8"
    readonly property int glyphSize: 18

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

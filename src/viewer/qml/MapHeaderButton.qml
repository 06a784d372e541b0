import QtQuick
import QtQuick.Controls.Basic
import Kavira.Ui

// A glyph button of the mini-map's header, with its accessible name and tooltip.
KeyboardButton {
    id: button

    required property string glyph
    required property string label
    required property string tip

    readonly property color glyphColour: Theme.softText
    readonly property int glyphSize: 14
    readonly property int cornerRadius: Theme.smallControlRadius

    focusRadius: button.cornerRadius
    leftPadding: 6
    rightPadding: 6
    topPadding: 4
    bottomPadding: 4
    // Tab reaches it; a click leaves the keyboard where it was
    focusPolicy: Qt.TabFocus
    hoverEnabled: true
    Accessible.name: label
    ToolTip.visible: hovered
    ToolTip.text: tip
    ToolTip.delay: Theme.tooltipDelay

    HoverHandler {
        cursorShape: Qt.PointingHandCursor
    }

    background: Rectangle {
        radius: button.cornerRadius
        color: "transparent"
    }
    contentItem: Text {
        text: button.glyph
        color: button.glyphColour
        font.pixelSize: button.glyphSize
        lineHeight: 1
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }
}

import QtQuick
import QtQuick.Controls.Basic
import Kavira.Ui

// A button of a card's action row: filled dark, or white with a coloured
// border.
KeyboardButton {
    id: button

    property bool filled: false
    property color borderColour: Theme.controlBorder
    property color textColour: Theme.controlText
    property string tip: ""

    readonly property color darkFill: Theme.ink
    readonly property color darkHover: Theme.inkHover
    readonly property color lightFill: Theme.surface
    readonly property color lightHover: Theme.softHoverFill

    focusRadius: Theme.compactControlRadius
    implicitHeight: 32
    leftPadding: 12
    rightPadding: 12
    hoverEnabled: true
    Accessible.name: button.tip !== "" ? button.tip : button.text
    ToolTip.visible: button.hovered && button.tip !== ""
    ToolTip.text: button.tip
    ToolTip.delay: Theme.tooltipDelay

    background: Rectangle {
        radius: Theme.compactControlRadius
        color: button.filled ? (button.hovered && button.enabled ? button.darkHover : button.darkFill)
                             : (button.hovered && button.enabled ? button.lightHover : button.lightFill)
        border.width: button.filled ? 0 : 1
        border.color: button.borderColour
        opacity: button.enabled ? 1 : 0.55
    }
    contentItem: Text {
        text: button.text
        textFormat: Text.PlainText
        color: button.filled ? Theme.textOnInk : button.textColour
        opacity: button.enabled ? 1 : 0.55
        font.pixelSize: Theme.smallTextSize
        font.weight: button.filled ? Font.DemiBold : Font.Normal
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }
}

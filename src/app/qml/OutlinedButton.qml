import QtQuick
import QtQuick.Controls.Basic
import Kavira.Ui

// The toolbar's outlined look: white, a thin grey border, dark grey text.
KeyboardButton {
    id: button

    property string tip: ""
    property bool semibold: false

    readonly property color fill: Theme.surface
    readonly property color hoverFill: Theme.hoverFill
    readonly property color border: Theme.controlBorder
    readonly property color textColour: Theme.controlText
    readonly property int radius: Theme.controlRadius
    readonly property int textSize: Theme.textSize

    implicitHeight: 36
    leftPadding: 12
    rightPadding: 12
    hoverEnabled: true
    Accessible.name: button.tip !== "" ? button.tip : button.text
    ToolTip.visible: button.hovered && button.tip !== ""
    ToolTip.text: button.tip
    ToolTip.delay: Theme.tooltipDelay

    background: Rectangle {
        radius: button.radius
        color: button.hovered && button.enabled ? button.hoverFill : button.fill
        border.width: 1
        border.color: button.border
        opacity: button.enabled ? 1 : 0.55
    }
    contentItem: Text {
        text: button.text
        textFormat: Text.PlainText
        color: button.textColour
        opacity: button.enabled ? 1 : 0.55
        font.pixelSize: button.textSize
        font.weight: button.semibold ? Font.DemiBold : Font.Normal
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }
}

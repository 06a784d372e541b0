import QtQuick
import QtQuick.Controls.Basic

// A button of a card's action row: filled dark, or white with a coloured
// border.
Button {
    id: button

    property bool filled: false
    property color borderColour: "#cbd5e1"
    property color textColour: "#334155"
    property string tip: ""

    readonly property color darkFill: "#0f172a"
    readonly property color darkHover: "#1e293b"
    readonly property color lightFill: "#ffffff"
    readonly property color lightHover: "#f8fafc"

    implicitHeight: 32
    leftPadding: 12
    rightPadding: 12
    hoverEnabled: true
    Accessible.name: button.tip !== "" ? button.tip : button.text
    ToolTip.visible: button.hovered && button.tip !== ""
    ToolTip.text: button.tip
    ToolTip.delay: 500

    background: Rectangle {
        radius: 8
        color: button.filled ? (button.hovered && button.enabled ? button.darkHover : button.darkFill)
                             : (button.hovered && button.enabled ? button.lightHover : button.lightFill)
        border.width: button.filled ? 0 : 1
        border.color: button.borderColour
        opacity: button.enabled ? 1 : 0.55
    }
    contentItem: Text {
        text: button.text
        textFormat: Text.PlainText
        color: button.filled ? "#ffffff" : button.textColour
        opacity: button.enabled ? 1 : 0.55
        font.pixelSize: 13
        font.weight: button.filled ? Font.DemiBold : Font.Normal
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }
}

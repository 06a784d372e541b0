import QtQuick
import QtQuick.Controls.Basic

// The toolbar's outlined look: white, a thin grey border, dark grey text.
Button {
    id: button

    property string tip: ""
    property bool semibold: false

    readonly property color fill: "#ffffff"
    readonly property color hoverFill: "#f1f5f9"
    readonly property color border: "#cbd5e1"
    readonly property color textColour: "#334155"
    readonly property int radius: 10
    readonly property int textSize: 14

    implicitHeight: 36
    leftPadding: 12
    rightPadding: 12
    hoverEnabled: true
    Accessible.name: button.tip !== "" ? button.tip : button.text
    ToolTip.visible: button.hovered && button.tip !== ""
    ToolTip.text: button.tip
    ToolTip.delay: 500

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

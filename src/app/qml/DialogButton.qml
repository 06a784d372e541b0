import QtQuick
import QtQuick.Controls.Basic

// A button of a dialog's button row: "secondary" (white, thin grey
// border), "primary" (dark) or "danger" (red).
Button {
    id: button

    property string kind: "secondary"

    readonly property bool filled: button.kind !== "secondary"
    readonly property color secondaryFill: "#ffffff"
    readonly property color secondaryHover: "#f1f5f9"
    readonly property color secondaryBorder: "#cbd5e1"
    readonly property color secondaryText: "#0f172a"
    readonly property color primaryFill: "#0f172a"
    readonly property color primaryHover: "#1e293b"
    readonly property color dangerFill: "#dc2626"
    readonly property color dangerHover: "#b91c1c"
    readonly property color filledText: "#ffffff"
    readonly property int radius: 8
    readonly property int textSize: 13

    implicitHeight: 34
    leftPadding: 14
    rightPadding: 14
    hoverEnabled: true
    Accessible.name: button.text

    background: Rectangle {
        radius: button.radius
        color: {
            if (button.kind === "primary")
                return button.hovered ? button.primaryHover : button.primaryFill;
            if (button.kind === "danger")
                return button.hovered ? button.dangerHover : button.dangerFill;
            return button.hovered ? button.secondaryHover : button.secondaryFill;
        }
        border.width: button.filled ? 0 : 1
        border.color: button.secondaryBorder
        opacity: button.enabled ? 1 : 0.55
    }
    contentItem: Text {
        text: button.text
        textFormat: Text.PlainText
        color: button.filled ? button.filledText : button.secondaryText
        font.pixelSize: button.textSize
        font.weight: button.filled ? Font.DemiBold : Font.Normal
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }
}

import QtQuick
import QtQuick.Controls.Basic
import Kavira.Ui

// A button of a dialog's button row: "secondary" (white, thin grey
// border), "primary" (dark) or "danger" (red).
KeyboardButton {
    id: button

    property string kind: "secondary"

    readonly property bool filled: button.kind !== "secondary"
    readonly property color secondaryFill: Theme.surface
    readonly property color secondaryHover: Theme.hoverFill
    readonly property color secondaryBorder: Theme.controlBorder
    readonly property color secondaryText: Theme.ink
    readonly property color primaryFill: Theme.ink
    readonly property color primaryHover: Theme.inkHover
    readonly property color dangerFill: Theme.danger
    readonly property color dangerHover: Theme.dangerHover
    readonly property color filledText: Theme.textOnInk
    readonly property int radius: Theme.compactControlRadius
    readonly property int textSize: Theme.smallTextSize

    focusRadius: button.radius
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

import QtQuick
import QtQuick.Controls.Basic
import Kavira.App
import Kavira.Ui

// The filled button that imports a package; while an operation runs it
// names that operation instead.
KeyboardButton {
    id: button

    required property LibraryApp app

    readonly property color fill: Theme.ink
    readonly property color hoverFill: Theme.inkHover
    readonly property color textColour: Theme.textOnInk

    objectName: "importButton"
    text: button.app.busy ? button.app.busyLabel : button.app.strings.importButton
    enabled: !button.app.busy
    implicitHeight: 36
    leftPadding: 14
    rightPadding: 14
    hoverEnabled: true
    Accessible.name: button.text
    onClicked: button.app.importClicked()

    background: Rectangle {
        radius: Theme.controlRadius
        color: button.hovered && button.enabled ? button.hoverFill : button.fill
        opacity: button.enabled ? 1 : 0.7
    }
    contentItem: Text {
        text: button.text
        textFormat: Text.PlainText
        color: button.textColour
        font.pixelSize: Theme.textSize
        font.weight: Font.DemiBold
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }
}

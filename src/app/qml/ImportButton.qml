import QtQuick
import QtQuick.Controls.Basic
import Kavira.App

// The filled button that imports a package; while an operation runs it
// names that operation instead.
Button {
    id: button

    required property LibraryApp app

    readonly property color fill: "#0f172a"
    readonly property color hoverFill: "#1e293b"
    readonly property color textColour: "#ffffff"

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
        radius: 10
        color: button.hovered && button.enabled ? button.hoverFill : button.fill
        opacity: button.enabled ? 1 : 0.7
    }
    contentItem: Text {
        text: button.text
        textFormat: Text.PlainText
        color: button.textColour
        font.pixelSize: 14
        font.weight: Font.DemiBold
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }
}

import QtQuick
import Kavira.Ui

// What covers the whole viewer once a panorama could not be loaded; it
// stays until the viewer closes, and nothing under it takes input.
Rectangle {
    id: overlay

    property alias text: message.text

    readonly property color fill: Theme.errorCurtain
    readonly property color textColour: Theme.alertText
    readonly property int padding: 24
    readonly property int textSize: Theme.largeTextSize

    objectName: "errorOverlay"
    color: fill
    Accessible.role: Accessible.AlertMessage
    Accessible.name: text

    PointerShield {
        hoverEnabled: true
    }

    Text {
        id: message
        anchors.fill: parent
        anchors.margins: overlay.padding
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        color: overlay.textColour
        font.pixelSize: overlay.textSize
    }
}

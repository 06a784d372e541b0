import QtQuick

// What covers the whole viewer once a panorama could not be loaded; it
// stays until the viewer closes, and nothing under it takes input.
Rectangle {
    id: overlay

    property alias text: message.text

    readonly property color fill: Qt.rgba(2 / 255, 6 / 255, 23 / 255, 0.85)
    readonly property color textColour: "#fca5a5"
    readonly property int padding: 24
    readonly property int textSize: 16

    objectName: "errorOverlay"
    color: fill
    Accessible.role: Accessible.AlertMessage
    Accessible.name: text

    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.AllButtons
        hoverEnabled: true
        onWheel: wheel => wheel.accepted = true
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

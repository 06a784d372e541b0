import QtQuick
import Kavira.Ui

// What lies over the panorama area while the current position's panorama
// cannot be loaded: the message and, under it, the position it concerns.
// It costs that position alone: the markers over it, the mini-map and the
// other layers stay usable, and it takes no input of its own.
Rectangle {
    id: overlay

    property alias text: message.text
    property alias positionName: position.text

    readonly property color fill: Theme.errorCurtain
    readonly property color textColour: Theme.alertText
    readonly property color nameColour: Theme.softText
    readonly property int padding: 24
    readonly property int textSize: Theme.largeTextSize
    readonly property int nameSize: Theme.textSize

    objectName: "errorOverlay"
    color: fill
    Accessible.role: Accessible.AlertMessage
    Accessible.name: position.text !== "" ? message.text + " " + position.text : message.text

    Column {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        anchors.margins: overlay.padding
        spacing: 6

        Text {
            id: message
            width: parent.width
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
            color: overlay.textColour
            font.pixelSize: overlay.textSize
        }
        Text {
            id: position
            objectName: "errorPosition"
            visible: text !== ""
            width: parent.width
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
            color: overlay.nameColour
            font.pixelSize: overlay.nameSize
            font.weight: Font.DemiBold
        }
    }
}

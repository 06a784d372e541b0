import QtQuick
import Kavira.Ui

// The pill that says where a move is going while it runs; assistive
// technology reads it out when it changes, without interrupting.
Rectangle {
    id: notice

    property alias text: label.text

    readonly property color fill: Theme.glass
    readonly property color textColour: Theme.lightText
    readonly property int paddingX: 16
    readonly property int paddingY: 6
    readonly property int textSize: Theme.smallTextSize

    objectName: "movingNotice"
    width: label.implicitWidth + 2 * paddingX
    height: label.implicitHeight + 2 * paddingY
    radius: height / 2
    color: fill
    Accessible.role: Accessible.StatusBar
    Accessible.name: text

    Text {
        id: label
        anchors.centerIn: parent
        // the position's name is the publisher's text: markup shows as typed
        textFormat: Text.PlainText
        color: notice.textColour
        font.pixelSize: notice.textSize
    }
}

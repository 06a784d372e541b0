import QtQuick
import Kavira.Ui

// "📁 " followed by a collection's name; the folder sign is drawn from the
// emoji font.
Row {
    id: label

    required property string name
    property color colour: Theme.controlText
    property int textSize: Theme.textSize
    property bool underline: false

    // a space's width between the sign and the name, on whichever side the
    // language puts the name
    spacing: 4

    Text {
        text: "📁"
        font.family: "Noto Color Emoji"
        font.pixelSize: label.textSize
        anchors.verticalCenter: parent.verticalCenter
    }
    Text {
        objectName: "folderName"
        text: TextRule.name(label.name, LayoutMirroring.enabled)
        textFormat: Text.PlainText
        color: label.colour
        font.pixelSize: label.textSize
        font.underline: label.underline
        anchors.verticalCenter: parent.verticalCenter
    }
}

import QtQuick

// "📁 " followed by a collection's name; the folder sign is drawn from the
// emoji font.
Row {
    id: label

    required property string name
    property color colour: "#334155"
    property int textSize: 14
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
        text: label.name
        textFormat: Text.PlainText
        color: label.colour
        font.pixelSize: label.textSize
        font.underline: label.underline
        anchors.verticalCenter: parent.verticalCenter
    }
}

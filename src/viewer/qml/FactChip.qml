import QtQuick

// One of the property's facts in the details dialog: its label above its
// value.
Rectangle {
    id: chip

    required property string label
    required property string value

    readonly property color chipColour: "#1e293b"
    readonly property color labelColour: "#94a3b8"
    readonly property color valueColour: "#f8fafc"

    implicitWidth: column.implicitWidth + 2 * 14
    implicitHeight: column.implicitHeight + 2 * 8
    radius: 10
    color: chipColour
    Accessible.role: Accessible.StaticText
    Accessible.name: label + ": " + value

    Column {
        id: column
        anchors.centerIn: parent

        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: chip.label
            textFormat: Text.PlainText
            color: chip.labelColour
            font.pixelSize: 11
        }
        Text {
            objectName: "factValue"
            anchors.horizontalCenter: parent.horizontalCenter
            text: chip.value
            textFormat: Text.PlainText
            color: chip.valueColour
            font.pixelSize: 15
            font.weight: Font.Bold
        }
    }
}

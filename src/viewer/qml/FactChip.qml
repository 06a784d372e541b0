import QtQuick
import Kavira.Ui

// One of the property's facts in the details dialog: its label above its
// value.
Rectangle {
    id: chip

    required property string label
    required property string value

    readonly property color chipColour: Theme.darkRaised
    readonly property color labelColour: Theme.dimText
    readonly property color valueColour: Theme.brightestText

    implicitWidth: column.implicitWidth + 2 * 14
    implicitHeight: column.implicitHeight + 2 * 8
    radius: Theme.controlRadius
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
            font.pixelSize: Theme.tinyTextSize
        }
        Text {
            objectName: "factValue"
            anchors.horizontalCenter: parent.horizontalCenter
            text: chip.value
            textFormat: Text.PlainText
            color: chip.valueColour
            font.pixelSize: Theme.emphasisSize
            font.weight: Font.Bold
        }
    }
}

import QtQuick
import QtQuick.Controls.Basic
import Kavira.Ui

// A round arrow button of the presentation; its glyph is the same in both
// writing directions.
Button {
    id: arrow

    required property color fill
    required property color hoverFill
    required property int size
    required property int glyphSize

    readonly property color glyphColour: Theme.glyphOnColour

    implicitWidth: arrow.size
    implicitHeight: arrow.size
    padding: 0
    focusPolicy: Qt.NoFocus
    hoverEnabled: true
    background: Rectangle {
        radius: width / 2
        color: arrow.hovered ? arrow.hoverFill : arrow.fill
    }
    contentItem: Text {
        text: arrow.text
        textFormat: Text.PlainText
        color: arrow.glyphColour
        font.pixelSize: arrow.glyphSize
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }
}

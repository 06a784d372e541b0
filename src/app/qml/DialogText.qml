import QtQuick

// A dialog's body text: 14 px, slate, wrapped, at the start side.
Text {
    readonly property color bodyColour: "#475569"
    readonly property int bodySize: 14

    textFormat: Text.PlainText
    wrapMode: Text.Wrap
    horizontalAlignment: Text.AlignLeft
    color: bodyColour
    font.pixelSize: bodySize
}

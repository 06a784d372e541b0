import QtQuick
import Kavira.Ui

// A dialog's body text: 14 px, slate, wrapped, at the start side.
Text {
    id: body

    // the text shown
    property string content: ""

    readonly property color bodyColour: Theme.bodyText
    readonly property int bodySize: Theme.textSize

    text: TextRule.line(body.content, body.LayoutMirroring.enabled)
    textFormat: Text.PlainText
    wrapMode: Text.Wrap
    horizontalAlignment: Text.AlignLeft
    color: bodyColour
    font.pixelSize: bodySize
}

import QtQuick
import Kavira.Ui

// A dialog's body text: 14 px, slate, wrapped, at the start side.
Text {
    id: body

    // the text shown
    property string content: ""

    readonly property color bodyColour: Theme.bodyText
    readonly property int bodySize: Theme.textSize

    // A paragraph takes its direction from its first letter, so a Hebrew
    // sentence that starts with a Latin name would be laid out left to
    // right; a leading right-to-left mark keeps it in the screen's direction.
    text: (body.LayoutMirroring.enabled ? "\u200f" : "") + body.content
    textFormat: Text.PlainText
    wrapMode: Text.Wrap
    horizontalAlignment: Text.AlignLeft
    color: bodyColour
    font.pixelSize: bodySize
}

import QtQuick
import QtQuick.Controls.Basic
import Kavira.Ui

// One line of a name or title: laid out by the shown-length rule (TextRule),
// in the screen's direction, elided with "…" to the room it is given, and
// whole in a tooltip when it does not fit.
Text {
    id: label

    // the text shown
    property string content: ""

    text: TextRule.line(label.content, label.LayoutMirroring.enabled)
    textFormat: Text.PlainText
    maximumLineCount: 1
    elide: Text.ElideRight
    horizontalAlignment: Text.AlignLeft

    HoverHandler {
        id: pointer
    }
    ToolTip.visible: pointer.hovered && label.truncated
    ToolTip.text: TextRule.shown(label.content)
    ToolTip.delay: 500
}

import QtQuick
import QtQuick.Controls.Basic

// A label cut with "…" to the room it has. Names, titles and floor names come
// from publishers: markup in them shows as typed, and they can be of any
// length, so a label that had to cut its text shows the whole of it while the
// pointer rests on it.
Text {
    id: label

    textFormat: Text.PlainText
    elide: Text.ElideRight

    HoverHandler {
        id: hover
    }

    ToolTip.visible: label.truncated && hover.hovered
    ToolTip.text: label.text
    ToolTip.delay: Theme.tooltipDelay
}

import QtQuick

// The row of a dialog's buttons, at the end side of the panel (right, or
// left in right-to-left), 8 px apart; `gap` above it, from the body.
Item {
    id: row

    default property alias buttons: buttonRow.data
    property int gap: 16

    readonly property int spacing: 8

    implicitHeight: row.gap + buttonRow.implicitHeight
    height: implicitHeight

    Row {
        id: buttonRow

        anchors.right: parent.right
        y: row.gap
        spacing: row.spacing
    }
}

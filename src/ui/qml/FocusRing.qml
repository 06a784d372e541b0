import QtQuick

// Where the keyboard is: a ring around its parent, shown while the control
// it marks (its parent, unless said) holds the focus that Tab gave it, so a
// click with the pointer leaves no ring behind. A blue line inside a white
// halo reads on the library's white pages and on the viewer's dark glass alike.
Item {
    id: ring

    property Item control: parent
    // the corner radius of the control it goes around
    property real controlRadius: Theme.controlRadius
    // Controls tell focus from the keyboard apart; a text field, which has
    // its caret to show the focus, has only the active focus to go by.
    readonly property bool shown: ring.control !== null
                                  && (ring.control.visualFocus !== undefined ? ring.control.visualFocus
                                                                             : ring.control.activeFocus)
    readonly property int gap: Theme.focusRingGap
    readonly property int lineWidth: Theme.focusRingWidth

    objectName: "focusRing"
    anchors.fill: parent
    // above the control's background and content
    z: 100
    visible: ring.shown

    Rectangle {
        objectName: "focusHalo"
        anchors.fill: parent
        anchors.margins: -(ring.gap + ring.lineWidth + 1)
        radius: ring.controlRadius + ring.gap + ring.lineWidth + 1
        color: "transparent"
        border.width: 1
        border.color: Theme.focusHalo
    }

    Rectangle {
        objectName: "focusLine"
        anchors.fill: parent
        anchors.margins: -(ring.gap + ring.lineWidth)
        radius: ring.controlRadius + ring.gap + ring.lineWidth
        color: "transparent"
        border.width: ring.lineWidth
        border.color: Theme.focusRing
    }
}

import QtQuick

// Takes every click and wheel turn over the item it fills (and, with
// hoverEnabled, the hover too), so nothing under a layer reacts through it.
// Handle `clicked` where a click on it means something.
MouseArea {
    anchors.fill: parent
    acceptedButtons: Qt.AllButtons
    onWheel: wheel => wheel.accepted = true
}

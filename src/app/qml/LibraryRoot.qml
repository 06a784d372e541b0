import QtQuick
import Kavira.App

// What the library application shows in the main window; for now the
// product's welcome view with the mark.
Rectangle {
    id: root

    required property LibraryApp app

    readonly property color background: "#0f172a"
    readonly property color titleColour: "#e2e8f0"
    // the mark's 880 × 1280 proportions
    readonly property size markSize: Qt.size(88, 128)

    objectName: "libraryRoot"
    color: background

    Column {
        anchors.centerIn: parent
        spacing: 16

        Image {
            anchors.horizontalCenter: parent.horizontalCenter
            source: "qrc:/kavira/kavira-mark.svg"
            sourceSize: root.markSize
            Accessible.ignored: true
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: root.app ? root.app.productName : ""
            color: root.titleColour
            font.pixelSize: 28
        }
    }
}

import QtQuick
import QtQuick.Controls.Basic
import Kavira.App
import Kavira.Ui
import Kavira.Viewer

// One property's tour, with the way back to the library and the property's
// name floating above the viewer and all its layers.
Item {
    id: screen

    required property LibraryApp app

    readonly property color backText: Theme.lightText
    readonly property color backFill: Theme.glass
    readonly property color nameText: Theme.softText
    readonly property color nameFill: Theme.glassFaint
    readonly property int edge: Theme.viewerEdge
    readonly property int nameOffset: 110
    // above the viewer and every layer it draws
    readonly property int controlsLayer: 40

    objectName: "viewerScreen"

    KeyboardButton {
        id: back
        objectName: "backButton"
        z: screen.controlsLayer
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.topMargin: screen.edge
        anchors.leftMargin: screen.edge
        text: screen.app.strings.backToLibrary
        leftPadding: 12
        rightPadding: 12
        topPadding: 7
        bottomPadding: 7
        Accessible.name: back.text
        onClicked: screen.app.backClicked()
        background: Rectangle {
            radius: Theme.controlRadius
            color: screen.backFill
        }
        contentItem: Text {
            text: back.text
            textFormat: Text.PlainText
            color: screen.backText
            font.pixelSize: Theme.textSize
            verticalAlignment: Text.AlignVCenter
        }
    }

    Rectangle {
        objectName: "viewedName"
        z: screen.controlsLayer
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.topMargin: screen.edge
        anchors.leftMargin: screen.nameOffset
        width: nameText.width + 24
        height: back.height
        radius: Theme.controlRadius
        color: screen.nameFill
        Accessible.role: Accessible.StaticText
        Accessible.name: screen.app.viewedName
        ElidedLabel {
            id: nameText
            anchors.centerIn: parent
            // within the start half, however long the name: the end half
            // holds the branding bar and its Details button
            width: Math.min(implicitWidth, screen.width / 2 - screen.nameOffset - 24)
            text: TextRule.name(screen.app.viewedName, LayoutMirroring.enabled)
            color: screen.nameText
            font.pixelSize: Theme.textSize
        }
    }

    // declared after the way back, which the keyboard reaches first
    TourViewerView {
        viewer: screen.app.viewer
        // the way back and the name stay clear of what covers the viewer
        topInset: back.y + back.height
        fullScreen: screen.app.fullScreen
        onFullScreenRequested: on => screen.app.requestFullScreen(on)
    }
}

import QtQuick
import Kavira.Viewer

// The frame of every dialog: a dimmed backdrop over the whole window and a
// white panel centred in it, headed by the title, with the dialog's own
// items (the body) under it. A click on the backdrop or Escape anywhere in
// the window asks to close (closeRequested); the dialog decides what that
// does. Every open frame hears Escape on its own, so one press closes them
// all (DialogEscapeKey). Frames stack in the order their parent declares them.
Item {
    id: modal

    property string title: ""
    // what the panel shows under the title, laid out across its width
    default property alias body: content.data

    signal closeRequested

    readonly property color backdropColour: Qt.rgba(15 / 255, 23 / 255, 42 / 255, 0.5)
    readonly property color panelColour: "#ffffff"
    readonly property color titleColour: "#0f172a"
    readonly property color shadowColour: Qt.rgba(0, 0, 0, 0.3)
    readonly property int edgeGap: 16
    readonly property int maxPanelWidth: 420
    readonly property int panelRadius: 16
    readonly property int padding: 20
    readonly property int shadowBlur: 60
    readonly property int shadowOffset: 20
    readonly property int titleSize: 17
    readonly property int titleGap: 10
    // the width the body has to lay itself out in
    readonly property real bodyWidth: panel.width - 2 * modal.padding

    anchors.fill: parent
    visible: false
    Accessible.role: Accessible.Dialog
    Accessible.name: modal.title

    DialogEscapeKey {
        window: modal.Window.window
        active: modal.visible
        onPressed: modal.closeRequested()
    }

    Rectangle {
        objectName: "modalBackdrop"
        anchors.fill: parent
        color: modal.backdropColour

        // takes every click, wheel turn and hover, so nothing under the
        // frame reacts while it is open
        MouseArea {
            anchors.fill: parent
            hoverEnabled: true
            acceptedButtons: Qt.AllButtons
            onClicked: mouse => {
                if (mouse.button === Qt.LeftButton)
                    modal.closeRequested();
            }
            onWheel: wheel => wheel.accepted = true
        }
    }

    BoxShadow {
        anchors.fill: panel
        anchors.margins: -extent
        radius: modal.panelRadius
        blur: modal.shadowBlur
        offsetY: modal.shadowOffset
        color: modal.shadowColour
    }

    Rectangle {
        id: panel

        objectName: "modalPanel"
        anchors.centerIn: parent
        width: Math.max(0, Math.min(modal.maxPanelWidth, modal.width - 2 * modal.edgeGap))
        height: Math.max(0, Math.min(column.implicitHeight + 2 * modal.padding, modal.height - 2 * modal.edgeGap))
        radius: modal.panelRadius
        color: modal.panelColour

        // clicks inside the panel stay in it
        MouseArea {
            anchors.fill: parent
            acceptedButtons: Qt.AllButtons
            onWheel: wheel => wheel.accepted = true
        }

        // A body taller than the window scrolls inside the panel.
        Flickable {
            anchors.fill: parent
            anchors.margins: modal.padding
            contentWidth: width
            contentHeight: column.implicitHeight
            boundsBehavior: Flickable.StopAtBounds
            clip: contentHeight > height

            Column {
                id: column

                width: modal.bodyWidth
                spacing: modal.titleGap

                Text {
                    id: heading

                    objectName: "modalTitle"
                    width: parent.width
                    // in the screen's direction whatever letter it starts with
                    text: (heading.LayoutMirroring.enabled ? "\u200f" : "") + modal.title
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    horizontalAlignment: Text.AlignLeft
                    color: modal.titleColour
                    font.pixelSize: modal.titleSize
                    font.weight: Font.Bold
                    Accessible.role: Accessible.Heading
                    Accessible.name: modal.title
                }

                Item {
                    id: content

                    width: parent.width
                    implicitHeight: content.childrenRect.height
                    height: implicitHeight
                }
            }
        }
    }
}

import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Kavira.Viewer

// The frame of the viewer's dialogs: a tinted overlay over the whole viewer,
// 16 px from its edges a centred card that scrolls when its content is
// taller than 85 % of the viewer. A modal dialog: nothing under the overlay
// hears the pointer. It asks to close on a click on the overlay outside the
// card and on the Escape key anywhere in the window.
Item {
    id: frame

    required property string label
    property int cardMaxWidth: 460
    default property alias content: body.data
    readonly property Item card: card

    readonly property color scrim: Qt.rgba(2 / 255, 6 / 255, 23 / 255, 0.6)
    readonly property int outerPadding: 16
    readonly property color cardColour: "#0f172a"
    readonly property int cardRadius: 16
    readonly property int cardPadding: 20
    readonly property real heightShare: 0.85

    signal closeRequested()

    anchors.fill: parent
    Accessible.role: Accessible.Dialog
    Accessible.name: label

    Rectangle {
        anchors.fill: parent
        color: frame.scrim
    }

    MouseArea {
        objectName: "dialogOverlay"
        anchors.fill: parent
        acceptedButtons: Qt.AllButtons
        hoverEnabled: true
        onClicked: frame.closeRequested()
        onWheel: (wheel) => wheel.accepted = true
    }

    CardShadow {
        target: card
    }

    Rectangle {
        id: card
        objectName: "dialogCard"
        anchors.centerIn: parent
        width: Math.max(0, Math.min(frame.cardMaxWidth, frame.width - 2 * frame.outerPadding))
        height: Math.max(0, Math.min(body.implicitHeight + 2 * frame.cardPadding, frame.height * frame.heightShare,
                                     frame.height - 2 * frame.outerPadding))
        radius: frame.cardRadius
        color: frame.cardColour

        // clicks inside the card never reach the overlay
        MouseArea {
            anchors.fill: parent
            acceptedButtons: Qt.AllButtons
            onWheel: (wheel) => wheel.accepted = true
        }

        Flickable {
            id: flick
            objectName: "dialogScroll"
            anchors.fill: parent
            anchors.margins: frame.cardPadding
            contentWidth: width
            contentHeight: body.implicitHeight
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            interactive: contentHeight > height
            ScrollBar.vertical: ScrollBar {
                policy: flick.interactive ? ScrollBar.AsNeeded : ScrollBar.AlwaysOff
            }

            ColumnLayout {
                id: body
                width: flick.width
                spacing: 0
            }
        }
    }

    DialogEscapeKey {
        window: frame.Window.window
        active: frame.visible
        onPressed: frame.closeRequested()
    }
}

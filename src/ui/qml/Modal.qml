import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Kavira.Ui

// The frame of every dialog, the library's and the viewer's: a tinted
// backdrop over the whole of its parent and, at least 16 px from its edges,
// a centred panel with a soft shadow, headed by the title unless the dialog
// draws its own heading. The dialog's items (the body) follow in a column as
// wide as the panel; a body taller than the panel scrolls inside it.
//
// While it is shown it is modal: nothing under the backdrop hears the
// pointer, and the keyboard moves into the frame (to the item in the body
// that asked for focus, else to the frame itself), Tab goes round the
// frame's own controls only (DialogFocusTrap), and the keyboard goes back to
// where it was, as it got there, when the frame hides. A left click on the
// backdrop and Escape anywhere in the window ask to close (closeRequested);
// the dialog decides what that does. Every shown library frame hears Escape
// on its own, so one press closes them all (DialogEscapeKey); a viewer's
// frame keeps the key, so one press closes it and nothing of the viewer under
// it. Frames stack in the order their parent declares them.
//
// The library's white panel is the default; the viewer's dialogs set `dark`
// (and their own width, and hide the title they show themselves).
FocusScope {
    id: frame

    property string title: ""
    property bool titleShown: true
    property bool dark: false
    property int panelWidth: Theme.libraryDialogWidth
    // what the panel shows under the title, in a column as wide as the panel
    default property alias body: column.data

    signal closeRequested

    readonly property color backdropColour: dark ? Theme.viewerBackdrop : Theme.libraryBackdrop
    readonly property color panelColour: dark ? Theme.darkSurface : Theme.surface
    readonly property color titleColour: dark ? Theme.lightText : Theme.ink
    readonly property color shadowColour: dark ? Theme.deepShadow : Theme.libraryDialogShadow
    // the viewer's card leaves some of the tour in sight above and below
    readonly property real heightShare: dark ? Theme.viewerDialogHeightShare : 1
    readonly property int padding: Theme.panelPadding
    // the width the body has to lay itself out in
    readonly property real bodyWidth: panel.width - 2 * frame.padding

    // where the keyboard was before the frame took it, and how it came there
    property Item returnFocusTo: null
    property int returnFocusReason: Qt.OtherFocusReason

    function holds(item) {
        for (let inside = item; inside; inside = inside.parent) {
            if (inside === frame)
                return true;
        }
        return false;
    }

    function takeKeyboard() {
        const window = frame.Window.window;
        const holder = window ? window.activeFocusItem : null;
        frame.returnFocusTo = holder && !frame.holds(holder) ? holder : null;
        // a control the keyboard had reached shows its ring again on return
        frame.returnFocusReason = holder && holder.focusReason !== undefined ? holder.focusReason
                                                                           : Qt.OtherFocusReason;
        frame.forceActiveFocus();
    }

    function giveKeyboardBack() {
        const previous = frame.returnFocusTo;
        frame.returnFocusTo = null;
        if (previous && previous.visible)
            previous.forceActiveFocus(frame.returnFocusReason);
    }

    anchors.fill: parent
    Accessible.role: Accessible.Dialog
    Accessible.name: frame.title
    onVisibleChanged: frame.visible ? frame.takeKeyboard() : frame.giveKeyboardBack()
    Component.onCompleted: {
        if (frame.visible)
            frame.takeKeyboard();
    }
    // a dialog the viewer drops while it is shown gives the keyboard back too
    Component.onDestruction: frame.giveKeyboardBack()

    DialogEscapeKey {
        window: frame.Window.window
        active: frame.visible
        // a viewer dialog is one layer of the viewer: Escape closes it alone
        exclusive: frame.dark
        onPressed: frame.closeRequested()
    }

    DialogFocusTrap {
        scope: frame
        active: frame.visible
    }

    Rectangle {
        objectName: "modalBackdrop"
        anchors.fill: parent
        color: frame.backdropColour

        PointerShield {
            hoverEnabled: true
            onClicked: mouse => {
                if (mouse.button === Qt.LeftButton)
                    frame.closeRequested();
            }
        }
    }

    BoxShadow {
        anchors.fill: panel
        anchors.margins: -extent
        radius: panel.radius
        blur: Theme.dialogShadowBlur
        offsetY: Theme.dialogShadowOffset
        color: frame.shadowColour
    }

    Rectangle {
        id: panel

        objectName: "modalPanel"
        anchors.centerIn: parent
        width: Math.max(0, Math.min(frame.panelWidth, frame.width - 2 * Theme.panelEdgeGap))
        height: Math.max(0, Math.min(column.implicitHeight + 2 * frame.padding, frame.height * frame.heightShare,
                                     frame.height - 2 * Theme.panelEdgeGap))
        radius: Theme.panelRadius
        color: frame.panelColour

        // clicks inside the panel stay in it
        PointerShield {}

        Flickable {
            id: scroll

            objectName: "modalScroll"
            anchors.fill: parent
            anchors.margins: frame.padding
            contentWidth: width
            contentHeight: column.implicitHeight
            boundsBehavior: Flickable.StopAtBounds
            interactive: contentHeight > height
            clip: interactive
            ScrollBar.vertical: ScrollBar {
                policy: scroll.interactive ? ScrollBar.AsNeeded : ScrollBar.AlwaysOff
            }

            ColumnLayout {
                id: column

                width: frame.bodyWidth
                spacing: 0

                Text {
                    id: heading

                    objectName: "modalTitle"
                    visible: frame.titleShown
                    Layout.fillWidth: true
                    Layout.bottomMargin: Theme.dialogTitleGap
                    // in the screen's direction whatever letter it starts with
                    text: TextRule.line(frame.title, heading.LayoutMirroring.enabled)
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    horizontalAlignment: Text.AlignLeft
                    color: frame.titleColour
                    font.pixelSize: Theme.titleSize
                    font.weight: Font.Bold
                    Accessible.role: Accessible.Heading
                    Accessible.name: frame.title
                }
            }
        }
    }
}

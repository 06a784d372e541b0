import QtQuick
import QtQuick.Controls.Basic

// A button the keyboard uses as fully as the pointer: Tab reaches it and
// rings it, and Enter presses it as Space does (Qt's buttons know Space only).
Button {
    id: button

    // the corner radius its focus ring follows
    property alias focusRadius: ring.controlRadius

    Keys.onReturnPressed: button.clicked()
    Keys.onEnterPressed: button.clicked()

    FocusRing {
        id: ring
    }
}

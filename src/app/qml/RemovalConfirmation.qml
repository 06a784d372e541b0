import QtQuick
import QtQuick.Layouts
import Kavira.App
import Kavira.Ui

// Asks before a property's files leave this device. It closes once the
// removal has succeeded and stays open when it fails.
Modal {
    id: dialog

    required property LibraryApp app

    objectName: "removalConfirmation"
    visible: dialog.app.dialogs.removalOpen && dialog.app.screen === "library"
    title: dialog.app.strings.removeTitle
    onCloseRequested: dialog.app.dialogs.removalCancelClicked()

    Column {
        Layout.fillWidth: true

        DialogText {
            objectName: "removalBody"
            width: parent.width
            content: dialog.app.dialogs.removalBody
        }

        DialogButtons {
            width: parent.width

            DialogButton {
                objectName: "removalCancelButton"
                text: dialog.app.strings.cancel
                onClicked: dialog.app.dialogs.removalCancelClicked()
            }
            // not disabled while the removal runs
            DialogButton {
                objectName: "removeButton"
                kind: "danger"
                text: dialog.app.strings.remove
                onClicked: dialog.app.dialogs.removalConfirmClicked()
            }
        }
    }
}

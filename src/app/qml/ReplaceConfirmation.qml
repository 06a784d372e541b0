import QtQuick
import QtQuick.Layouts
import Kavira.App
import Kavira.Ui

// Asks whether an import may replace the installed copy of its property.
// Keeping the installed copy, the backdrop and Escape all write nothing.
Modal {
    id: dialog

    required property LibraryApp app

    objectName: "replaceConfirmation"
    visible: dialog.app.dialogs.confirmationOpen && dialog.app.screen === "library"
    title: dialog.app.dialogs.confirmationTitle
    onCloseRequested: dialog.app.dialogs.keepInstalledClicked()

    Column {
        Layout.fillWidth: true

        DialogText {
            objectName: "replaceBody"
            width: parent.width
            content: dialog.app.dialogs.confirmationBody
        }

        DialogButtons {
            width: parent.width

            DialogButton {
                objectName: "keepInstalledButton"
                text: dialog.app.strings.keepInstalled
                onClicked: dialog.app.dialogs.keepInstalledClicked()
            }
            DialogButton {
                objectName: "replaceButton"
                kind: "primary"
                text: dialog.app.strings.replace
                onClicked: dialog.app.dialogs.replaceClicked()
            }
        }
    }
}

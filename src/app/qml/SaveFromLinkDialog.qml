import QtQuick
import QtQuick.Layouts
import Kavira.App
import Kavira.Ui

// The question an import link raises: nothing is downloaded until the user
// chooses to download and save. Cancel, the backdrop and Escape drop the link.
Modal {
    id: dialog

    required property LibraryApp app

    readonly property color urlColour: Theme.mutedText
    readonly property color urlBackground: Theme.wellFill
    readonly property int urlSize: Theme.captionSize
    readonly property int urlRadius: Theme.compactControlRadius
    readonly property int urlPadding: 8
    readonly property int urlGap: 10

    objectName: "saveFromLinkDialog"
    visible: dialog.app.downloads.linkPending && dialog.app.screen === "library"
    title: dialog.app.strings.savePropertyTitle
    onCloseRequested: dialog.app.downloads.dismissLinkClicked()

    Column {
        Layout.fillWidth: true
        spacing: dialog.urlGap

        DialogText {
            objectName: "linkQuestion"
            width: parent.width
            content: dialog.app.downloads.linkQuestion
        }

        // The whole URL, left to right, broken anywhere so that a long one
        // never widens the panel.
        Rectangle {
            width: parent.width
            height: url.implicitHeight + 2 * dialog.urlPadding
            radius: dialog.urlRadius
            color: dialog.urlBackground

            Text {
                id: url

                objectName: "linkUrl"
                x: dialog.urlPadding
                y: dialog.urlPadding
                width: parent.width - 2 * dialog.urlPadding
                text: TextRule.line(dialog.app.downloads.linkUrl, false)
                textFormat: Text.PlainText
                wrapMode: Text.WrapAnywhere
                horizontalAlignment: Text.AlignLeft
                color: dialog.urlColour
                font.pixelSize: dialog.urlSize
            }
        }

        DialogButtons {
            width: parent.width
            gap: 16 - dialog.urlGap

            DialogButton {
                objectName: "dismissLinkButton"
                text: dialog.app.strings.cancel
                onClicked: dialog.app.downloads.dismissLinkClicked()
            }
            DialogButton {
                objectName: "downloadAndSaveButton"
                kind: "primary"
                text: dialog.app.strings.downloadAndSave
                onClicked: dialog.app.downloads.downloadAndSaveClicked()
            }
        }
    }
}

import QtQuick
import QtQuick.Layouts
import Kavira.App
import Kavira.Ui

// The answer of an update check: checking, up to date, or a newer version
// with the published versions listed. Closing while it checks does not stop
// the check; its answer opens the dialog again.
Modal {
    id: dialog

    required property LibraryApp app

    readonly property color lineColour: Theme.mutedText
    readonly property color lineBackground: Theme.wellFill
    readonly property int lineSize: Theme.captionSize
    readonly property int lineRadius: Theme.compactControlRadius
    readonly property int linePadding: 6
    readonly property int lineGap: 4
    readonly property int listGap: 10
    readonly property string separator: " · "
    readonly property bool available: dialog.app.downloads.updateCheckState === "available"

    objectName: "updateCheckDialog"
    visible: dialog.app.downloads.updateCheckState !== "" && dialog.app.screen === "library"
    title: dialog.app.downloads.updateCheckTitle
    onCloseRequested: dialog.app.downloads.updateLaterClicked()

    Column {
        Layout.fillWidth: true
        spacing: dialog.listGap

        DialogText {
            objectName: "updateCheckBody"
            width: parent.width
            content: dialog.app.downloads.updateCheckBody
        }

        Column {
            objectName: "updateVersionList"
            width: parent.width
            spacing: dialog.lineGap
            visible: dialog.available

            Repeater {
                model: dialog.app.downloads.updateVersionLines

                // "v5" in bold, then the line's other parts
                Rectangle {
                    id: line

                    required property string modelData
                    readonly property int split: line.modelData.indexOf(dialog.separator)

                    width: parent.width
                    height: Math.max(version.implicitHeight, details.implicitHeight) + 2 * dialog.linePadding
                    radius: dialog.lineRadius
                    color: dialog.lineBackground

                    Row {
                        x: dialog.linePadding
                        y: dialog.linePadding
                        width: parent.width - 2 * dialog.linePadding

                        Text {
                            id: version

                            text: line.split < 0 ? line.modelData : line.modelData.slice(0, line.split)
                            textFormat: Text.PlainText
                            color: dialog.lineColour
                            font.pixelSize: dialog.lineSize
                            font.weight: Font.Bold
                        }
                        Text {
                            id: details

                            width: Math.min(implicitWidth, parent.width - version.width)
                            text: line.split < 0 ? "" : line.modelData.slice(line.split)
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            color: dialog.lineColour
                            font.pixelSize: dialog.lineSize
                        }
                    }
                }
            }
        }

        DialogButtons {
            width: parent.width
            gap: 16 - dialog.listGap
            visible: dialog.available

            DialogButton {
                objectName: "updateLaterButton"
                text: dialog.app.strings.later
                onClicked: dialog.app.downloads.updateLaterClicked()
            }
            DialogButton {
                objectName: "updateNowButton"
                kind: "primary"
                text: dialog.app.strings.updateNow
                onClicked: dialog.app.downloads.updateNowClicked()
            }
        }
    }
}

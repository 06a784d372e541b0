import QtQuick
import QtQuick.Layouts
import Kavira.App
import Kavira.Ui

// Shows a running download: its label, a bar and the sizes. Cancel, the
// backdrop and Escape all cancel it; the dialog stays until the download
// has ended with the cancellation.
Modal {
    id: dialog

    required property LibraryApp app

    readonly property color labelColour: Theme.bodyText
    readonly property color trackColour: Theme.progressTrack
    readonly property color fillColour: Theme.ink
    readonly property color sizesColour: Theme.faintText
    readonly property int labelSize: Theme.textSize
    readonly property int sizesSize: Theme.captionSize
    readonly property int barHeight: 8
    readonly property int barGap: 10
    readonly property int easingMs: 200
    readonly property int buttonGap: 14
    // how much of the bar is filled while the size is unknown
    readonly property real unknownFraction: 0.3
    readonly property bool totalKnown: dialog.app.downloads.downloadTotal > 0
    // rounded to a whole percent, as the line under the bar reads
    readonly property real fraction: dialog.totalKnown
        ? Math.min(100, Math.round(dialog.app.downloads.downloadReceived * 100 / dialog.app.downloads.downloadTotal)) / 100
        : dialog.unknownFraction

    objectName: "downloadProgressDialog"
    visible: dialog.app.downloads.downloading && dialog.app.screen === "library"
    title: dialog.app.strings.downloadingProperty
    onCloseRequested: dialog.app.downloads.cancelDownloadClicked()

    Column {
        Layout.fillWidth: true
        spacing: dialog.barGap

        DialogText {
            objectName: "downloadLabel"
            width: parent.width
            content: dialog.app.downloads.downloadLabel
            color: dialog.labelColour
            font.pixelSize: dialog.labelSize
        }

        Rectangle {
            objectName: "downloadTrack"
            width: parent.width
            height: dialog.barHeight
            radius: height / 2
            color: dialog.trackColour
            Accessible.role: Accessible.ProgressBar
            Accessible.name: dialog.app.downloads.downloadSizes

            Rectangle {
                objectName: "downloadFill"
                // the bar fills from the start side of the language
                anchors.left: parent.left
                height: parent.height
                width: parent.width * dialog.fraction
                radius: height / 2
                color: dialog.fillColour

                Behavior on width {
                    NumberAnimation { duration: dialog.easingMs; easing.type: Easing.OutQuad }
                }
            }
        }

        // the line reads in the screen's direction; each size within it left to right
        Text {
            objectName: "downloadSizes"
            width: parent.width
            text: TextRule.line(dialog.app.downloads.downloadSizes, LayoutMirroring.enabled)
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignLeft
            color: dialog.sizesColour
            font.pixelSize: dialog.sizesSize
        }

        DialogButtons {
            width: parent.width
            gap: dialog.buttonGap - dialog.barGap

            DialogButton {
                objectName: "cancelDownloadButton"
                text: dialog.app.strings.cancelDownload
                onClicked: dialog.app.downloads.cancelDownloadClicked()
            }
        }
    }
}

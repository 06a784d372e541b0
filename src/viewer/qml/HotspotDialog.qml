import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Kavira.Ui
import Kavira.Viewer

// The content of the hotspot a visitor selected, in a modal dialog named by
// its title over the whole viewer (layer 35).
//
// Placed by the tour viewer while a hotspot is open, filling the viewer:
//   HotspotDialog {
//       strings: <ViewerStrings::textMap() of the viewer's language>
//       hotspot: <the open hotspot: toQml(TourHotspot), OverlayValues.h>
//       opener: <the ExternalOpener its links and documents go to>
//       onClose: <close the open hotspot>
//   }
// `close` comes from the close button, a click on the overlay outside the
// card, and Escape anywhere in the window; a playing film has stopped by
// then. The viewer destroys the dialog (or changes `hotspot`) in answer.
Item {
    id: dialog

    required property var strings
    required property var hotspot
    required property ExternalOpener opener

    readonly property int cardWidth: Theme.hotspotDialogWidth
    readonly property color cardColour: Theme.darkSurface
    readonly property color titleColour: Theme.lightText
    readonly property color descriptionColour: Theme.softText
    readonly property color linkBackground: Theme.highlight
    readonly property int imageRadius: Theme.controlRadius

    signal close()

    function requestClose() {
        if (videoLoader.item)
            videoLoader.item.release()
        dialog.close()
    }

    objectName: "hotspotDialog"
    z: 35
    anchors.fill: parent
    LayoutMirroring.enabled: strings.dir === "rtl"
    LayoutMirroring.childrenInherit: true

    HotspotDialogModel {
        id: hotspotModel
        strings: dialog.strings
        hotspot: dialog.hotspot
        opener: dialog.opener
    }

    Modal {
        id: frame
        title: hotspotModel.title
        titleShown: false
        dark: true
        panelWidth: dialog.cardWidth
        onCloseRequested: dialog.requestClose()

        RowLayout {
            Layout.fillWidth: true
            spacing: 12

            Text {
                objectName: "hotspotIcon"
                visible: hotspotModel.icon !== ""
                Layout.alignment: Qt.AlignTop
                // the icon and a space before the title
                text: hotspotModel.icon + " "
                textFormat: Text.PlainText
                font.family: "Noto Color Emoji"
                font.pixelSize: Theme.headingSize
                lineHeight: 1.3
                Accessible.ignored: true
            }
            Text {
                objectName: "hotspotTitle"
                Layout.fillWidth: true
                Layout.alignment: Qt.AlignTop
                text: TextRule.name(hotspotModel.title, LayoutMirroring.enabled)
                textFormat: Text.PlainText
                // the start side of the page, whatever the text's own direction
                horizontalAlignment: Text.AlignLeft
                wrapMode: Text.Wrap
                color: dialog.titleColour
                font.pixelSize: Theme.headingSize
                font.weight: Font.Bold
                lineHeight: 1.3
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
            CloseButton {
                objectName: "hotspotClose"
                Layout.alignment: Qt.AlignTop
                padding: 4
                accessibleName: dialog.strings.close
                onClicked: dialog.requestClose()
            }
        }

        Text {
            objectName: "hotspotDescription"
            visible: hotspotModel.description !== ""
            Layout.fillWidth: true
            Layout.topMargin: 10
            text: hotspotModel.description
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignLeft
            wrapMode: Text.Wrap
            color: dialog.descriptionColour
            font.pixelSize: Theme.textSize
            lineHeight: 1.6
        }

        Image {
            id: image
            objectName: "hotspotImage"
            visible: hotspotModel.content === HotspotDialogModel.Image
            Layout.fillWidth: true
            Layout.topMargin: 12
            // full width at the picture's own proportions; nothing while it fails
            Layout.preferredHeight: implicitWidth > 0 ? width * implicitHeight / implicitWidth : 0
            source: visible ? hotspotModel.mediaUrl : ""
            asynchronous: true
            fillMode: Image.PreserveAspectFit
            sourceSize.width: 2 * dialog.cardWidth
            Accessible.role: Accessible.Graphic
            Accessible.name: hotspotModel.title

            RoundedCorners {
                anchors.fill: parent
                radius: dialog.imageRadius
                colour: dialog.cardColour
            }
        }

        Loader {
            id: videoLoader
            objectName: "hotspotVideo"
            active: hotspotModel.content === HotspotDialogModel.Video
            visible: active
            Layout.fillWidth: true
            Layout.topMargin: 12
            Layout.preferredHeight: item ? item.implicitHeight : 0
            sourceComponent: HotspotVideo {
                source: hotspotModel.mediaUrl
                texts: hotspotModel.overlayTexts
                cardColour: dialog.cardColour
            }
        }

        OverlayButton {
            objectName: "hotspotLink"
            visible: hotspotModel.content === HotspotDialogModel.Link
            Layout.topMargin: 12
            Layout.alignment: Qt.AlignLeft
            maximumWidth: parent ? parent.width : Infinity
            glyph: hotspotModel.linkGlyph
            text: hotspotModel.linkText
            opens: hotspotModel.linkOpens
            refusal: hotspotModel.linkRefusal
            background: dialog.linkBackground
            fontSize: Theme.textSize
            horizontalPadding: 18
            verticalPadding: 10
            gap: 4
            onActivated: hotspotModel.openLink()
        }
    }
}

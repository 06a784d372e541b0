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
    // Line heights as multiples of the font size, set in pixels: Qt's
    // proportional line height multiplies the font's natural height, which
    // is itself about 1.4 times the size.
    readonly property real titleLineHeight: 1.3
    readonly property real textLineHeight: 1.6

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

            // The icon stands before the title as a word of its heading would:
            // a space apart, on the title's baseline.
            Item {
                Layout.fillWidth: true
                Layout.alignment: Qt.AlignTop
                implicitHeight: title.implicitHeight

                Text {
                    id: icon
                    objectName: "hotspotIcon"
                    visible: hotspotModel.icon !== ""
                    anchors.left: parent.left
                    anchors.baseline: title.baseline
                    text: hotspotModel.icon
                    textFormat: Text.PlainText
                    font.family: "Noto Color Emoji"
                    font.pixelSize: Theme.headingSize
                    Accessible.ignored: true
                }
                Text {
                    id: title
                    objectName: "hotspotTitle"
                    anchors.left: hotspotModel.icon !== "" ? icon.right : parent.left
                    anchors.leftMargin: hotspotModel.icon !== "" ? titleMetrics.advanceWidth(" ") : 0
                    anchors.right: parent.right
                    text: TextRule.name(hotspotModel.title, LayoutMirroring.enabled)
                    textFormat: Text.PlainText
                    // the start side of the page, whatever the text's own direction
                    horizontalAlignment: Text.AlignLeft
                    wrapMode: Text.Wrap
                    color: dialog.titleColour
                    font.pixelSize: Theme.headingSize
                    font.weight: Font.Bold
                    lineHeightMode: Text.FixedHeight
                    lineHeight: font.pixelSize * dialog.titleLineHeight
                    Accessible.role: Accessible.Heading
                    Accessible.name: text

                    FontMetrics {
                        id: titleMetrics
                        font: title.font
                    }
                }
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
            lineHeightMode: Text.FixedHeight
            lineHeight: font.pixelSize * dialog.textLineHeight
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

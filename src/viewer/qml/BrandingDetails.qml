import QtQuick
import QtQuick.Layouts
import Kavira.Ui
import Kavira.Viewer

// The content of the details dialog: logo, project and contact name, the
// facts, the marketing text and the contact actions.
ColumnLayout {
    id: details

    required property BrandingPanelModel brandingModel

    readonly property color titleColour: Theme.lightText
    readonly property color mutedColour: Theme.dimText
    readonly property color descriptionColour: Theme.softText
    readonly property int logoHeight: 44
    readonly property int logoMaxWidth: 140
    // a multiple of the font size, set in pixels: Qt's proportional line
    // height multiplies the font's natural height, about 1.4 times the size
    readonly property real descriptionLineHeight: 1.6

    spacing: 0

    RowLayout {
        Layout.fillWidth: true
        Layout.bottomMargin: 12
        spacing: 12

        Image {
            objectName: "detailsLogo"
            visible: details.brandingModel.logoUrl !== ""
            Layout.alignment: Qt.AlignVCenter
            Layout.preferredHeight: details.logoHeight
            Layout.preferredWidth: implicitHeight > 0
                                   ? Math.min(details.logoMaxWidth, details.logoHeight * implicitWidth / implicitHeight) : 0
            source: details.brandingModel.logoUrl
            asynchronous: true
            fillMode: Image.PreserveAspectFit
            sourceSize.height: 2 * details.logoHeight
            // the name beside it says who it is
            Accessible.ignored: true
        }

        Column {
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignVCenter
            spacing: 2

            Text {
                objectName: "detailsProjectName"
                width: parent.width
                text: TextRule.name(details.brandingModel.projectName, LayoutMirroring.enabled)
                textFormat: Text.PlainText
                // the start side of the page, whatever the text's own direction
                horizontalAlignment: Text.AlignLeft
                wrapMode: Text.Wrap
                color: details.titleColour
                font.pixelSize: Theme.headingSize
                font.weight: Font.Bold
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
            Text {
                objectName: "detailsContactName"
                visible: details.brandingModel.contactName !== ""
                width: parent.width
                text: TextRule.name(details.brandingModel.contactName, LayoutMirroring.enabled)
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignLeft
                wrapMode: Text.Wrap
                color: details.mutedColour
                font.pixelSize: Theme.smallTextSize
            }
        }
    }

    Flow {
        objectName: "detailsFacts"
        visible: details.brandingModel.facts.length > 0
        Layout.fillWidth: true
        Layout.bottomMargin: 12
        spacing: 8

        Repeater {
            model: details.brandingModel.facts
            delegate: FactChip {
                required property var modelData
                objectName: "fact:" + modelData.key
                label: modelData.label
                value: modelData.value
            }
        }
    }

    Text {
        objectName: "detailsDescription"
        visible: details.brandingModel.marketingDescription !== ""
        Layout.fillWidth: true
        Layout.bottomMargin: 14
        text: details.brandingModel.marketingDescription
        textFormat: Text.PlainText
        horizontalAlignment: Text.AlignLeft
        wrapMode: Text.Wrap
        color: details.descriptionColour
        font.pixelSize: Theme.textSize
        lineHeightMode: Text.FixedHeight
        lineHeight: font.pixelSize * details.descriptionLineHeight
    }

    Flow {
        objectName: "detailsActions"
        Layout.fillWidth: true
        spacing: 8

        Repeater {
            model: details.brandingModel.actions
            delegate: OverlayButton {
                required property var modelData
                objectName: "action:" + modelData.name
                glyph: modelData.glyph
                text: modelData.text
                leftToRightText: modelData.leftToRight
                background: modelData.background
                opens: modelData.opens
                refusal: modelData.refusal
                maximumWidth: details.width
                onActivated: details.brandingModel.activate(modelData.name)
            }
        }
    }
}

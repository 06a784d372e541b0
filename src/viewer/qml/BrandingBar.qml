import QtQuick
import Kavira.Ui

// The branding panel's top bar: the agency's logo, or only without one the
// contact name, and the details button in the accent colour.
Rectangle {
    id: bar

    required property var strings
    required property string logoUrl
    required property string contactName
    required property color accent

    readonly property color barColour: Theme.glass
    readonly property color textColour: Theme.lightText
    readonly property int logoHeight: 30
    readonly property int logoMaxWidth: 110

    signal detailsRequested()

    objectName: "brandingBar"
    width: row.implicitWidth + 2 * 10
    height: row.implicitHeight + 2 * 6
    radius: Theme.floatingRadius
    color: barColour

    Row {
        id: row
        x: 10
        y: 6
        spacing: 8

        Image {
            id: logo
            objectName: "brandingLogo"
            visible: bar.logoUrl !== ""
            anchors.verticalCenter: parent.verticalCenter
            height: bar.logoHeight
            width: implicitHeight > 0 ? Math.min(bar.logoMaxWidth, height * implicitWidth / implicitHeight) : 0
            source: bar.logoUrl
            asynchronous: true
            fillMode: Image.PreserveAspectFit
            sourceSize.height: 2 * bar.logoHeight
            Accessible.role: Accessible.Graphic
            Accessible.name: bar.strings.logoAlt
        }

        ElidedLabel {
            objectName: "brandingContactName"
            visible: bar.logoUrl === "" && bar.contactName !== ""
            anchors.verticalCenter: parent.verticalCenter
            width: Math.min(implicitWidth, Theme.markerTitleWidth)
            text: TextRule.name(bar.contactName, LayoutMirroring.enabled)
            color: bar.textColour
            font.pixelSize: Theme.smallTextSize
            font.weight: Font.DemiBold
        }

        OverlayButton {
            objectName: "brandingDetailsButton"
            anchors.verticalCenter: parent.verticalCenter
            glyph: "ℹ"
            text: bar.strings.details
            background: bar.accent
            horizontalPadding: 12
            verticalPadding: 6
            onActivated: bar.detailsRequested()
        }
    }
}

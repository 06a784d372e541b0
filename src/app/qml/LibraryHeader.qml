import QtQuick
import Kavira.App
import Kavira.Ui

// The title group at the start and the toolbar at the end; on a window too
// narrow for both in one row, the toolbar goes under the title.
Item {
    id: header

    required property LibraryApp app

    readonly property color accent: Theme.accent
    readonly property color textColour: Theme.ink
    readonly property color subtitleColour: Theme.mutedText
    readonly property int gap: 12
    readonly property int logoHeight: 42
    // the mark's 880 × 1280 proportions
    readonly property real logoWidth: header.logoHeight * 880 / 1280
    readonly property bool oneRow: titleGroup.implicitWidth + header.gap + toolbar.naturalWidth <= header.width

    objectName: "libraryHeader"
    implicitHeight: header.oneRow ? Math.max(titleGroup.implicitHeight, toolbar.height)
                                  : titleGroup.implicitHeight + header.gap + toolbar.height

    Item {
        id: titleGroup

        implicitWidth: header.logoWidth + header.gap + Math.max(heading.implicitWidth, subtitleRow.implicitWidth)
        implicitHeight: Math.max(header.logoHeight, titleText.implicitHeight)
        width: Math.min(implicitWidth, header.width)
        height: implicitHeight
        anchors.left: parent.left
        y: header.oneRow ? (header.height - height) / 2 : 0

        Image {
            id: logo
            anchors.left: parent.left
            anchors.verticalCenter: parent.verticalCenter
            width: header.logoWidth
            height: header.logoHeight
            source: "qrc:/kavira/kavira-mark.svg"
            sourceSize: Qt.size(Math.ceil(header.logoWidth * 2), header.logoHeight * 2)
            Accessible.ignored: true
        }

        Column {
            id: titleText
            anchors.left: logo.right
            anchors.leftMargin: header.gap
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            spacing: 2

            // The product's title reads left to right in every language and
            // stands at the start side.
            Item {
                width: parent.width
                height: heading.implicitHeight
                Row {
                    id: heading
                    objectName: "productTitle"
                    // at the start side, though its own letters never mirror
                    x: parent.LayoutMirroring.enabled ? parent.width - width : 0
                    LayoutMirroring.enabled: false
                    Accessible.role: Accessible.Heading
                    Accessible.name: "KAVIRA Viewer"
                    Text {
                        text: "KAVIRA"
                        color: header.accent
                        font.pixelSize: 24
                        font.bold: true
                        font.letterSpacing: 24 * 0.04
                    }
                    Text {
                        text: " Viewer"
                        color: header.textColour
                        font.pixelSize: 24
                        font.bold: true
                        font.letterSpacing: 24 * 0.04
                    }
                }
            }

            Item {
                width: parent.width
                height: subtitleRow.implicitHeight
                Row {
                    id: subtitleRow
                    anchors.left: parent.left
                    spacing: 8
                    Text {
                        objectName: "subtitle"
                        anchors.verticalCenter: parent.verticalCenter
                        text: TextRule.line(header.app.subtitle, LayoutMirroring.enabled)
                        textFormat: Text.PlainText
                        color: header.subtitleColour
                        font.pixelSize: Theme.textSize
                    }
                    SyncBadge {
                        anchors.verticalCenter: parent.verticalCenter
                        app: header.app
                    }
                }
            }
        }
    }

    // At the end in one row, at the start under the title. (Placed by x
    // and y: anchors that come and go with the window's width are not
    // reliably re-applied.)
    LibraryToolbar {
        id: toolbar

        readonly property bool atRightEdge: header.oneRow !== (header.app.strings.dir === "rtl")

        app: header.app
        width: Math.min(toolbar.naturalWidth, header.width)
        x: toolbar.atRightEdge ? header.width - toolbar.width : 0
        y: header.oneRow ? (header.height - toolbar.height) / 2 : titleGroup.height + header.gap
    }
}

import QtQuick
import QtQuick.Controls.Basic
import Kavira.App
import Kavira.Ui

// One installed property in the grid: its cover, name, address, facts,
// import date and collection, and the buttons that act on it.
Rectangle {
    id: card

    required property LibraryApp app
    required property string projectId
    required property string name
    required property string address
    required property string version
    required property string floors
    required property string positions
    required property string size
    required property string importedOn
    required property string collection
    required property bool hasSourceUrl
    required property string coverSource
    required property string coverAlt
    required property color pageColour

    // A tour is opened from the card by this control (the cover or Open).
    signal opening(Item control)

    readonly property color border: Theme.cardBorder
    readonly property color addressColour: Theme.mutedText
    readonly property color factsColour: Theme.faintText
    readonly property color linkColour: Theme.mutedText
    readonly property color deleteBorder: Theme.dangerBorder
    readonly property color deleteText: Theme.danger
    readonly property int cornerRadius: Theme.cardRadius
    readonly property int verticalPadding: 12
    readonly property int horizontalPadding: 14
    readonly property int lineGap: 6
    // The height below the cover, which the grid needs before any card exists.
    readonly property real bodyHeight: 2 * card.verticalPadding + details.implicitHeight + card.lineGap
                                       + actions.implicitHeight

    objectName: "propertyCard"
    color: Theme.surface
    radius: card.cornerRadius
    Accessible.role: Accessible.Grouping
    Accessible.name: card.name

    CardCover {
        id: cover
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        height: width / 2
        source: card.coverSource
        alternative: card.coverAlt
        tip: card.app.strings.openTour
        pageColour: card.pageColour
        onClicked: {
            card.opening(cover);
            card.app.coverClicked(card.projectId);
        }
    }

    Column {
        id: details
        anchors.top: cover.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.topMargin: card.verticalPadding
        anchors.leftMargin: card.horizontalPadding
        anchors.rightMargin: card.horizontalPadding
        spacing: card.lineGap

        ElidedLabel {
            objectName: "cardName"
            width: parent.width
            text: TextRule.name(card.name, LayoutMirroring.enabled)
            horizontalAlignment: Text.AlignLeft
            font.pixelSize: Theme.emphasisSize
            font.bold: true
            color: Theme.ink
        }
        ElidedLabel {
            objectName: "cardAddress"
            width: parent.width
            visible: card.address !== ""
            text: TextRule.name(card.address, LayoutMirroring.enabled)
            horizontalAlignment: Text.AlignLeft
            font.pixelSize: Theme.smallTextSize
            color: card.addressColour
        }
        // The version and the size read left to right in every language.
        Row {
            objectName: "cardFacts"
            // full width, so that right to left it starts at the right edge
            width: parent.width
            Text {
                objectName: "cardVersion"
                text: TextRule.line(card.version, false)
                textFormat: Text.PlainText
                LayoutMirroring.enabled: false
                font.pixelSize: Theme.captionSize
                color: card.factsColour
            }
            Text { text: " · "; font.pixelSize: 12; color: card.factsColour }
            Text {
                objectName: "cardFloors"
                text: TextRule.line(card.floors, LayoutMirroring.enabled)
                textFormat: Text.PlainText
                font.pixelSize: Theme.captionSize
                color: card.factsColour
            }
            Text { text: " · "; font.pixelSize: 12; color: card.factsColour }
            Text {
                objectName: "cardPositions"
                text: TextRule.line(card.positions, LayoutMirroring.enabled)
                textFormat: Text.PlainText
                font.pixelSize: Theme.captionSize
                color: card.factsColour
            }
            Text { text: " · "; font.pixelSize: 12; color: card.factsColour }
            Text {
                objectName: "cardSize"
                text: TextRule.line(card.size, false)
                textFormat: Text.PlainText
                LayoutMirroring.enabled: false
                font.pixelSize: Theme.captionSize
                color: card.factsColour
            }
        }
        Text {
            objectName: "cardImportedOn"
            width: parent.width
            text: TextRule.line(card.importedOn, LayoutMirroring.enabled)
            textFormat: Text.PlainText
            elide: Text.ElideRight
            horizontalAlignment: Text.AlignLeft
            font.pixelSize: Theme.captionSize
            color: card.factsColour
        }
        Item {
            width: parent.width
            height: collectionLink.implicitHeight
            AbstractButton {
            id: collectionLink
            objectName: "collectionLink"
            anchors.left: parent.left
            hoverEnabled: true
            implicitWidth: folder.implicitWidth
            implicitHeight: folder.implicitHeight
            Accessible.role: Accessible.Link
            Accessible.name: card.collection
            onClicked: card.app.dialogs.collectionLinkClicked(card.projectId)
            Keys.onReturnPressed: collectionLink.clicked()
            Keys.onEnterPressed: collectionLink.clicked()
            contentItem: FolderLabel {
                id: folder
                name: card.collection
                colour: card.linkColour
                textSize: Theme.captionSize
                underline: true
            }

            FocusRing {
                controlRadius: Theme.smallControlRadius
            }
        }
        }
    }

    Row {
        id: actions
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.leftMargin: card.horizontalPadding
        anchors.rightMargin: card.horizontalPadding
        anchors.bottomMargin: card.verticalPadding
        spacing: 8

        CardButton {
            id: openButton
            objectName: "openButton"
            width: actions.width - (update.visible ? update.width + actions.spacing : 0) - remove.width
                   - actions.spacing
            filled: true
            text: card.app.strings.open
            enabled: !card.app.busy
            onClicked: {
                card.opening(openButton);
                card.app.openClicked(card.projectId);
            }
        }
        CardButton {
            id: update
            objectName: "updateButton"
            visible: card.hasSourceUrl
            text: "⟳"
            tip: card.app.strings.checkUpdateTooltip
            enabled: !card.app.busy && !card.app.downloads.downloading
            onClicked: card.app.downloads.checkUpdateClicked(card.projectId)
        }
        CardButton {
            id: remove
            objectName: "deleteButton"
            text: card.app.strings.delete
            borderColour: card.deleteBorder
            textColour: card.deleteText
            enabled: !card.app.busy
            onClicked: card.app.dialogs.deleteClicked(card.projectId)
        }
    }

    // the outline over the cover's edges
    Rectangle {
        anchors.fill: parent
        radius: card.cornerRadius
        color: "transparent"
        border.width: 1
        border.color: card.border
    }
}

import QtQuick
import QtQuick.Controls.Basic
import Kavira.App
import Kavira.Ui

// Narrows the list to one collection; its first choice shows them all.
ComboBox {
    id: selector

    required property LibraryApp app

    readonly property color fill: Theme.surface
    readonly property color hoverFill: Theme.hoverFill
    readonly property color border: Theme.controlBorder
    readonly property color textColour: Theme.controlText
    readonly property int textSize: Theme.textSize

    objectName: "collectionSelector"
    // the empty value first: every collection
    model: [""].concat(selector.app.collectionChoices)
    currentIndex: Math.max(0, selector.model.indexOf(selector.app.collectionFilter))
    implicitHeight: 36
    implicitWidth: Math.max(160, labelMetrics.advanceWidth + 72)
    hoverEnabled: true
    font.pixelSize: selector.textSize
    Accessible.name: selector.app.strings.filterByCollection
    onActivated: index => selector.app.collectionFilter = selector.model[index]
    // Enter opens the list as Space does; in the open list it chooses
    Keys.onReturnPressed: selector.popup.open()
    Keys.onEnterPressed: selector.popup.open()

    FocusRing {}

    TextMetrics {
        id: labelMetrics
        font.pixelSize: selector.textSize
        text: selector.app.strings.allCollections
    }

    background: Rectangle {
        radius: Theme.controlRadius
        color: selector.hovered ? selector.hoverFill : selector.fill
        border.width: 1
        border.color: selector.border
    }

    contentItem: Item {
        implicitHeight: 20
        Loader {
            anchors.left: parent.left
            anchors.leftMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            sourceComponent: selector.currentIndex > 0 ? folderChoice : allChoice
        }
        Component {
            id: allChoice
            Text {
                text: selector.app.strings.allCollections
                color: selector.textColour
                font.pixelSize: selector.textSize
            }
        }
        Component {
            id: folderChoice
            FolderLabel {
                name: selector.model[selector.currentIndex]
                colour: selector.textColour
                textSize: selector.textSize
            }
        }
    }

    delegate: ItemDelegate {
        id: choice

        required property int index
        required property string modelData

        width: selector.popup.width
        // the list opens in the window's overlay, outside the screen's mirroring
        LayoutMirroring.enabled: selector.LayoutMirroring.enabled
        LayoutMirroring.childrenInherit: true
        highlighted: selector.highlightedIndex === choice.index
        Accessible.name: choice.index === 0 ? selector.app.strings.allCollections : choice.modelData
        contentItem: Item {
            implicitHeight: 20
            Text {
                anchors.left: parent.left
                anchors.verticalCenter: parent.verticalCenter
                visible: choice.index === 0
                text: selector.app.strings.allCollections
                color: selector.textColour
                font.pixelSize: selector.textSize
            }
            FolderLabel {
                anchors.left: parent.left
                anchors.verticalCenter: parent.verticalCenter
                visible: choice.index > 0
                name: choice.modelData
                colour: selector.textColour
                textSize: selector.textSize
            }
        }
    }
}

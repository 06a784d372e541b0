import QtQuick
import QtQuick.Layouts
import Kavira.Ui
import Kavira.Viewer

// The mini-map's header: the floor tabs (or the one floor's name) at the
// start, the size, full-screen and close buttons at the end.
Item {
    id: header

    required property MiniMapModel map

    readonly property color nameColour: Theme.dimText
    readonly property int paddingX: 8
    readonly property int paddingY: 6
    readonly property int textSize: Theme.captionSize

    implicitHeight: row.implicitHeight + 2 * paddingY

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.leftMargin: header.paddingX
        anchors.rightMargin: header.paddingX
        anchors.topMargin: header.paddingY
        anchors.bottomMargin: header.paddingY
        spacing: 8

        Flow {
            objectName: "floorTabs"
            visible: header.map.showsTabs
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignVCenter
            spacing: 4

            Repeater {
                model: header.map.floors
                delegate: FloorTab {
                    required property var modelData
                    floorId: modelData.id
                    name: modelData.name
                    shown: modelData.id === header.map.shownFloorId
                    onClicked: header.map.selectFloor(floorId)
                }
            }
        }

        ElidedLabel {
            objectName: "floorName"
            visible: !header.map.showsTabs
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignVCenter
            leftPadding: 6
            rightPadding: 6
            topPadding: 4
            bottomPadding: 4
            text: TextRule.name(header.map.shownFloorName, LayoutMirroring.enabled)
            color: header.nameColour
            font.pixelSize: header.textSize
        }

        Row {
            Layout.alignment: Qt.AlignVCenter
            spacing: 2

            MapHeaderButton {
                objectName: "mapSizeButton"
                visible: header.map.sizeButtonShown
                glyph: header.map.sizeGlyph
                label: header.map.sizeLabel
                tip: header.map.sizeLabel
                onClicked: header.map.toggleSize()
            }
            MapHeaderButton {
                objectName: "mapFullscreenButton"
                glyph: header.map.fullscreenGlyph
                label: header.map.fullscreenLabel
                tip: header.map.fullscreenLabel
                onClicked: header.map.toggleFullscreen()
            }
            MapHeaderButton {
                objectName: "mapCloseButton"
                glyph: header.map.closeGlyph
                label: header.map.closeLabel
                tip: header.map.closeTooltip
                onClicked: header.map.close()
            }
        }
    }
}

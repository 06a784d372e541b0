import QtQuick
import QtQuick.Layouts
import Kavira.Ui
import Kavira.Viewer

// The floor-plan mini-map over the panorama, in its four modes: only the
// Map button ("hidden"), a panel at the bottom end corner ("mini", "large")
// or spread over the whole viewer ("fullscreen"). It fills the viewer so
// that each form can place itself; where it draws nothing, input reaches the
// panorama. The model holds every rule; this only draws it.
Item {
    id: miniMap

    required property MiniMapModel map
    required property var strings
    // what the panorama's navigation bar takes along the bottom: the map
    // stands above it, so it never covers the bar's full-screen switch
    property int bottomInset: 0
    // what controls over the viewer take along its top: the full-screen
    // map's header and plan start below them, so neither hides the other
    property int topInset: 0

    readonly property bool fullscreen: map.mode === MiniMapModel.Fullscreen
    readonly property bool panelShown: map.hasFloor
                                       && (map.mode === MiniMapModel.Mini || map.mode === MiniMapModel.Large)
    // what of the panorama the panel or the Map button covers, where its
    // arrows must not hide (the full-screen map covers everything anyway)
    readonly property rect coveredArea: panel.visible ? Qt.rect(panel.x, panel.y, panel.width, panel.height)
                                        : mapButton.visible ? Qt.rect(mapButton.x, mapButton.y, mapButton.width,
                                                                      mapButton.height)
                                        : Qt.rect(0, 0, 0, 0)

    // The panel does not blur the panorama behind it: the panorama is drawn
    // beneath the scene, where no item can read it back, and under a panel
    // this opaque a 4 px blur would change it by about one level in 255.
    readonly property color panelColour: Theme.glassStrong
    readonly property color fullscreenColour: Theme.fullscreenMapFill
    readonly property color textColour: Theme.lightText
    readonly property color shadowColour: Theme.floatingShadow
    readonly property int margin: Theme.viewerEdge
    readonly property int miniWidth: 280
    readonly property int largeWidth: 460
    readonly property int panelRadius: Theme.floatingRadius
    readonly property int shadowBlur: 30
    readonly property int shadowOffset: 8
    readonly property int bodyPadding: 8
    readonly property int fullscreenPadding: 24
    // of the window's height, what the full-screen plan leaves to the rest
    readonly property int fullscreenReserve: 140

    objectName: "miniMap"

    Shortcut {
        sequence: "Escape"
        context: Qt.WindowShortcut
        enabled: miniMap.visible && miniMap.fullscreen
        onActivated: miniMap.map.escape()
    }

    MapButton {
        id: mapButton
        objectName: "mapButton"
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: miniMap.margin
        anchors.bottomMargin: miniMap.margin + miniMap.bottomInset
        visible: miniMap.map.mode === MiniMapModel.Hidden
        text: miniMap.strings.mapButton
        Accessible.name: miniMap.strings.showMap
        onClicked: miniMap.map.showMap()
    }

    BoxShadow {
        anchors.fill: panel
        anchors.margins: -extent
        visible: panel.visible
        radius: miniMap.panelRadius
        blur: miniMap.shadowBlur
        offsetY: miniMap.shadowOffset
        color: miniMap.shadowColour
    }

    Rectangle {
        id: panel
        objectName: "miniMapPanel"
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: miniMap.margin
        anchors.bottomMargin: miniMap.margin + miniMap.bottomInset
        visible: miniMap.panelShown
        width: miniMap.map.mode === MiniMapModel.Large ? miniMap.largeWidth : miniMap.miniWidth
        height: panelColumn.implicitHeight
        radius: miniMap.panelRadius
        color: miniMap.panelColour
        Accessible.role: Accessible.Grouping
        Accessible.name: miniMap.strings.tourMap

        // the panel is the map's, not the panorama's: no drag or wheel goes through
        PointerShield {}

        Column {
            id: panelColumn
            width: parent.width

            MapHeader {
                width: parent.width
                map: miniMap.map
                visible: panel.visible
            }
            Item {
                width: parent.width
                height: panelPlan.height + miniMap.bodyPadding

                PlanFrame {
                    id: panelPlan
                    x: miniMap.bodyPadding
                    map: miniMap.map
                    maxWidth: parent.width - 2 * miniMap.bodyPadding
                }
            }
        }
    }

    Rectangle {
        id: fullscreenMap
        objectName: "fullscreenMap"
        anchors.fill: parent
        visible: miniMap.fullscreen && miniMap.map.hasFloor
        color: miniMap.fullscreenColour
        Accessible.role: Accessible.Grouping
        Accessible.name: miniMap.strings.tourMap

        PointerShield {}

        ColumnLayout {
            anchors.fill: parent
            anchors.topMargin: miniMap.topInset
            spacing: 0

            MapHeader {
                Layout.fillWidth: true
                map: miniMap.map
                visible: fullscreenMap.visible
            }
            Item {
                id: fullscreenBody
                Layout.fillWidth: true
                Layout.fillHeight: true

                PlanFrame {
                    anchors.centerIn: parent
                    map: miniMap.map
                    maxWidth: fullscreenBody.width - 2 * miniMap.fullscreenPadding
                    // nor taller than the body, now that the body starts below the top inset
                    maxHeight: Math.min(miniMap.Window.height - miniMap.fullscreenReserve,
                                        fullscreenBody.height - 2 * miniMap.fullscreenPadding)
                }
            }
        }
    }
}

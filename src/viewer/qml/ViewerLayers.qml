import QtQuick
import Kavira.Ui
import Kavira.Renderer
import Kavira.Viewer

// The layers of one open tour, filling its parent: the panorama of the
// current position with its markers (the renderer area, where the error
// overlay of a panorama that failed also lies), the mini-map, the branding
// panel, the moving notice and the open hotspot, stacked in the viewer's
// layer order.
// Without a visible position it shows only the no-positions text.
// Everything it shows and does is the viewer's (TourViewer).
Rectangle {
    id: root

    required property TourViewer viewer
    // the band along the top that controls laid over the viewer take: what
    // spreads over the whole viewer starts its own controls below it
    property int topInset: 0
    // Whether the window fills the screen, which its owner decides: the
    // panorama only asks (fullScreenRequested), and then it alone shows.
    property bool fullScreen: false
    readonly property var strings: viewer.strings
    readonly property bool rightToLeft: strings.dir === "rtl"

    signal fullScreenRequested(bool on)

    readonly property color background: Theme.night
    readonly property color emptyBackground: Theme.darkSurface
    readonly property color emptyText: Theme.dimText
    readonly property int emptyPadding: 24
    readonly property int emptyTextSize: Theme.largeTextSize
    // the layers over the renderer area, bottom to top
    readonly property int mapLayer: 20
    readonly property int noticeLayer: 25
    readonly property int fullscreenMapLayer: 30
    readonly property int hotspotLayer: 35
    readonly property int noticeTop: 14
    // the panorama view's navigation bar along the bottom, once shown
    readonly property int navigationBarHeight: 40

    objectName: "tourViewer"
    anchors.fill: parent
    // The panorama is drawn beneath the whole scene: once it shows, this
    // background must not hide it.
    color: viewer.panoramaShown ? "transparent" : background
    LayoutMirroring.enabled: rightToLeft
    LayoutMirroring.childrenInherit: true

    Rectangle {
        objectName: "noPositions"
        anchors.fill: parent
        visible: !root.viewer.hasPositions
        color: root.emptyBackground

        Text {
            anchors.fill: parent
            anchors.margins: root.emptyPadding
            text: root.strings.noPositions
            color: root.emptyText
            font.pixelSize: root.emptyTextSize
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
        }
    }

    // The panorama area reads left to right in every language. Its view
    // comes on the turn after the viewer opens and goes when it closes; the
    // viewer starts it and follows it.
    Loader {
        id: rendererArea
        objectName: "rendererArea"
        anchors.fill: parent
        visible: root.viewer.hasPositions
        active: root.viewer.rendererDue
        // made between frames, like the layers around it
        asynchronous: true
        LayoutMirroring.enabled: false
        LayoutMirroring.childrenInherit: true
        sourceComponent: PanoramaView {
            id: panorama
            fullScreen: root.fullScreen
            // arrows step out from under the map
            markers.coveredArea: miniMap.coveredArea
            onFullScreenRequested: on => root.fullScreenRequested(on)
            // A panorama that failed costs only its own position: the
            // message lies over the panorama area alone, beneath the
            // markers, so arrows, the mini-map and the floors still lead on.
            ErrorOverlay {
                anchors.fill: parent
                text: TextRule.line(root.viewer.errorText, root.rightToLeft)
                positionName: TextRule.name(root.viewer.failedPositionName, root.rightToLeft)
                visible: root.viewer.errorText !== ""
            }
            PanoramaOverlay {
                view: panorama
                showsLoadError: false
            }
        }
        onLoaded: root.viewer.attachPanoramaView(item)
    }

    MiniMap {
        id: miniMap
        anchors.fill: parent
        z: map.mode === MiniMapModel.Fullscreen ? root.fullscreenMapLayer : root.mapLayer
        visible: root.viewer.hasPositions && root.viewer.showsMiniMap && !root.viewer.rendererFullScreen
        map: root.viewer.miniMap
        bottomInset: root.viewer.panoramaShown ? root.navigationBarHeight : 0
        topInset: root.topInset
        strings: root.strings
    }

    MovingNotice {
        z: root.noticeLayer
        anchors.top: parent.top
        anchors.topMargin: root.noticeTop
        anchors.horizontalCenter: parent.horizontalCenter
        text: TextRule.line(root.viewer.movingNotice, LayoutMirroring.enabled)
        visible: text !== "" && !root.viewer.rendererFullScreen
    }

    // its top bar lies at 22, its dialogs at 36, both set by the panel
    BrandingPanel {
        visible: root.viewer.hasBranding && !root.viewer.rendererFullScreen
        strings: root.strings
        branding: root.viewer.branding
        display: root.viewer.display
        projectName: root.viewer.projectName
        leadSubmitter: root.viewer.leadSubmitter
        leadSuccessText: root.viewer.leadSuccessText
        opener: root.viewer.opener
        onCtaClick: (action) => root.viewer.reportAction(action)
    }

    // A hotspot opened by a click answers even in full screen, where the
    // other layers stand aside.
    Loader {
        z: root.hotspotLayer
        anchors.fill: parent
        active: root.viewer.hotspotOpen
        sourceComponent: HotspotDialog {
            strings: root.strings
            hotspot: root.viewer.openHotspotValue
            opener: root.viewer.opener
            onClose: root.viewer.closeHotspot()
        }
    }
}

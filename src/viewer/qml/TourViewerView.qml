import QtQuick
import Kavira.Ui
import Kavira.Viewer

// What shows a tour viewer, filling its parent; the library screen lays its
// own back button over it. It follows its viewer: each viewer (each opened
// tour) gets layers of its own, made afresh, and a closed viewer or none at
// all shows nothing. Old layers are let go before the next viewer is handed
// on; until they are gone, on the next turn, their bindings still have a
// viewer to read.
Item {
    id: root

    required property TourViewer viewer
    // the band along the top where whoever shows it lays controls of its own
    property int topInset: 0
    // the window's full screen, which the panorama asks its owner for
    property bool fullScreen: false

    signal fullScreenRequested(bool on)

    anchors.fill: parent

    // The layers are made a little at a time between frames, so opening a
    // tour never holds the window still; until they are whole the viewer's
    // own background stands in for them.
    Rectangle {
        objectName: "viewerPending"
        anchors.fill: parent
        visible: layers.active && layers.status !== Loader.Ready
        color: Theme.night
    }

    Loader {
        id: layers

        property TourViewer shownViewer: null

        anchors.fill: parent
        active: false
        asynchronous: true
        sourceComponent: ViewerLayers {
            viewer: layers.shownViewer
            topInset: root.topInset
            fullScreen: root.fullScreen
            onFullScreenRequested: on => root.fullScreenRequested(on)
        }
    }

    function showViewer() {
        const next = root.viewer && !root.viewer.closed ? root.viewer : null;
        if (layers.active && layers.shownViewer === next)
            return;
        layers.active = false;
        // layers let go of may linger until the next turn: they keep their
        // viewer, which goes after them
        if (next === null)
            return;
        layers.shownViewer = next;
        layers.active = true;
    }

    onViewerChanged: showViewer()
    Component.onCompleted: showViewer()

    Connections {
        target: root.viewer
        function onClosing() {
            root.showViewer();
        }
    }
}

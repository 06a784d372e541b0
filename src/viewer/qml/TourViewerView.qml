import QtQuick
import Kavira.Viewer

// What shows a tour viewer, filling its parent; the library screen lays its
// own back button over it. It follows its viewer: each viewer (each opened
// tour) gets layers of its own, made afresh, and a closed viewer or none at
// all shows nothing. Old layers are let go before the next viewer is handed
// on, so no binding of theirs ever sees a viewer other than their own.
Item {
    id: root

    required property TourViewer viewer
    // the band along the top where whoever shows it lays controls of its own
    property int topInset: 0
    // the window's full screen, which the panorama asks its owner for
    property bool fullScreen: false

    signal fullScreenRequested(bool on)

    anchors.fill: parent

    Loader {
        id: layers

        property TourViewer shownViewer: null

        anchors.fill: parent
        active: false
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
        layers.shownViewer = next;
        layers.active = layers.shownViewer !== null;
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

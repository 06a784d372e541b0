import QtQuick
import Kavira.Renderer
import Kavira.Ui

// The panorama view's own layers over the panorama: the view's messages,
// then the markers (which still lead on from a panorama that failed), the
// loading ring and the navigation bar. Declared as the view's child wherever
// a view is. The panorama area reads left to right in every language.
Item {
    id: overlay

    required property PanoramaView view

    // Whoever holds the view may say that a panorama failed in words of its
    // own, beneath the markers as this message is, instead of this message.
    property bool showsLoadError: true

    readonly property color loadErrorBackground: Theme.errorCurtain
    readonly property color loadErrorText: Theme.alertText
    readonly property color unavailableBackground: Theme.darkSurface
    readonly property color unavailableText: Theme.dimText

    anchors.fill: parent
    LayoutMirroring.enabled: false
    LayoutMirroring.childrenInherit: true

    Rectangle {
        objectName: overlay.view.renderingAvailable ? "panoramaLoadError" : "panoramaUnavailable"
        anchors.fill: parent
        visible: overlay.view.message !== "" && (!overlay.view.renderingAvailable || overlay.showsLoadError)
        color: overlay.view.renderingAvailable ? overlay.loadErrorBackground : overlay.unavailableBackground
        Accessible.role: Accessible.AlertMessage
        Accessible.name: overlay.view.message

        Text {
            anchors.fill: parent
            anchors.margins: 24
            text: overlay.view.message
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            color: overlay.view.renderingAvailable ? overlay.loadErrorText : overlay.unavailableText
            font.pixelSize: overlay.view.renderingAvailable ? 16 : 15
        }
    }

    Item {
        anchors.fill: parent
        Repeater {
            model: overlay.view.markers
            // the view tells a press on a marker by the shape each one draws
            delegate: Marker {
                function report() {
                    overlay.view.markers.setShape(index, Qt.size(width, height), bubbleArea)
                }
                // the keyboard reaches every marker in sight and selects it as a click does
                activeFocusOnTab: true
                Keys.onReturnPressed: overlay.view.markers.activate(index)
                Keys.onEnterPressed: overlay.view.markers.activate(index)
                Keys.onSpacePressed: overlay.view.markers.activate(index)
                onWidthChanged: report()
                onHeightChanged: report()
                Component.onCompleted: report()
            }
        }
    }

    LoadingRing {
        anchors.centerIn: parent
        visible: overlay.view.loading
        text: overlay.view.loadingText
    }

    NavigationBar {
        view: overlay.view
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        visible: overlay.view.navigationShown
    }

}

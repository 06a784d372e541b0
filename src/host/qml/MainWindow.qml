import QtQuick
import QtQuick.Controls.Basic
import Kavira.App

// The one main window; the library application fills it. Its title, sizes
// and icon are set by MainWindow in C++.
ApplicationWindow {
    id: window

    required property LibraryApp app

    objectName: "main"
    // The panorama is drawn beneath the scene: nothing may cover it but
    // the screens themselves.
    background: null
    color: "#0f172a"

    Loader {
        anchors.fill: parent
        active: window.app !== null
        sourceComponent: LibraryRoot {
            app: window.app
        }
    }
}

import QtQuick
import QtQuick.Controls.Basic
import Kavira.App
import Kavira.Ui
import Kavira.Viewer

// The one main window; the library application fills it. Its title, sizes
// and icon are set by MainWindow in C++.
ApplicationWindow {
    id: window

    required property LibraryApp app
    // where the tour's documents open; null leaves them unshown
    property DesktopExternalOpener opener: null

    objectName: "main"
    // The panorama is drawn beneath the scene: nothing may cover it but
    // the screens themselves.
    background: null
    color: Theme.darkSurface

    Loader {
        anchors.fill: parent
        active: window.app !== null
        sourceComponent: LibraryRoot {
            app: window.app
        }
    }

    DocumentWindows {
        opener: window.opener
    }
}

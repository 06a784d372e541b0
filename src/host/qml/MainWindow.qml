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

    // The window fills the screen while the application says so, and gives
    // back its own place and size when that ends, whichever way the tour was
    // left. Full screen is the lowest layer over the tour: Escape anywhere
    // ends it, unless a layer opened over it (a hotspot) hears the key first
    // and keeps it.
    WindowFullScreen {
        window: window
        active: window.app !== null && window.app.fullScreen
    }

    DialogEscapeKey {
        window: window
        active: window.app !== null && window.app.fullScreen
        exclusive: true
        onPressed: window.app.requestFullScreen(false)
    }
}

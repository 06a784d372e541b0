import QtQuick
import Kavira.App

// Everything the library application shows in the main window: the library
// screen, or the viewer screen of one property. Both take the writing
// direction of the current language.
Item {
    id: root

    required property LibraryApp app

    objectName: "libraryRoot"
    LayoutMirroring.enabled: root.app.strings.dir === "rtl"
    LayoutMirroring.childrenInherit: true

    // Kept while the viewer shows, so the search, the filter and the place
    // in the list are as the user left them.
    LibraryScreen {
        anchors.fill: parent
        app: root.app
        visible: root.app.screen === "library"
    }

    // The dialogs of downloads, import links and update checks, bottom to top.
    DownloadProgressDialog {
        app: root.app
    }
    SaveFromLinkDialog {
        app: root.app
    }
    UpdateCheckDialog {
        app: root.app
    }

    ViewerScreen {
        anchors.fill: parent
        app: root.app
        visible: root.app.screen === "viewer"
    }
}

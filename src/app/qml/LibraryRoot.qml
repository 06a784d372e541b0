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

    ViewerScreen {
        anchors.fill: parent
        app: root.app
        visible: root.app.screen === "viewer"
    }

    // The dialogs, from bottom to top: replacement, download progress, save
    // from link, update check, collection editor, removal. Each is open
    // while its part of the state is set; several may be open at once.
    ReplaceConfirmation {
        z: 1
        app: root.app
    }

    DownloadProgressDialog {
        z: 2
        app: root.app
    }

    SaveFromLinkDialog {
        z: 3
        app: root.app
    }

    UpdateCheckDialog {
        z: 4
        app: root.app
    }

    CollectionEditor {
        z: 5
        app: root.app
    }

    RemovalConfirmation {
        z: 6
        app: root.app
    }

    // above every dialog
    PresentationView {
        z: 10
        app: root.app
    }
}

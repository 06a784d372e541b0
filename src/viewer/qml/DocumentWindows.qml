import QtQuick
import Kavira.Viewer

// A window for every document the opener holds open. Closing a window
// closes its document, which takes the window away.
Instantiator {
    id: windows

    // null while the host has no desktop opener (tests of the main window)
    property DesktopExternalOpener opener: null

    model: windows.opener ? windows.opener.documents : null

    delegate: PdfWindow {
        id: document

        required property int key

        onVisibleChanged: if (!visible && windows.opener) windows.opener.documents.close(document.key)
        Component.onCompleted: {
            show();
            requestActivate();
        }
    }
}

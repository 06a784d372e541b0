import QtQuick
import QtQuick.Layouts
import Kavira.Ui
import Kavira.Viewer

// A modal dialog of the viewer over the whole viewer (layer 36), a dark
// Modal: its card's first row holds only a close button at the end, its
// content follows 4 px below.
//
//   ViewerDialog {
//       strings: <ViewerStrings::textMap()>
//       label: <the dialog's accessible name>
//       onClose: <close it>
//       <content items, laid out in a column as wide as the card>
//   }
// `close` comes from the close button, a click on the overlay outside the
// card, and Escape anywhere in the window.
Item {
    id: dialog

    required property var strings
    required property string label
    default property alias content: contentColumn.data

    signal close()

    z: 36
    anchors.fill: parent

    Modal {
        title: dialog.label
        titleShown: false
        dark: true
        panelWidth: Theme.viewerDialogWidth
        onCloseRequested: dialog.close()

        CloseButton {
            objectName: "dialogClose"
            Layout.alignment: Qt.AlignRight | Qt.AlignTop
            accessibleName: dialog.strings.close
            onClicked: dialog.close()
        }

        ColumnLayout {
            id: contentColumn
            Layout.fillWidth: true
            Layout.topMargin: 4
            spacing: 0
        }
    }
}

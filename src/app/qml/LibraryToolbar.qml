import QtQuick
import Kavira.App

// The controls at the end of the header, in a row that wraps when the
// window is narrow: language, search, collection filter, Present, Import.
Flow {
    id: toolbar

    required property LibraryApp app

    // The width of one unwrapped row, so the header can tell whether it fits.
    readonly property real naturalWidth: {
        let sum = 0;
        let shown = 0;
        for (const item of [language, search, selector, present, importButton]) {
            if (item.visible) {
                sum += item.implicitWidth;
                ++shown;
            }
        }
        return sum + Math.max(0, shown - 1) * toolbar.spacing;
    }

    objectName: "toolbar"
    spacing: 8

    OutlinedButton {
        id: language
        objectName: "languageButton"
        text: toolbar.app.strings.languageToggle
        tip: toolbar.app.strings.languageToggleTitle
        semibold: true
        onClicked: toolbar.app.languageClicked()
    }

    SearchBox {
        id: search
        app: toolbar.app
    }

    CollectionSelector {
        id: selector
        app: toolbar.app
        visible: toolbar.app.collectionChoices.length > 0
    }

    OutlinedButton {
        id: present
        objectName: "presentButton"
        text: toolbar.app.strings.presentButton
        tip: toolbar.app.strings.presentTooltip
        visible: toolbar.app.cards.count > 0
        enabled: !toolbar.app.busy
        onClicked: toolbar.app.presentation.presentClicked()
    }

    ImportButton {
        id: importButton
        app: toolbar.app
    }
}

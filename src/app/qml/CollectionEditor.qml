import QtQuick
import QtQuick.Controls.Basic
import Kavira.App

// Names the collection of one property. The field starts with its current
// collection and offers the library's collection names as the user types;
// only Save stores (Enter in the field does not).
Modal {
    id: dialog

    required property LibraryApp app

    readonly property color helpColour: "#64748b"
    readonly property color fieldBorder: "#cbd5e1"
    readonly property color fieldFocusBorder: "#0f172a"
    readonly property color fieldText: "#0f172a"
    readonly property color suggestionHover: "#f1f5f9"
    readonly property int helpSize: 13
    readonly property int fieldSize: 14
    readonly property int fieldRadius: 8
    readonly property int itemGap: 10
    readonly property int maxSuggestions: 6
    readonly property int buttonGap: 14

    // set by typing, cleared when a suggestion is taken
    property bool typing: false

    objectName: "collectionEditor"
    visible: dialog.app.dialogs.collectionEditorOpen
    title: dialog.app.dialogs.collectionEditorTitle
    onCloseRequested: dialog.app.dialogs.collectionCancelClicked()
    onVisibleChanged: {
        if (!dialog.visible)
            return;
        field.text = dialog.app.dialogs.collectionEditorText;
        dialog.typing = false;
        field.forceActiveFocus();
    }

    Column {
        width: parent.width
        spacing: dialog.itemGap

        DialogText {
            objectName: "collectionHelp"
            width: parent.width
            content: dialog.app.strings.collectionHelp
            color: dialog.helpColour
            font.pixelSize: dialog.helpSize
        }

        TextField {
            id: field

            objectName: "collectionField"
            width: parent.width
            font.pixelSize: dialog.fieldSize
            color: dialog.fieldText
            horizontalAlignment: TextInput.AlignLeft
            Accessible.name: dialog.app.strings.collectionNameAria
            onTextEdited: dialog.typing = true
            background: Rectangle {
                radius: dialog.fieldRadius
                color: "#ffffff"
                border.width: 1
                border.color: field.activeFocus ? dialog.fieldFocusBorder : dialog.fieldBorder
            }
        }

        // the names that hold what is typed, under the field
        Column {
            objectName: "collectionSuggestions"
            width: parent.width
            visible: dialog.typing && field.activeFocus && suggestions.count > 0

            Repeater {
                id: suggestions

                model: dialog.visible ? dialog.app.dialogs.collectionSuggestions(field.text).slice(0, dialog.maxSuggestions) : []

                ItemDelegate {
                    required property string modelData

                    objectName: "collectionSuggestion"
                    width: parent.width
                    height: 30
                    focusPolicy: Qt.NoFocus
                    Accessible.name: modelData
                    background: Rectangle {
                        radius: dialog.fieldRadius
                        color: parent.hovered ? dialog.suggestionHover : "transparent"
                    }
                    contentItem: Text {
                        text: modelData
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        horizontalAlignment: Text.AlignLeft
                        verticalAlignment: Text.AlignVCenter
                        color: dialog.fieldText
                        font.pixelSize: dialog.fieldSize
                    }
                    // the new text remakes this list, this entry included: last
                    onClicked: {
                        const chosen = modelData;
                        dialog.typing = false;
                        field.text = chosen;
                    }
                }
            }
        }

        DialogButtons {
            width: parent.width
            gap: dialog.buttonGap - dialog.itemGap

            DialogButton {
                objectName: "collectionCancelButton"
                text: dialog.app.strings.cancel
                onClicked: dialog.app.dialogs.collectionCancelClicked()
            }
            DialogButton {
                objectName: "collectionSaveButton"
                kind: "primary"
                text: dialog.app.strings.save
                onClicked: dialog.app.dialogs.collectionSaveClicked(field.text)
            }
        }
    }
}

import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Kavira.App
import Kavira.Ui

// Names the collection of one property. The field starts with its current
// collection and offers the library's collection names as the user types;
// only Save stores (Enter in the field does not).
Modal {
    id: dialog

    required property LibraryApp app

    readonly property color helpColour: Theme.mutedText
    readonly property color fieldBorder: Theme.controlBorder
    readonly property color fieldFocusBorder: Theme.ink
    readonly property color fieldText: Theme.ink
    readonly property color suggestionHover: Theme.hoverFill
    readonly property int helpSize: Theme.smallTextSize
    readonly property int fieldSize: Theme.textSize
    readonly property int fieldRadius: Theme.compactControlRadius
    readonly property int itemGap: 10
    readonly property int maxSuggestions: 6
    readonly property int buttonGap: 14

    // set by typing, cleared when a suggestion is taken
    property bool typing: false

    objectName: "collectionEditor"
    visible: dialog.app.dialogs.collectionEditorOpen && dialog.app.screen === "library"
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
        Layout.fillWidth: true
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
                color: Theme.surface
                border.width: 1
                border.color: field.activeFocus ? dialog.fieldFocusBorder : dialog.fieldBorder
            }

            FocusRing {
                controlRadius: dialog.fieldRadius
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
                    contentItem: ElidedLabel {
                        text: TextRule.name(modelData, LayoutMirroring.enabled)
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

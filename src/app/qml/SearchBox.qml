import QtQuick
import QtQuick.Controls.Basic
import Kavira.App
import Kavira.Ui

// The search field: every keystroke narrows the list.
TextField {
    id: field

    required property LibraryApp app

    readonly property color fill: Theme.surface
    readonly property color border: Theme.controlBorder
    readonly property color focusBorder: Theme.accent
    readonly property color textColour: Theme.controlText
    readonly property color placeholderColour: Theme.faintText

    objectName: "searchBox"
    implicitWidth: 200
    implicitHeight: 36
    leftPadding: 12
    rightPadding: 12
    font.pixelSize: Theme.textSize
    color: field.textColour
    placeholderText: field.app.strings.searchPlaceholder
    placeholderTextColor: field.placeholderColour
    selectByMouse: true
    Accessible.name: field.app.strings.searchAria
    text: field.app.searchText
    onTextEdited: field.app.searchText = field.text

    background: Rectangle {
        radius: Theme.controlRadius
        color: field.fill
        border.width: 1
        border.color: field.activeFocus ? field.focusBorder : field.border
    }

    FocusRing {}
}

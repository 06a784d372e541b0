import QtQuick
import QtQuick.Controls.Basic
import Kavira.App

// The search field: every keystroke narrows the list.
TextField {
    id: field

    required property LibraryApp app

    readonly property color fill: "#ffffff"
    readonly property color border: "#cbd5e1"
    readonly property color focusBorder: "#0891b2"
    readonly property color textColour: "#334155"
    readonly property color placeholderColour: "#94a3b8"

    objectName: "searchBox"
    implicitWidth: 200
    implicitHeight: 36
    leftPadding: 12
    rightPadding: 12
    font.pixelSize: 14
    color: field.textColour
    placeholderText: field.app.strings.searchPlaceholder
    placeholderTextColor: field.placeholderColour
    selectByMouse: true
    Accessible.name: field.app.strings.searchAria
    text: field.app.searchText
    onTextEdited: field.app.searchText = field.text

    background: Rectangle {
        radius: 10
        color: field.fill
        border.width: 1
        border.color: field.activeFocus ? field.focusBorder : field.border
    }
}

import QtQuick
import QtQuick.Controls.Basic
import Kavira.Ui

// A floor's tab in the mini-map's header; the shown floor's stands out.
KeyboardButton {
    id: tab

    required property string floorId
    required property string name
    required property bool shown

    readonly property color shownFill: Theme.darkLine
    readonly property color shownText: Theme.brightestText
    readonly property color otherText: Theme.dimText
    readonly property int textSize: Theme.captionSize
    readonly property int cornerRadius: Theme.smallControlRadius

    focusRadius: tab.cornerRadius
    objectName: "floorTab:" + floorId
    leftPadding: 6
    rightPadding: 6
    topPadding: 4
    bottomPadding: 4
    // Tab reaches it; a click leaves the keyboard where it was
    focusPolicy: Qt.TabFocus
    checkable: false
    Accessible.name: name
    Accessible.checkable: true
    Accessible.checked: shown

    HoverHandler {
        cursorShape: Qt.PointingHandCursor
    }

    background: Rectangle {
        radius: tab.cornerRadius
        color: tab.shown ? tab.shownFill : "transparent"
    }
    // a long floor name is elided within the header rather than running under its buttons
    width: Math.min(implicitWidth, parent ? parent.width : implicitWidth)
    contentItem: ElidedLabel {
        text: TextRule.name(tab.name, LayoutMirroring.enabled)
        color: tab.shown ? tab.shownText : tab.otherText
        font.pixelSize: tab.textSize
    }
}

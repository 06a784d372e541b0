import QtQuick
import QtQuick.Controls.Basic
import Kavira.Ui

// A glyph button of the navigation bar; its tooltip and accessible name are
// the control label it is given.
KeyboardButton {
    id: button

    required property string glyph
    required property string tip

    readonly property color glyphColour: Theme.brightText
    readonly property color hoverColour: Theme.glassHover

    focusRadius: Theme.smallControlRadius
    implicitWidth: 30
    implicitHeight: 30
    // Tab reaches it; a click leaves the keyboard where it was
    focusPolicy: Qt.TabFocus
    hoverEnabled: true
    Accessible.name: tip

    ToolTip {
        visible: button.hovered && button.tip !== ""
        delay: 500
        text: button.tip
        contentItem: Text {
            text: button.tip
            color: button.glyphColour
            font.pixelSize: Theme.smallTextSize
        }
        background: Rectangle {
            radius: Theme.smallControlRadius
            color: Theme.tooltipFill
        }
    }

    background: Rectangle {
        radius: Theme.smallControlRadius
        color: button.hovered || button.pressed ? button.hoverColour : "transparent"
    }
    contentItem: Text {
        text: button.glyph
        color: button.glyphColour
        font.pixelSize: 17
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }
}

import QtQuick
import QtQuick.Controls.Basic

// A glyph button of the navigation bar; its tooltip and accessible name are
// the control label it is given.
Button {
    id: button

    required property string glyph
    required property string tip

    readonly property color glyphColour: "#f1f5f9"
    readonly property color hoverColour: Qt.rgba(1, 1, 1, 0.16)

    implicitWidth: 30
    implicitHeight: 30
    focusPolicy: Qt.NoFocus
    hoverEnabled: true
    Accessible.name: tip

    ToolTip {
        visible: button.hovered && button.tip !== ""
        delay: 500
        text: button.tip
        contentItem: Text {
            text: button.tip
            color: button.glyphColour
            font.pixelSize: 13
        }
        background: Rectangle {
            radius: 6
            color: Qt.rgba(15 / 255, 23 / 255, 42 / 255, 0.92)
        }
    }

    background: Rectangle {
        radius: 6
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

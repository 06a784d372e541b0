import QtQuick
import QtQuick.Controls.Basic
import Kavira.Ui

// The overlays' buttons: a glyph (optional) and a text side by side on a
// rounded background, white text of weight 600. A button whose target may
// not be opened shows disabled, and its tooltip says why.
Item {
    id: root

    required property string glyph
    required property string text
    required property color background
    // false: disabled; with a refusal, the tooltip says why
    property bool opens: true
    property string refusal: ""
    // phone numbers and the like read left to right in every language
    property bool leftToRightText: false
    property int fontSize: Theme.smallTextSize
    property int horizontalPadding: 14
    property int verticalPadding: 9
    property int gap: 6
    // a longer text wraps inside the button rather than running out of it
    property real maximumWidth: Infinity
    readonly property alias button: button

    readonly property int cornerRadius: Theme.controlRadius
    readonly property color textColour: Theme.glyphOnColour
    readonly property real disabledOpacity: 0.45
    readonly property int tooltipDelay: 300
    readonly property string leftToRightEmbedding: String.fromCharCode(0x202a)
    readonly property string popDirection: String.fromCharCode(0x202c)
    readonly property color tooltipBackground: Theme.darkRaised
    readonly property color tooltipText: Theme.lightText

    signal activated()

    implicitWidth: button.implicitWidth
    implicitHeight: button.implicitHeight

    KeyboardButton {
        id: button
        anchors.fill: parent
        enabled: root.opens
        leftPadding: root.horizontalPadding
        rightPadding: root.horizontalPadding
        topPadding: root.verticalPadding
        bottomPadding: root.verticalPadding
        opacity: enabled ? 1 : root.disabledOpacity
        focusRadius: root.cornerRadius
        background: Rectangle {
            radius: root.cornerRadius
            color: root.background
        }
        contentItem: Row {
            spacing: root.glyph !== "" ? root.gap : 0
            Text {
                id: glyphText
                visible: root.glyph !== ""
                anchors.verticalCenter: parent.verticalCenter
                text: root.glyph
                textFormat: Text.PlainText
                font.family: "Noto Color Emoji"
                font.pixelSize: root.fontSize
                Accessible.ignored: true
            }
            Text {
                id: label
                anchors.verticalCenter: parent.verticalCenter
                width: Math.min(implicitWidth, root.maximumWidth - 2 * root.horizontalPadding
                                               - (glyphText.visible ? glyphText.implicitWidth + root.gap : 0))
                wrapMode: Text.Wrap
                // embedded left to right, so a "+" stays before its number
                text: root.leftToRightText ? root.leftToRightEmbedding + root.text + root.popDirection : root.text
                textFormat: Text.PlainText
                color: root.textColour
                font.pixelSize: root.fontSize
                font.weight: Font.DemiBold
            }
        }
        Accessible.name: root.text
        Accessible.description: root.refusal
        onClicked: root.activated()
    }

    // on the wrapper, since a disabled button hears no hovering
    HoverHandler {
        id: hover
        cursorShape: root.opens ? Qt.PointingHandCursor : root.refusal !== "" ? Qt.ForbiddenCursor : Qt.ArrowCursor
    }

    ToolTip {
        objectName: "refusalTip"
        visible: hover.hovered && !root.opens && root.refusal !== ""
        delay: root.tooltipDelay
        text: root.refusal
        contentItem: Text {
            text: root.refusal
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: root.tooltipText
            font.pixelSize: Theme.captionSize
        }
        background: Rectangle {
            radius: Theme.smallControlRadius
            color: root.tooltipBackground
        }
    }
}

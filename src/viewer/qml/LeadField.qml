import QtQuick
import QtQuick.Controls.Basic
import Kavira.Ui

// A lead form field: its caption above a one-line field or, with `lines`
// above one, a text area of that many lines.
Column {
    id: field

    required property string caption
    property int lines: 1
    property bool leftToRight: false
    property string text: ""
    property string notice: ""
    property int inputHints: Qt.ImhNone
    readonly property Item input: inputLoader.item

    readonly property color captionColour: Theme.dimText
    readonly property color fieldColour: Theme.darkRaised
    readonly property color borderColour: Theme.darkLine
    readonly property color noticeColour: Theme.alertText
    readonly property color focusColour: Theme.highlight
    readonly property color textColour: Theme.lightText
    readonly property int fontSize: Theme.smallTextSize

    signal edited(string text)
    signal accepted()

    spacing: 4

    Text {
        width: parent.width
        text: field.caption
        textFormat: Text.PlainText
        horizontalAlignment: Text.AlignLeft
        wrapMode: Text.Wrap
        color: field.captionColour
        font.pixelSize: Theme.captionSize
    }

    Loader {
        id: inputLoader
        width: parent.width
        sourceComponent: field.lines > 1 ? areaComponent : lineComponent
    }

    Component {
        id: lineComponent

        TextField {
            id: line
            objectName: field.objectName + "Input"
            text: field.text
            leftPadding: 10
            rightPadding: 10
            topPadding: 8
            bottomPadding: 8
            color: field.textColour
            font.pixelSize: field.fontSize
            inputMethodHints: field.inputHints
            // phone and e-mail read left to right in every language
            LayoutMirroring.enabled: field.leftToRight ? false : undefined
            horizontalAlignment: field.leftToRight ? TextInput.AlignLeft : undefined
            Accessible.name: field.caption
            Accessible.description: field.notice
            background: Rectangle {
                radius: Theme.compactControlRadius
                color: field.fieldColour
                border.width: 1
                border.color: field.notice !== "" ? field.noticeColour
                              : line.activeFocus ? field.focusColour : field.borderColour
            }

            FocusRing {
                controlRadius: Theme.compactControlRadius
            }
            onTextEdited: field.edited(text)
            onAccepted: field.accepted()
        }
    }

    // The box keeps its lines and the text scrolls inside it: it follows
    // the caret and takes the wheel, so nothing typed goes out of sight.
    Component {
        id: areaComponent

        Item {
            height: field.lines * fontMetrics.height + area.topPadding + area.bottomPadding

            Flickable {
                objectName: field.objectName + "Box"
                anchors.fill: parent
                clip: true
                contentWidth: width
                flickableDirection: Flickable.VerticalFlick
                boundsBehavior: Flickable.StopAtBounds
                ScrollBar.vertical: ScrollBar {}

                // its background stands still behind the text, the size of the box
                TextArea.flickable: TextArea {
                    id: area
                    objectName: field.objectName + "Input"
                    text: field.text
                    wrapMode: TextEdit.Wrap
                    leftPadding: 10
                    rightPadding: 10
                    topPadding: 8
                    bottomPadding: 8
                    color: field.textColour
                    font.pixelSize: field.fontSize
                    Accessible.name: field.caption
                    background: Rectangle {
                        radius: Theme.compactControlRadius
                        color: field.fieldColour
                        border.width: 1
                        border.color: area.activeFocus ? field.focusColour : field.borderColour
                    }
                    onTextChanged: if (text !== field.text) field.edited(text)
                }
            }

            // outside the box, which clips what scrolls in it
            FocusRing {
                control: area
                controlRadius: Theme.compactControlRadius
            }
        }
    }

    FontMetrics {
        id: fontMetrics
        font.pixelSize: field.fontSize
    }

    Text {
        objectName: field.objectName + "Notice"
        visible: field.notice !== ""
        width: parent.width
        text: field.notice
        textFormat: Text.PlainText
        horizontalAlignment: Text.AlignLeft
        wrapMode: Text.Wrap
        color: field.noticeColour
        font.pixelSize: Theme.captionSize
        Accessible.role: Accessible.AlertMessage
        Accessible.name: text
    }
}

import QtQuick
import QtQuick.Controls.Basic
import Kavira.App
import Kavira.Ui

// The listed properties one by one over the whole window, for showing them
// to a client: counter and exit at the top, the cover between the previous
// and next buttons, the name and facts below. Right Arrow always goes to
// the next property and Left Arrow to the previous one, whatever the
// writing direction; Enter opens the tour and Escape ends the presentation.
Rectangle {
    id: view

    required property LibraryApp app

    readonly property color pageColour: Theme.night
    readonly property color textColour: Theme.lightText
    readonly property color mutedColour: Theme.dimText
    readonly property color captionColour: Theme.mutedText
    readonly property color arrowFill: Theme.presentationArrowFill
    readonly property color arrowHover: Theme.presentationArrowHover
    readonly property color shadowColour: Theme.deepShadow
    readonly property int barVerticalPadding: 12
    readonly property int barSidePadding: 18
    readonly property int counterSize: Theme.smallTextSize
    readonly property int exitSize: 18
    readonly property int middleGap: 20
    readonly property int arrowSize: 52
    readonly property int arrowGlyphSize: 26
    readonly property real pictureMaxWidth: 0.8
    readonly property real pictureMaxHeight: 0.62
    readonly property int pictureRadius: 18
    readonly property int shadowBlur: 80
    readonly property int shadowOffset: 24
    readonly property int houseSize: 120
    readonly property int captionTop: 14
    readonly property int captionBottom: 26
    readonly property int captionSide: 20
    readonly property int nameSize: 26
    readonly property int captionSize: Theme.smallTextSize

    objectName: "presentationView"
    anchors.fill: parent
    visible: view.app.presentation.presenting
    color: view.pageColour
    Accessible.role: Accessible.Dialog
    Accessible.name: view.app.presentation.presentationName

    // It covers the window and takes the keyboard when it opens, so the
    // arrows and Enter reach it wherever the user had been typing.
    focus: view.visible
    onVisibleChanged: {
        if (view.visible)
            view.forceActiveFocus();
    }
    Keys.onPressed: event => {
        if (event.key === Qt.Key_Right)
            view.app.presentation.next();
        else if (event.key === Qt.Key_Left)
            view.app.presentation.previous();
        else if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter)
            view.app.presentation.openSlide();
        else
            return;
        event.accepted = true;
    }

    DialogEscapeKey {
        window: view.Window.window
        active: view.visible
        onPressed: view.app.presentation.exit()
    }

    // nothing under the presentation reacts to the mouse
    PointerShield {
        hoverEnabled: true
    }

    Item {
        id: topBar

        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        height: exitButton.implicitHeight + 2 * view.barVerticalPadding

        Text {
            objectName: "slideCounter"
            anchors.left: parent.left
            anchors.leftMargin: view.barSidePadding
            anchors.verticalCenter: parent.verticalCenter
            text: TextRule.line(view.app.presentation.slideCounter, false)
            textFormat: Text.PlainText
            color: view.mutedColour
            font.pixelSize: view.counterSize
        }

        Button {
            id: exitButton

            objectName: "exitPresentationButton"
            anchors.right: parent.right
            anchors.rightMargin: view.barSidePadding
            anchors.verticalCenter: parent.verticalCenter
            text: view.app.strings.escClose
            flat: true
            padding: 4
            focusPolicy: Qt.NoFocus
            Accessible.name: view.app.strings.exitPresentation
            background: null
            contentItem: Text {
                text: exitButton.text
                textFormat: Text.PlainText
                color: view.mutedColour
                font.pixelSize: view.exitSize
            }
            onClicked: view.app.presentation.exit()
        }
    }

    Column {
        id: caption

        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        leftPadding: view.captionSide
        rightPadding: view.captionSide
        topPadding: view.captionTop
        bottomPadding: view.captionBottom
        spacing: 6
        visible: view.app.presentation.slideShown

        Text {
            objectName: "slideName"
            width: parent.width - 2 * view.captionSide
            text: TextRule.name(view.app.presentation.slideName, LayoutMirroring.enabled)
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
            color: view.textColour
            font.pixelSize: view.nameSize
            font.weight: Font.Bold
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        Text {
            objectName: "slideAddress"
            width: parent.width - 2 * view.captionSide
            visible: text !== ""
            text: TextRule.name(view.app.presentation.slideAddress, LayoutMirroring.enabled)
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
            color: view.mutedColour
            font.pixelSize: Theme.emphasisSize
        }
        Text {
            objectName: "slideCaption"
            width: parent.width - 2 * view.captionSide
            text: TextRule.line(view.app.presentation.slideCaption, LayoutMirroring.enabled)
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
            color: view.captionColour
            font.pixelSize: view.captionSize
        }
    }

    Item {
        id: middle

        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: topBar.bottom
        anchors.bottom: caption.top
        anchors.leftMargin: view.middleGap
        anchors.rightMargin: view.middleGap

        // previous, picture, next: a Row follows the writing direction, so
        // in right to left the previous button stands on the right
        Row {
            anchors.centerIn: parent
            spacing: view.middleGap

            PresentationArrow {
                objectName: "previousPropertyButton"
                anchors.verticalCenter: parent.verticalCenter
                text: "‹"
                fill: view.arrowFill
                hoverFill: view.arrowHover
                size: view.arrowSize
                glyphSize: view.arrowGlyphSize
                Accessible.name: view.app.strings.prevProperty
                onClicked: view.app.presentation.previous()
            }

            AbstractButton {
                id: picture

                readonly property real maxWidth: Math.max(0, Math.min(view.width * view.pictureMaxWidth,
                                                                      middle.width - 2 * (view.arrowSize + view.middleGap)))
                readonly property real maxHeight: Math.max(0, Math.min(view.height * view.pictureMaxHeight, middle.height))
                readonly property bool hasPicture: cover.status === Image.Ready
                readonly property real fit: hasPicture ? Math.min(1, maxWidth / cover.implicitWidth,
                                                                    maxHeight / cover.implicitHeight) : 1

                objectName: "slidePicture"
                anchors.verticalCenter: parent.verticalCenter
                visible: view.app.presentation.slideShown
                implicitWidth: hasPicture ? cover.implicitWidth * fit : house.implicitWidth
                implicitHeight: hasPicture ? cover.implicitHeight * fit : house.implicitHeight
                padding: 0
                focusPolicy: Qt.NoFocus
                hoverEnabled: true
                Accessible.role: Accessible.Button
                Accessible.name: view.app.strings.openTourEnter
                ToolTip.visible: picture.hovered
                ToolTip.text: view.app.strings.openTourEnter
                ToolTip.delay: Theme.tooltipDelay
                onClicked: view.app.presentation.openSlide()

                background: BoxShadow {
                    visible: picture.hasPicture
                    x: -extent
                    y: -extent
                    width: picture.width + 2 * extent
                    height: picture.height + 2 * extent
                    radius: view.pictureRadius
                    blur: view.shadowBlur
                    offsetY: view.shadowOffset
                    color: view.shadowColour
                }

                contentItem: Item {
                    Text {
                        id: house

                        anchors.centerIn: parent
                        visible: !picture.hasPicture
                        text: "🏠"
                        font.family: "Noto Color Emoji"
                        font.pixelSize: view.houseSize
                        Accessible.ignored: true
                    }

                    Image {
                        id: cover

                        objectName: "slideCover"
                        anchors.fill: parent
                        source: view.app.presentation.slideCoverSource
                        asynchronous: true
                        smooth: true
                        fillMode: Image.PreserveAspectFit
                        visible: picture.hasPicture
                        Accessible.role: Accessible.Graphic
                        Accessible.name: view.app.presentation.slideName
                    }

                    // the rounded corners, cut out of the picture by painting
                    // the page's colour outside the curve
                    Repeater {
                        model: picture.hasPicture ? 4 : 0

                        Item {
                            required property int index

                            x: index % 2 === 0 ? 0 : parent.width - width
                            y: index < 2 ? 0 : parent.height - height
                            width: view.pictureRadius
                            height: view.pictureRadius
                            clip: true

                            Rectangle {
                                readonly property int thickness: view.pictureRadius

                                x: parent.index % 2 === 0 ? -thickness : -view.pictureRadius - thickness
                                y: parent.index < 2 ? -thickness : -view.pictureRadius - thickness
                                width: 2 * (view.pictureRadius + thickness)
                                height: width
                                radius: view.pictureRadius + thickness
                                color: "transparent"
                                border.width: thickness
                                border.color: view.pageColour
                            }
                        }
                    }
                }
            }

            PresentationArrow {
                objectName: "nextPropertyButton"
                anchors.verticalCenter: parent.verticalCenter
                text: "›"
                fill: view.arrowFill
                hoverFill: view.arrowHover
                size: view.arrowSize
                glyphSize: view.arrowGlyphSize
                Accessible.name: view.app.strings.nextProperty
                onClicked: view.app.presentation.next()
            }
        }
    }
}

import QtQuick
import Kavira.Renderer
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Kavira.Ui

// The bar along the bottom of the panorama view: zoom out, the zoom slider,
// zoom in; move left, right, up, down; the caption with its description
// button when it does not fit; full screen. Items appear in the order the
// view was given and only when named.
Rectangle {
    id: bar

    required property PanoramaView view
    readonly property bool hasCaption: view.navigationItems.indexOf("caption") >= 0

    readonly property color background: Theme.navigationBarFill
    readonly property color textColour: Theme.brightText
    readonly property color trackColour: Theme.sliderTrack
    readonly property int barHeight: 40
    readonly property int sliderWidth: 110
    readonly property int moveRepeatMs: 50

    objectName: "panoramaNavigationBar"
    height: barHeight
    color: background

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 6
        anchors.rightMargin: 6
        spacing: 2

        Repeater {
            model: bar.view.navigationItems
            delegate: Loader {
                required property string modelData
                Layout.fillWidth: modelData === "caption" || (modelData === "fullscreen" && !bar.hasCaption)
                Layout.alignment: Qt.AlignVCenter
                sourceComponent: ({
                    zoom: zoomGroup,
                    move: moveGroup,
                    caption: captionGroup,
                    fullscreen: fullScreenGroup
                })[modelData] ?? null
            }
        }
    }

    Component {
        id: zoomGroup
        Row {
            spacing: 2
            NavigationButton {
                objectName: "zoomOut"
                glyph: "−"
                tip: bar.view.labels.zoomOut
                onClicked: bar.view.zoomStep(-1)
            }
            Slider {
                id: slider
                objectName: "zoomSlider"
                anchors.verticalCenter: parent.verticalCenter
                width: bar.sliderWidth
                from: 0
                to: 100
                stepSize: 1
                value: bar.view.zoomLevel
                // Tab reaches it; a drag leaves the keyboard where it was
                focusPolicy: Qt.TabFocus
                Accessible.name: bar.view.labels.zoom
                onMoved: bar.view.zoomLevel = value

                FocusRing {}
                background: Rectangle {
                    x: slider.leftPadding
                    y: slider.topPadding + slider.availableHeight / 2 - height / 2
                    width: slider.availableWidth
                    height: 4
                    radius: 2
                    color: bar.trackColour
                    Rectangle {
                        width: slider.visualPosition * parent.width
                        height: parent.height
                        radius: 2
                        color: bar.textColour
                    }
                }
                handle: Rectangle {
                    x: slider.leftPadding + slider.visualPosition * (slider.availableWidth - width)
                    y: slider.topPadding + slider.availableHeight / 2 - height / 2
                    width: 14
                    height: 14
                    radius: 7
                    color: bar.textColour
                }
            }
            NavigationButton {
                objectName: "zoomIn"
                glyph: "+"
                tip: bar.view.labels.zoomIn
                onClicked: bar.view.zoomStep(1)
            }
        }
    }

    Component {
        id: moveGroup
        Row {
            spacing: 2
            Repeater {
                model: [
                    { key: "moveLeft", glyph: "◀", horizontal: -1, vertical: 0 },
                    { key: "moveRight", glyph: "▶", horizontal: 1, vertical: 0 },
                    { key: "moveUp", glyph: "▲", horizontal: 0, vertical: 1 },
                    { key: "moveDown", glyph: "▼", horizontal: 0, vertical: -1 }
                ]
                delegate: NavigationButton {
                    required property var modelData
                    objectName: modelData.key
                    glyph: modelData.glyph
                    tip: bar.view.labels[modelData.key]
                    autoRepeat: true
                    autoRepeatInterval: bar.moveRepeatMs
                    onClicked: bar.view.turnStep(modelData.horizontal, modelData.vertical)
                }
            }
        }
    }

    Component {
        id: captionGroup
        RowLayout {
            spacing: 2
            Text {
                id: caption
                objectName: "caption"
                Layout.fillWidth: true
                text: bar.view.caption
                textFormat: Text.PlainText
                font.italic: bar.view.captionIsLoading
                font.pixelSize: Theme.textSize
                color: bar.textColour
                elide: Text.ElideRight
                horizontalAlignment: Text.AlignHCenter
            }
            NavigationButton {
                id: descriptionButton
                objectName: "description"
                visible: caption.truncated
                glyph: "ℹ"
                tip: bar.view.labels.description
                onClicked: description.visible = !description.visible
                ToolTip {
                    id: description
                    y: -height - 6
                    timeout: 6000
                    contentItem: Text {
                        text: bar.view.caption
                        // the caption is the publisher's text: markup in it shows as typed
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        color: bar.textColour
                        font.pixelSize: Theme.textSize
                    }
                    background: Rectangle {
                        radius: Theme.smallControlRadius
                        color: bar.background
                    }
                }
            }
        }
    }

    Component {
        id: fullScreenGroup
        Item {
            implicitWidth: button.implicitWidth
            implicitHeight: button.implicitHeight
            NavigationButton {
                id: button
                objectName: "fullscreen"
                anchors.right: parent.right
                glyph: "⛶"
                tip: bar.view.labels.fullscreen
                onClicked: bar.view.requestFullScreen(!bar.view.fullScreen)
            }
        }
    }
}

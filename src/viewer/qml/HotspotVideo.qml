import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Shapes
import QtMultimedia
import Kavira.Ui
import Kavira.Viewer

// A film playing inside the hotspot dialog, on black with rounded corners,
// with play/pause, the time and a seek bar under the picture. It waits for
// the visitor to start it; release() stops it and lets the file go.
Rectangle {
    id: video

    required property url source
    required property var texts // OverlayTexts::textMap
    required property color cardColour
    readonly property alias player: player

    readonly property int cornerRadius: Theme.controlRadius
    readonly property real defaultAspect: 9 / 16
    readonly property int controlsHeight: 40
    readonly property color controlColour: Theme.lightText
    readonly property color trackColour: Theme.darkLine
    readonly property color progressColour: Theme.highlight

    function release() {
        player.stop()
        player.source = ""
    }

    // m:ss
    function clock(ms) {
        const seconds = Math.max(0, Math.floor(ms / 1000))
        return Math.floor(seconds / 60) + ":" + String(seconds % 60).padStart(2, "0")
    }

    color: Theme.videoGround
    radius: cornerRadius
    implicitHeight: output.height + controlsHeight
    // the controls read left to right in every language, as players do
    LayoutMirroring.enabled: false
    LayoutMirroring.childrenInherit: true

    MediaPlayer {
        id: player
        videoOutput: output
        audioOutput: AudioOutput {}
    }

    // a film in memory (demo mode) plays as well as one on disk
    PlayerSource {
        player: player
        source: video.source
    }

    VideoOutput {
        id: output
        objectName: "videoOutput"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        height: sourceRect.width > 0 ? width * sourceRect.height / sourceRect.width : width * video.defaultAspect
        fillMode: VideoOutput.PreserveAspectFit
    }

    Item {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: video.controlsHeight

        KeyboardButton {
            id: playButton
            objectName: "videoPlay"
            readonly property bool playing: player.playbackState === MediaPlayer.PlayingState
            anchors.left: parent.left
            anchors.leftMargin: 6
            anchors.verticalCenter: parent.verticalCenter
            width: 32
            height: 32
            background: null
            focusRadius: Theme.smallControlRadius
            Accessible.name: playing ? video.texts.pause : video.texts.play
            onClicked: playing ? player.pause() : player.play()
            contentItem: Item {
                Shape {
                    visible: !playButton.playing
                    anchors.centerIn: parent
                    width: 14
                    height: 16
                    ShapePath {
                        strokeWidth: -1
                        fillColor: video.controlColour
                        startX: 0
                        startY: 0
                        PathLine { x: 14; y: 8 }
                        PathLine { x: 0; y: 16 }
                        // a fourth corner on the straight side: Qt 6.4 draws no
                        // filled path of only three points with software GL
                        PathLine { x: 0; y: 8 }
                        PathLine { x: 0; y: 0 }
                    }
                }
                Row {
                    visible: playButton.playing
                    anchors.centerIn: parent
                    spacing: 4
                    Rectangle { width: 4; height: 16; color: video.controlColour }
                    Rectangle { width: 4; height: 16; color: video.controlColour }
                }
            }
            HoverHandler {
                cursorShape: Qt.PointingHandCursor
            }
        }

        Text {
            id: time
            objectName: "videoTime"
            anchors.left: playButton.right
            anchors.leftMargin: 6
            anchors.verticalCenter: parent.verticalCenter
            text: video.clock(player.position) + " / " + video.clock(player.duration)
            color: video.controlColour
            font.pixelSize: Theme.captionSize
        }

        Slider {
            id: seek
            objectName: "videoSeek"
            anchors.left: time.right
            anchors.leftMargin: 10
            anchors.right: parent.right
            anchors.rightMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            from: 0
            to: Math.max(1, player.duration)
            enabled: player.seekable
            Accessible.name: video.texts.videoPosition
            onMoved: player.setPosition(value)

            FocusRing {}
            background: Rectangle {
                x: seek.leftPadding
                y: seek.topPadding + seek.availableHeight / 2 - height / 2
                width: seek.availableWidth
                height: 4
                radius: 2
                color: video.trackColour
                Rectangle {
                    width: seek.visualPosition * parent.width
                    height: parent.height
                    radius: 2
                    color: video.progressColour
                }
            }
            handle: Rectangle {
                x: seek.leftPadding + seek.visualPosition * (seek.availableWidth - width)
                y: seek.topPadding + seek.availableHeight / 2 - height / 2
                width: 12
                height: 12
                radius: Theme.smallControlRadius
                color: video.controlColour
            }
        }

        // the bar follows the film except while the visitor drags it
        Binding {
            target: seek
            property: "value"
            value: player.position
            when: !seek.pressed
            restoreMode: Binding.RestoreNone
        }
    }

    RoundedCorners {
        anchors.fill: parent
        radius: video.cornerRadius
        colour: video.cardColour
    }

    Component.onDestruction: player.stop()
}

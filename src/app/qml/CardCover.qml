import QtQuick
import QtQuick.Controls.Basic
import Kavira.Ui

// The top of a card: the cover picture across the card's width at 2:1,
// cropped to fill, or a house when there is none. A click opens the tour.
AbstractButton {
    id: cover

    required property string source
    required property string alternative
    required property string tip
    // The colour around the card, which rounds off the picture's top corners.
    required property color pageColour

    readonly property color fill: Theme.darkSurface
    readonly property color houseColour: Theme.coverHouse
    readonly property int cornerRadius: Theme.cardRadius
    // Decoded at the size shown (in device pixels), a step larger, so
    // resizing the window does not decode every cover again for each pixel.
    readonly property int decodeStep: 40
    readonly property real decodeWidth: Math.ceil(cover.width * Screen.devicePixelRatio / cover.decodeStep)
                                        * cover.decodeStep

    objectName: "cardCover"
    implicitHeight: cover.width / 2
    hoverEnabled: true
    Accessible.role: Accessible.Button
    Accessible.name: cover.tip
    ToolTip.visible: cover.hovered
    ToolTip.text: cover.tip
    ToolTip.delay: Theme.tooltipDelay
    // Enter opens the tour as Space does
    Keys.onReturnPressed: cover.clicked()
    Keys.onEnterPressed: cover.clicked()

    FocusRing {
        controlRadius: cover.cornerRadius
    }

    background: Rectangle {
        color: cover.fill
    }

    contentItem: Item {
        Text {
            anchors.centerIn: parent
            visible: picture.status !== Image.Ready
            text: "🏠"
            color: cover.houseColour
            font.family: "Noto Color Emoji"
            font.pixelSize: 34
            Accessible.ignored: true
        }

        Image {
            id: picture
            objectName: "coverImage"
            anchors.fill: parent
            source: cover.source
            sourceSize: cover.source === "" ? undefined : Qt.size(cover.decodeWidth, cover.decodeWidth / 2)
            fillMode: Image.PreserveAspectCrop
            asynchronous: true
            smooth: true
            Accessible.role: Accessible.Graphic
            Accessible.name: cover.alternative
        }

        // The card's rounded top corners, cut out of the picture by painting
        // the page's colour outside the curve: a thick border whose inner
        // edge is the curve, seen through a corner-sized window.
        Repeater {
            model: 2
            Item {
                required property int index
                x: index === 0 ? 0 : parent.width - width
                width: cover.cornerRadius
                height: cover.cornerRadius
                clip: true
                Rectangle {
                    readonly property int thickness: cover.cornerRadius
                    x: parent.index === 0 ? -thickness : -cover.cornerRadius - thickness
                    y: -thickness
                    width: 2 * (cover.cornerRadius + thickness)
                    height: width
                    radius: cover.cornerRadius + thickness
                    color: "transparent"
                    border.width: thickness
                    border.color: cover.pageColour
                }
            }
        }
    }
    leftPadding: 0
    rightPadding: 0
    topPadding: 0
    bottomPadding: 0
}

import QtQuick

// The soft shadow under a dialog card, 20 px down and 60 px wide: rounded
// rings that grow and fade around the card's outline. It stands behind the
// card as its sibling.
Item {
    id: shadow

    required property Item target

    readonly property int offset: 20
    readonly property int reach: 30
    readonly property int rings: 10
    readonly property real ringOpacity: 0.075

    x: target.x
    y: target.y + offset
    width: target.width
    height: target.height

    Repeater {
        model: shadow.rings
        delegate: Rectangle {
            required property int index
            readonly property real spread: shadow.reach * (index + 1) / shadow.rings
            x: -spread
            y: -spread
            width: shadow.width + 2 * spread
            height: shadow.height + 2 * spread
            radius: shadow.target.radius + spread
            color: Qt.rgba(0, 0, 0, shadow.ringOpacity)
        }
    }
}

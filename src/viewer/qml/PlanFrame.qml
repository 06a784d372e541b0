import QtQuick
import Kavira.Ui
import Kavira.Viewer

// The plan of the shown floor in a frame that sizes to it, scaled down to
// fit (never up), with the view cone and a dot for every position on the
// floor placed in it. The plan reads the same in every language: positions
// count from its left and top edges. A plan that cannot be loaded leaves
// its alternative text in its place.
Item {
    id: frame

    required property MiniMapModel map
    required property real maxWidth
    property real maxHeight: Infinity

    readonly property size natural: plan.naturalSize
    readonly property bool ready: plan.status === PlanImage.Ready
    readonly property real scale: ready ? Math.min(1, maxWidth / natural.width, maxHeight / natural.height) : 1

    readonly property int planRadius: Theme.compactControlRadius
    readonly property color planBackground: Theme.planGround
    readonly property color altColour: Theme.lightText
    readonly property int altTextSize: Theme.captionSize

    objectName: "planFrame"
    width: ready ? Math.round(natural.width * scale) : (plan.status === PlanImage.Error ? Math.min(maxWidth, alt.implicitWidth) : 0)
    height: ready ? Math.round(natural.height * scale) : (plan.status === PlanImage.Error ? alt.implicitHeight : 0)
    LayoutMirroring.enabled: false
    LayoutMirroring.childrenInherit: true

    PlanImage {
        id: plan
        objectName: "planImage"
        anchors.fill: parent
        visible: frame.ready
        source: frame.map.planSource
        radius: frame.planRadius
        background: frame.planBackground
        Accessible.role: Accessible.Graphic
        Accessible.name: frame.map.planAlt
    }

    Text {
        id: alt
        objectName: "planAlt"
        width: Math.min(implicitWidth, frame.maxWidth)
        visible: plan.status === PlanImage.Error
        text: frame.map.planAlt
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        color: frame.altColour
        font.pixelSize: frame.altTextSize
    }

    ViewCone {
        objectName: "viewCone"
        visible: frame.map.coneShown
        x: frame.map.conePoint.x * frame.width - width / 2
        y: frame.map.conePoint.y * frame.height - height / 2
        rotation: frame.map.coneRotation

        Behavior on rotation {
            RotationAnimation {
                duration: 80
                direction: RotationAnimation.Shortest
                easing.type: Easing.Linear
            }
        }
    }

    Repeater {
        model: frame.map.dots
        delegate: MapDot {
            id: dot
            x: dot.planX * frame.width
            y: dot.planY * frame.height
            namesShown: frame.map.namesShown
            onSelected: frame.map.selectPosition(dot.positionId)
        }
    }
}

import QtQuick
import QtQuick.Controls.Basic
import Kavira.App
import Kavira.Ui

// The pill after the subtitle that counts what waits to be sent to the
// office; a click sends it now.
KeyboardButton {
    id: badge

    required property LibraryApp app

    readonly property color fill: Theme.pendingFill
    readonly property color textColour: Theme.pendingText

    focusRadius: badge.height / 2
    objectName: "syncBadge"
    visible: badge.app.sync.pendingSyncCount > 0
    enabled: !badge.app.sync.syncing
    text: badge.app.sync.syncBadgeText
    implicitHeight: 22
    leftPadding: 9
    rightPadding: 9
    topPadding: 2
    bottomPadding: 2
    hoverEnabled: true
    Accessible.name: badge.text
    ToolTip.visible: badge.hovered
    ToolTip.text: badge.app.strings.syncTooltip
    ToolTip.delay: Theme.tooltipDelay
    onClicked: badge.app.sync.syncClicked()

    background: Rectangle {
        radius: 99
        color: badge.fill
    }
    contentItem: Text {
        text: badge.text
        textFormat: Text.PlainText
        color: badge.textColour
        font.pixelSize: Theme.captionSize
        font.weight: Font.DemiBold
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }
}

import QtQuick
import Kavira.App
import Kavira.Ui

// The one message line under the toolbar: green for success, red for an
// error. It has no close control; the next message replaces it.
Rectangle {
    id: banner

    required property LibraryApp app

    readonly property bool isError: banner.app.bannerKind === "error"
    // The text keeps the language it was composed in, and reads in that
    // language's direction wherever it is shown (kept across a switch).
    readonly property bool rightToLeft: banner.app.bannerDirection === Qt.RightToLeft
    readonly property color errorFill: Theme.errorFill
    readonly property color errorText: Theme.errorText
    readonly property color errorBorder: Theme.errorBorder
    readonly property color okFill: Theme.okFill
    readonly property color okText: Theme.okText
    readonly property color okBorder: Theme.okBorder
    readonly property int maximumLines: 3

    objectName: "banner"
    LayoutMirroring.enabled: banner.rightToLeft
    LayoutMirroring.childrenInherit: true
    visible: banner.app.bannerKind !== ""
    implicitHeight: message.implicitHeight + 20
    radius: Theme.controlRadius
    color: banner.isError ? banner.errorFill : banner.okFill
    border.width: 1
    border.color: banner.isError ? banner.errorBorder : banner.okBorder
    // an error is an alert; a success a status message
    Accessible.role: banner.isError ? Accessible.AlertMessage : Accessible.StatusBar
    Accessible.name: banner.app.bannerText

    ElidedLabel {
        id: message
        objectName: "bannerText"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        anchors.leftMargin: 14
        anchors.rightMargin: 14
        text: TextRule.line(banner.app.bannerText, banner.rightToLeft)
        wrapMode: Text.Wrap
        // a long name must not push the cards out of sight
        maximumLineCount: banner.maximumLines
        horizontalAlignment: Text.AlignLeft
        color: banner.isError ? banner.errorText : banner.okText
        font.pixelSize: Theme.textSize
    }
}

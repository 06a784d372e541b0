import QtQuick
import QtQuick.Controls.Basic
import Kavira.Ui
import Kavira.Viewer

// A PDF document in a window of its own, with page buttons and zoom, so no
// outside program is launched for it. The tour stays as it was.
Window {
    id: window

    required property url source
    required property string documentTitle
    required property var texts // OverlayTexts::textMap
    required property string locale
    required property string dir

    readonly property color backdrop: Theme.darkSurface
    readonly property color barColour: Theme.darkRaised
    readonly property color textColour: Theme.lightText
    readonly property color errorColour: Theme.alertText
    readonly property color buttonColour: Theme.darkLine
    readonly property int barHeight: 44
    readonly property int pageGap: 10
    // a left-to-right mark first keeps symbols and "100 %" as written
    // whatever the language's direction
    readonly property string leftToRight: String.fromCharCode(0x200e)

    objectName: "pdfWindow"
    title: documentTitle
    width: 860
    height: 960
    color: backdrop

    // a document in memory (demo mode) opens as well as one on disk
    StoredPdf {
        id: document
        source: window.source
    }

    DocumentPages {
        id: pages
        locale: window.locale
        // the status decides in C++: Qt 6.4's compiled bindings compare this
        // enum wrongly
        status: document.status
        pageCount: document.pageCount
    }

    component BarButton: KeyboardButton {
        id: barButton
        required property string label
        required property string symbol
        width: 36
        height: 32
        focusRadius: Theme.smallControlRadius
        Accessible.name: label
        ToolTip.visible: hovered
        ToolTip.delay: Theme.tooltipDelay
        ToolTip.text: label
        background: Rectangle {
            radius: Theme.smallControlRadius
            color: window.buttonColour
            opacity: barButton.enabled ? 1 : 0.4
        }
        contentItem: Text {
            text: window.leftToRight + barButton.symbol
            color: window.textColour
            font.pixelSize: Theme.largeTextSize
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
        }
    }

    Rectangle {
        id: bar
        // above the pages, which scroll up behind it
        z: 1
        anchors.left: parent.left
        anchors.right: parent.right
        height: window.barHeight
        color: window.barColour
        LayoutMirroring.enabled: window.dir === "rtl"
        LayoutMirroring.childrenInherit: true

        Row {
            anchors.left: parent.left
            anchors.leftMargin: 10
            anchors.verticalCenter: parent.verticalCenter
            spacing: 8

            BarButton {
                objectName: "pdfPrevious"
                label: window.texts.previousPage
                symbol: window.dir === "rtl" ? "›" : "‹"
                enabled: pages.hasPrevious
                onClicked: view.goToPage(pages.previousPage())
            }
            Text {
                objectName: "pdfPageLabel"
                anchors.verticalCenter: parent.verticalCenter
                text: pages.pageLabel
                color: window.textColour
                font.pixelSize: Theme.smallTextSize
            }
            BarButton {
                objectName: "pdfNext"
                label: window.texts.nextPage
                symbol: window.dir === "rtl" ? "‹" : "›"
                enabled: pages.hasNext
                onClicked: view.goToPage(pages.nextPage())
            }
        }

        Row {
            anchors.right: parent.right
            anchors.rightMargin: 10
            anchors.verticalCenter: parent.verticalCenter
            spacing: 8

            BarButton {
                objectName: "pdfZoomOut"
                label: window.texts.zoomOut
                symbol: "−"
                enabled: pages.canZoomOut
                onClicked: pages.zoomOut()
            }
            Text {
                objectName: "pdfZoomLabel"
                anchors.verticalCenter: parent.verticalCenter
                text: window.leftToRight + pages.zoomLabel
                color: window.textColour
                font.pixelSize: Theme.smallTextSize
            }
            BarButton {
                objectName: "pdfZoomIn"
                label: window.texts.zoomIn
                symbol: "+"
                enabled: pages.canZoomIn
                onClicked: pages.zoomIn()
            }
        }
    }

    // The pages, one under the other. Each is drawn off the UI thread by the
    // pdfpage image provider from a document of its own: drawing from the
    // document this window reads would share it between threads.
    ListView {
        id: view
        objectName: "pdfView"

        property real renderScale: pages.zoom

        function goToPage(page) {
            positionViewAtIndex(page, ListView.Beginning);
            pages.page = page;
        }

        anchors.top: bar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        visible: pages.ready
        clip: true
        spacing: window.pageGap
        topMargin: window.pageGap
        bottomMargin: window.pageGap
        contentWidth: Math.max(width, widestPage * renderScale + 2 * window.pageGap)
        flickableDirection: Flickable.AutoFlickIfNeeded
        boundsBehavior: Flickable.StopAtBounds
        model: pages.ready ? pages.pageCount : 0
        // the page at the top of the view is the current one
        onContentYChanged: {
            const shown = indexAt(width / 2, contentY + window.pageGap);
            if (shown >= 0)
                pages.page = shown;
        }

        property real widestPage: {
            let widest = 0;
            for (let page = 0; page < pages.pageCount; ++page)
                widest = Math.max(widest, document.pagePointSize(page).width);
            return widest;
        }

        delegate: Item {
            id: pageSlot
            required property int index
            readonly property size points: document.pagePointSize(index)
            width: Math.max(view.width, paper.width + 2 * window.pageGap)
            height: paper.height

            Rectangle {
                id: paper
                anchors.horizontalCenter: parent.horizontalCenter
                width: pageSlot.points.width * view.renderScale
                height: pageSlot.points.height * view.renderScale
                color: Theme.paper

                Image {
                    anchors.fill: parent
                    asynchronous: true
                    cache: false
                    fillMode: Image.PreserveAspectFit
                    sourceSize.width: Math.ceil(paper.width * Screen.devicePixelRatio)
                    source: "image://pdfpage/" + pageSlot.index + "/" + window.source
                }
            }
        }
    }

    Text {
        objectName: "pdfError"
        anchors.centerIn: parent
        visible: pages.failed
        text: window.texts.documentError
        color: window.errorColour
        font.pixelSize: Theme.emphasisSize
        Accessible.role: Accessible.AlertMessage
        Accessible.name: text
    }
}

import QtQuick
import QtQuick.Controls.Basic
import Kavira.App
import Kavira.Ui

// The library: header, banner, then the empty state or the grid of cards,
// in one column at most 72rem wide that scrolls as a whole. The grid keeps
// only the cards in view (and a little around them) alive, so a library of a
// thousand properties starts and scrolls as fast as one of ten.
Rectangle {
    id: screen

    required property LibraryApp app

    readonly property color pageColour: Theme.page
    readonly property color textColour: Theme.ink
    readonly property int rem: 16
    readonly property real maxColumnWidth: 72 * screen.rem
    readonly property real sidePadding: 1.5 * screen.rem
    readonly property real verticalPadding: 2 * screen.rem
    readonly property real blockGap: 1.25 * screen.rem
    readonly property int minCardWidth: 280
    readonly property int cardGap: 16

    readonly property real columnWidth: Math.max(0, Math.min(screen.maxColumnWidth, screen.width - 2 * screen.sidePadding))
    readonly property int columns: Math.max(1, Math.floor((screen.columnWidth + screen.cardGap)
                                                          / (screen.minCardWidth + screen.cardGap)))
    readonly property real side: (screen.width - screen.columnWidth) / 2

    // The card control that opened the tour on show, and how the keyboard
    // had come to it: back in the library the keyboard is there again, as it
    // came there (ringed after Tab), so a walk through the cards goes on.
    property string openerProject: ""
    property int openerPlace: -1
    property int openerReason: Qt.OtherFocusReason

    objectName: "libraryScreen"
    color: screen.pageColour
    // The grid does not follow new side margins while it is hidden, nor
    // always when the window leaves full screen as it shows again: its header
    // and cards would stay where the old width put them until the next
    // resize. It never scrolls sideways, so its content is put back at its
    // left edge whenever that or the width may have moved.
    function alignGrid() {
        grid.contentX = grid.originX;
    }
    onVisibleChanged: {
        screen.alignGrid();
        if (screen.visible)
            screen.returnToOpener();
    }

    function keepOpener(projectId, control) {
        screen.openerProject = projectId;
        screen.openerPlace = tabOrder.controlPlace(control);
        screen.openerReason = control.activeFocus ? control.focusReason : Qt.OtherFocusReason;
    }
    function returnToOpener() {
        const project = screen.openerProject;
        screen.openerProject = "";
        if (project !== "")
            tabOrder.focusCard(screen.app.cards.indexOf(project), screen.openerPlace, screen.openerReason);
    }

    onWidthChanged: screen.alignGrid()

    // A tour opened from the presentation came from its property's card:
    // the keyboard comes back to the card's first control, ringed, for the
    // presentation is walked with the keyboard.
    Connections {
        target: screen.app.presentation
        function onSlideOpening(projectId) {
            screen.openerProject = projectId;
            screen.openerPlace = -1;
            screen.openerReason = Qt.TabFocusReason;
        }
    }

    GridTabOrder {
        id: tabOrder
        view: grid
    }

    GridView {
        id: grid

        // Whether the top of the page is in view. A banner that comes or
        // goes changes the header's height, and the grid would keep its
        // cards in place and push the header out of sight; at the top of
        // the page the header stays in view instead.
        property bool atTop: true

        objectName: "cardGrid"
        // Exactly as wide as a row of cells, at the column's place in both
        // directions (x is never mirrored): the view counts its columns from
        // its own width, margins left out, so a view as wide as the window
        // would lay out a cell more than the column has once the window
        // holds one (1,560 px) and, right to left, start every row there.
        // The cells hold a card and the gap after it, on its right in both
        // directions, so the last gap lies beyond the column. (The view's
        // width divided by the cell's is the column count exactly, for every
        // window width, without rounding down.)
        x: screen.side
        width: screen.columnWidth + screen.cardGap
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        model: screen.app.cards
        topMargin: screen.verticalPadding
        bottomMargin: screen.verticalPadding - screen.cardGap
        cellWidth: (screen.columnWidth + screen.cardGap) / screen.columns
        cellHeight: (grid.cellWidth - screen.cardGap) / 2 + sizer.bodyHeight + screen.cardGap
        cacheBuffer: grid.cellHeight
        // Cards leaving the view are kept and given the next property to show:
        // making a card costs far more than filling one.
        reuseItems: true
        onContentYChanged: grid.atTop = grid.contentY <= grid.originY - grid.topMargin + 0.5
        onOriginXChanged: screen.alignGrid()
        onOriginYChanged: {
            if (grid.atTop)
                grid.contentY = grid.originY - grid.topMargin;
        }
        // at the window's edge, beside the column
        ScrollBar.vertical: ScrollBar {
            objectName: "gridScrollBar"
            parent: screen
            anchors.top: parent.top
            anchors.bottom: parent.bottom
            anchors.right: parent.right
        }

        // as wide as the view, the column on the left of it (x is never
        // mirrored) wherever the grid puts it
        header: Item {
            width: grid.width
            height: blocks.height
            Column {
                id: blocks
                x: 0
                width: screen.columnWidth
                spacing: screen.blockGap
                bottomPadding: screen.blockGap
                LibraryHeader {
                    width: parent.width
                    app: screen.app
                }
                Banner {
                    width: parent.width
                    app: screen.app
                }
                EmptyState {
                    width: parent.width
                    visible: screen.app.cards.count === 0
                    message: screen.app.emptyText
                }
            }
        }

        delegate: Item {
            id: cell

            required property string projectId
            required property string name
            required property string address
            required property string version
            required property string floors
            required property string positions
            required property string size
            required property string importedOn
            required property string collection
            required property bool hasSourceUrl
            required property string coverSource
            required property string coverAlt

            width: grid.cellWidth
            height: grid.cellHeight

            PropertyCard {
                x: 0
                y: 0
                width: grid.cellWidth - screen.cardGap
                height: grid.cellHeight - screen.cardGap
                app: screen.app
                pageColour: screen.pageColour
                projectId: cell.projectId
                name: cell.name
                address: cell.address
                version: cell.version
                floors: cell.floors
                positions: cell.positions
                size: cell.size
                importedOn: cell.importedOn
                collection: cell.collection
                hasSourceUrl: cell.hasSourceUrl
                coverSource: cell.coverSource
                coverAlt: cell.coverAlt
                onOpening: control => screen.keepOpener(cell.projectId, control)
            }
        }
    }

    // Measures a card's body once, so every row is as tall as a card: with
    // an address line when any card shown has one.
    // (Visible, but out of sight and unreachable: an invisible item's
    // children take no room in its layout.)
    PropertyCard {
        id: sizer
        objectName: "cardSizer"
        x: -10 * screen.width - screen.minCardWidth
        enabled: false
        Accessible.ignored: true
        width: screen.minCardWidth
        app: screen.app
        pageColour: screen.pageColour
        projectId: ""
        name: "Name"
        address: screen.app.anyAddressShown ? "Address" : ""
        version: "v1"
        floors: "1"
        positions: "1"
        size: "1 KB"
        importedOn: "1"
        collection: "1"
        hasSourceUrl: false
        coverSource: ""
        coverAlt: ""
    }
}

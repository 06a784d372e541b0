pragma Singleton
import QtQuick

// The palette of the look: its colours and sizes, named for what they are
// for. Two families share the slate scale: the library's light pages, and
// the dark surfaces of the tour viewer and the presentation. A component
// names a value here rather than spelling it, so one look changes in one
// place; geometry that belongs to one component alone stays in it. (Not
// called Palette: Qt Quick has a Palette type of its own, which a control's
// file would see instead.)
QtObject {
    // The library: light pages, white cards and panels
    readonly property color page: "#f8fafc"
    readonly property color surface: "#ffffff"
    readonly property color ink: "#0f172a"
    readonly property color inkHover: "#1e293b"
    readonly property color textOnInk: "#ffffff"
    readonly property color controlText: "#334155"
    readonly property color bodyText: "#475569"
    readonly property color mutedText: "#64748b"
    readonly property color faintText: "#94a3b8"
    readonly property color hoverFill: "#f1f5f9"
    readonly property color softHoverFill: "#f8fafc"
    readonly property color wellFill: "#f8fafc"
    readonly property color controlBorder: "#cbd5e1"
    readonly property color cardBorder: "#e2e8f0"
    readonly property color progressTrack: "#e2e8f0"
    readonly property color accent: "#0891b2"
    readonly property color danger: "#dc2626"
    readonly property color dangerHover: "#b91c1c"
    readonly property color dangerBorder: "#fecaca"
    readonly property color errorFill: "#fef2f2"
    readonly property color errorText: "#b91c1c"
    readonly property color errorBorder: "#fecaca"
    readonly property color okFill: "#f0fdf4"
    readonly property color okText: "#15803d"
    readonly property color okBorder: "#bbf7d0"
    readonly property color pendingFill: "#fef3c7"
    readonly property color pendingText: "#92400e"
    readonly property color coverHouse: "#475569"
    readonly property color libraryBackdrop: Qt.rgba(15 / 255, 23 / 255, 42 / 255, 0.5)
    readonly property color libraryDialogShadow: Qt.rgba(0, 0, 0, 0.3)

    // The tour viewer and the presentation: dark surfaces, light text
    readonly property color night: "#020617"
    readonly property color darkSurface: "#0f172a"
    readonly property color darkRaised: "#1e293b"
    readonly property color darkLine: "#334155"
    readonly property color lightText: "#e2e8f0"
    readonly property color softText: "#cbd5e1"
    readonly property color dimText: "#94a3b8"
    readonly property color brightText: "#f1f5f9"
    readonly property color brightestText: "#f8fafc"
    readonly property color glyphOnColour: "#ffffff"
    readonly property color alertText: "#fca5a5"
    readonly property color highlight: "#3b82f6"
    readonly property color highlightText: "#93c5fd"
    readonly property color arrowTop: "#2563eb"
    readonly property color arrowBottom: "#1d4ed8"
    readonly property color paper: "#ffffff"
    readonly property color planGround: "#ffffff"
    readonly property color videoGround: "#000000"
    // translucent slate over the panorama: pills, bars, panels
    readonly property color glass: Qt.rgba(15 / 255, 23 / 255, 42 / 255, 0.85)
    readonly property color glassStrong: Qt.rgba(15 / 255, 23 / 255, 42 / 255, 0.88)
    readonly property color glassFaint: Qt.rgba(15 / 255, 23 / 255, 42 / 255, 0.6)
    readonly property color navigationBarFill: Qt.rgba(15 / 255, 23 / 255, 42 / 255, 0.78)
    readonly property color tooltipFill: Qt.rgba(15 / 255, 23 / 255, 42 / 255, 0.92)
    // what covers the whole viewer
    readonly property color viewerBackdrop: Qt.rgba(2 / 255, 6 / 255, 23 / 255, 0.6)
    readonly property color errorCurtain: Qt.rgba(2 / 255, 6 / 255, 23 / 255, 0.85)
    readonly property color fullscreenMapFill: Qt.rgba(2 / 255, 6 / 255, 23 / 255, 0.92)
    // white washes on dark controls
    readonly property color glassHover: Qt.rgba(1, 1, 1, 0.16)
    readonly property color sliderTrack: Qt.rgba(1, 1, 1, 0.25)
    readonly property color ringTrack: Qt.rgba(1, 1, 1, 0.2)
    readonly property color presentationArrowFill: Qt.rgba(1, 1, 1, 0.12)
    readonly property color presentationArrowHover: Qt.rgba(1, 1, 1, 0.2)
    readonly property color markerBorder: Qt.rgba(1, 1, 1, 0.95)
    readonly property color viewCone: Qt.rgba(59 / 255, 130 / 255, 246 / 255, 0.5)
    // shadows
    readonly property color floatingShadow: Qt.rgba(0, 0, 0, 0.45)
    readonly property color dotShadow: Qt.rgba(0, 0, 0, 0.5)
    readonly property color nameShadow: Qt.rgba(0, 0, 0, 0.9)
    readonly property color deepShadow: Qt.rgba(0, 0, 0, 0.6)

    // Dialogs: the one modal frame's panel and title
    readonly property int panelRadius: 16
    readonly property int panelPadding: 20
    readonly property int panelEdgeGap: 16
    readonly property int libraryDialogWidth: 420
    readonly property int viewerDialogWidth: 440
    readonly property int hotspotDialogWidth: 460
    readonly property real viewerDialogHeightShare: 0.85
    readonly property int dialogShadowBlur: 60
    readonly property int dialogShadowOffset: 20
    readonly property int dialogTitleGap: 10

    // Corners: library cards, panels floating over the tour, buttons and
    // fields, small buttons and pills, tabs and tooltips
    readonly property int cardRadius: 16
    readonly property int floatingRadius: 12
    readonly property int controlRadius: 10
    readonly property int compactControlRadius: 8
    readonly property int smallControlRadius: 6

    // Text sizes, from the smallest caption to a heading; a glyph drawn
    // larger than text keeps its size where it is drawn
    readonly property int tinyTextSize: 11
    readonly property int captionSize: 12
    readonly property int smallTextSize: 13
    readonly property int textSize: 14
    readonly property int emphasisSize: 15
    readonly property int largeTextSize: 16
    readonly property int titleSize: 17
    readonly property int headingSize: 18

    // The keyboard's focus ring, around whatever control holds the focus: a
    // blue line in a white halo, so it shows on white pages and on dark glass
    readonly property color focusRing: "#2563eb"
    readonly property color focusHalo: "#ffffff"
    readonly property int focusRingWidth: 2
    readonly property int focusRingGap: 2

    // The viewer's floating controls stand this far from its edges
    readonly property int viewerEdge: 12

    // The widest a marker's title, or the agent's name in the branding bar,
    // grows over the panorama before it is elided, so that one long name
    // covers neither its neighbours nor the viewer's other controls
    readonly property int markerTitleWidth: 220

    // how long the pointer rests on a control before its tooltip shows
    readonly property int tooltipDelay: 500
}

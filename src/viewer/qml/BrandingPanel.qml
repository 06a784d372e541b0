import QtQuick
import QtQuick.Layouts
import Kavira.Ui
import Kavira.Viewer

// The agency's branding over the tour: a top bar 12 px from the top and end
// corners of the viewer (layer 22) and, on request, the details dialog and
// from its "visit" action the lead form dialog (both layer 36, laid on the
// panel's parent so they stand above the viewer's other layers). Draws
// nothing unless the branding is enabled; both dialogs start closed.
//
// Placed by the tour viewer whenever the tour has branding, filling the
// viewer:
//   BrandingPanel {
//       strings: <ViewerStrings::textMap() of the viewer's language>
//       branding: <toQml(TourBranding), OverlayValues.h>
//       display: <toQml(std::optional<DisplayOptions>): null when absent>
//       projectName: <TourData::projectName>
//       leadSubmitter: <a LeadSubmitter around onSubmitLead, or null when
//                       the display flag leadForm is false or there is none>
//       leadSuccessText: <a text, or null for the default>
//       opener: <the ExternalOpener the contact actions go to>
//       onCtaClick: (action) => <report the TourEvent "cta-click" with it>
//   }
// `ctaClick` comes with "whatsapp", "phone", "email" or "visit" before the
// action's target opens. Hiding the panel (full screen) hides its dialogs.
Item {
    id: panel

    required property var strings
    required property var branding
    required property var display
    required property string projectName
    required property LeadSubmitter leadSubmitter
    required property var leadSuccessText
    required property ExternalOpener opener

    readonly property int barMargin: Theme.viewerEdge
    readonly property int dialogLayer: 36
    readonly property bool rightToLeft: strings.dir === "rtl"

    signal ctaClick(string action)

    objectName: "brandingPanel"
    z: 22
    anchors.fill: parent
    LayoutMirroring.enabled: rightToLeft
    LayoutMirroring.childrenInherit: true

    BrandingPanelModel {
        id: panelModel
        strings: panel.strings
        branding: panel.branding
        display: panel.display
        projectName: panel.projectName
        submitter: panel.leadSubmitter
        leadSuccessText: panel.leadSuccessText
        opener: panel.opener
        onCtaClick: (action) => panel.ctaClick(action)
    }

    BrandingBar {
        visible: panelModel.shown
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.topMargin: panel.barMargin
        anchors.rightMargin: panel.barMargin
        strings: panel.strings
        logoUrl: panelModel.logoUrl
        contactName: panelModel.contactName
        accent: panelModel.accent
        onDetailsRequested: panelModel.openDetails()
    }

    Loader {
        parent: panel.parent
        anchors.fill: parent
        z: panel.dialogLayer
        visible: panel.visible
        active: panelModel.detailsOpen
        LayoutMirroring.enabled: panel.rightToLeft
        LayoutMirroring.childrenInherit: true
        sourceComponent: ViewerDialog {
            objectName: "detailsDialog"
            strings: panel.strings
            label: panelModel.aboutLabel
            onClose: panelModel.closeDetails()

            BrandingDetails {
                Layout.fillWidth: true
                brandingModel: panelModel
            }
        }
    }

    Loader {
        parent: panel.parent
        anchors.fill: parent
        z: panel.dialogLayer
        visible: panel.visible
        // closing drops the form: the next opening starts empty
        active: panelModel.leadFormOpen && panelModel.leadFormOffered
        LayoutMirroring.enabled: panel.rightToLeft
        LayoutMirroring.childrenInherit: true
        sourceComponent: ViewerDialog {
            objectName: "leadDialog"
            strings: panel.strings
            label: panel.strings.scheduleVisit
            onClose: panelModel.closeLeadForm()

            LeadForm {
                Layout.fillWidth: true
                strings: panel.strings
                accent: panelModel.accent
                successText: panelModel.successText
                submitter: panel.leadSubmitter
                onClose: panelModel.closeLeadForm()
            }
        }
    }
}

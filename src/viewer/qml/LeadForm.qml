import QtQuick
import QtQuick.Layouts
import Kavira.Ui
import Kavira.Viewer

// The form in which a visitor asks for a visit: name, phone, e-mail and a
// message, sent through the viewer's onSubmitLead; then a success view.
//
//   LeadForm {
//       strings: <ViewerStrings::textMap()>
//       accent: <the branding's accent colour>
//       successText: <what the success view says>
//       submitter: <the LeadSubmitter that keeps the lead>
//       onClose: <close the lead form dialog>
//   }
// Destroying the form discards it; a submission still running finishes
// without showing anything.
Item {
    id: form

    required property var strings
    required property color accent
    required property string successText
    required property LeadSubmitter submitter

    readonly property color headingColour: Theme.lightText
    readonly property color alertColour: Theme.alertText
    readonly property color successColour: Theme.softText
    readonly property int gap: 10

    signal close()

    function submit() {
        if (!leadModel.submit() && leadModel.emailRejected)
            emailField.input.forceActiveFocus()
    }

    objectName: "leadForm"
    implicitHeight: leadModel.state === "done" ? success.implicitHeight : fields.implicitHeight

    LeadFormModel {
        id: leadModel
        submitter: form.submitter
        strings: form.strings
    }

    ColumnLayout {
        id: fields
        visible: leadModel.state !== "done"
        width: parent.width
        spacing: form.gap

        Text {
            Layout.fillWidth: true
            text: form.strings.scheduleVisit
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignLeft
            wrapMode: Text.Wrap
            color: form.headingColour
            font.pixelSize: Theme.titleSize
            font.weight: Font.Bold
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }

        LeadField {
            objectName: "leadName"
            Layout.fillWidth: true
            caption: form.strings.fullName + " *"
            text: leadModel.name
            onEdited: (text) => leadModel.name = text
            onAccepted: if (leadModel.canSubmit) form.submit()
            Component.onCompleted: input.forceActiveFocus()
        }
        LeadField {
            objectName: "leadPhone"
            Layout.fillWidth: true
            caption: form.strings.phone
            leftToRight: true
            inputHints: Qt.ImhDialableCharactersOnly
            text: leadModel.phone
            onEdited: (text) => leadModel.phone = text
            onAccepted: if (leadModel.canSubmit) form.submit()
        }
        LeadField {
            id: emailField
            objectName: "leadEmail"
            Layout.fillWidth: true
            caption: form.strings.email
            leftToRight: true
            inputHints: Qt.ImhEmailCharactersOnly
            text: leadModel.email
            notice: leadModel.emailNotice
            onEdited: (text) => leadModel.email = text
            onAccepted: if (leadModel.canSubmit) form.submit()
        }
        LeadField {
            objectName: "leadMessage"
            Layout.fillWidth: true
            caption: form.strings.message
            lines: 3
            text: leadModel.message
            onEdited: (text) => leadModel.message = text
        }

        Text {
            objectName: "leadError"
            visible: leadModel.state === "error"
            Layout.fillWidth: true
            text: form.strings.sendFailed
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignLeft
            wrapMode: Text.Wrap
            color: form.alertColour
            font.pixelSize: Theme.captionSize
            Accessible.role: Accessible.AlertMessage
            Accessible.name: text
        }

        OverlayButton {
            objectName: "leadSubmit"
            Layout.alignment: Qt.AlignLeft
            glyph: ""
            text: leadModel.state === "sending" ? form.strings.sending : form.strings.requestVisit
            background: form.accent
            opens: leadModel.canSubmit
            onActivated: form.submit()
        }
    }

    Column {
        id: success
        objectName: "leadSuccess"
        visible: leadModel.state === "done"
        width: parent.width
        topPadding: 12
        bottomPadding: 12
        spacing: 10

        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "✅"
            font.family: "Noto Color Emoji"
            font.pixelSize: 34
            Accessible.ignored: true
        }
        Text {
            objectName: "leadSuccessText"
            width: parent.width
            text: TextRule.line(form.successText, LayoutMirroring.enabled)
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
            color: form.successColour
            font.pixelSize: Theme.textSize
            Accessible.role: Accessible.AlertMessage
            Accessible.name: text
        }
        OverlayButton {
            objectName: "leadSuccessClose"
            anchors.horizontalCenter: parent.horizontalCenter
            glyph: ""
            text: form.strings.close
            background: form.accent
            onActivated: form.close()
        }
    }
}

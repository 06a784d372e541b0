#pragma once

#include "viewer/LeadSubmitter.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace kavira {

// The lead form's fields, its state ("idle", "sending", "done", "error") and
// the rules of submitting. LeadForm.qml binds to it; closing the form drops
// the model, so the next opening starts idle with empty fields. A submission
// still running then runs to its end without showing anything.
class LeadFormModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(kavira::LeadSubmitter *submitter READ submitter WRITE setSubmitter NOTIFY submitterChanged)
    // the viewer's text map, for the language of the e-mail notice
    Q_PROPERTY(QVariantMap strings READ strings WRITE setStrings NOTIFY emailRejectedChanged)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY fieldsChanged)
    Q_PROPERTY(QString phone READ phone WRITE setPhone NOTIFY fieldsChanged)
    Q_PROPERTY(QString email READ email WRITE setEmail NOTIFY fieldsChanged)
    Q_PROPERTY(QString message READ message WRITE setMessage NOTIFY fieldsChanged)
    Q_PROPERTY(QString state READ state NOTIFY stateChanged)
    // the submit button's enabled rule
    Q_PROPERTY(bool canSubmit READ canSubmit NOTIFY canSubmitChanged)
    // the e-mail field's notice: set when it stopped a submission, cleared
    // when the field changes
    Q_PROPERTY(bool emailRejected READ emailRejected NOTIFY emailRejectedChanged)
    // the notice's text while the field is rejected, else empty
    Q_PROPERTY(QString emailNotice READ emailNotice NOTIFY emailRejectedChanged)

public:
    explicit LeadFormModel(QObject *parent = nullptr);

    LeadSubmitter *submitter() const { return m_submitter; }
    void setSubmitter(LeadSubmitter *submitter);
    QVariantMap strings() const { return m_strings; }
    void setStrings(const QVariantMap &strings);
    QString name() const { return m_name; }
    void setName(const QString &name);
    QString phone() const { return m_phone; }
    void setPhone(const QString &phone);
    QString email() const { return m_email; }
    void setEmail(const QString &email);
    QString message() const { return m_message; }
    void setMessage(const QString &message);
    QString state() const { return m_state; }
    bool canSubmit() const;
    bool emailRejected() const { return m_emailRejected; }
    QString emailNotice() const;

    // Submits when the button is enabled and the e-mail field is empty or
    // holds a valid address; otherwise nothing changes but the e-mail
    // notice. True when a submission started.
    Q_INVOKABLE bool submit();

signals:
    void submitterChanged();
    void fieldsChanged();
    void stateChanged();
    void canSubmitChanged();
    void emailRejectedChanged();

private:
    friend QCoro::Task<> runSubmission(QPointer<LeadFormModel>, LeadSubmitter::Handler, LeadSubmission);
    void setState(const QString &state);
    void setEmailRejected(bool rejected);
    void setField(QString &field, const QString &text);

    QPointer<LeadSubmitter> m_submitter;
    QVariantMap m_strings;
    QString m_name;
    QString m_phone;
    QString m_email;
    QString m_message;
    QString m_state = QStringLiteral("idle");
    bool m_emailRejected = false;
};

} // namespace kavira

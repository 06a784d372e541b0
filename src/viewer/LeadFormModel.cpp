/*
 * Drives the lead form. Setters change fields and emit canSubmitChanged only when the button's
 * enabled rule flips. submit() checks the e-mail and starts runSubmission, and that coroutine
 * later moves the state to done or error. The state goes from idle to sending, then to done or
 * error; sending and done disable the button, while error leaves it open for another try.
 */
#include "viewer/LeadFormModel.h"

#include "core/OwnerTie.h"
#include "i18n/OverlayTexts.h"
#include "viewer/EmailAddress.h"

namespace kavira {

using namespace Qt::StringLiterals;

// Runs one submission to its end; the form may be gone by then, and then
// nothing is shown.
QCoro::Task<> runSubmission(QPointer<LeadFormModel> form, LeadSubmitter::Handler handler, LeadSubmission lead)
{
    // kept becomes true only if the handler's task completes without throwing; any std::exception
    // ends in error.
    bool kept = false;
    try {
        QCoro::Task<> saving = handler(std::move(lead));
        co_await tiedTo(form, std::move(saving));
        kept = true;
    } catch (const std::exception &) {
        // a lead that was not kept shows the form's own alert; the failure
        // itself is the library's to report
    }
    form->setState(kept ? u"done"_s : u"error"_s);
}

LeadFormModel::LeadFormModel(QObject *parent) : QObject(parent) {}

void LeadFormModel::setSubmitter(LeadSubmitter *submitter)
{
    m_submitter = submitter;
    emit submitterChanged();
}

void LeadFormModel::setStrings(const QVariantMap &strings)
{
    m_strings = strings;
    emit emailRejectedChanged();
}

QString LeadFormModel::emailNotice() const
{
    return m_emailRejected ? overlayTexts(m_strings.value(u"locale"_s).toString()).invalidEmail : QString();
}

void LeadFormModel::setField(QString &field, const QString &text)
{
    if (field == text)
        return;
    // Compared before and after, so canSubmitChanged fires only on a real flip, such as the name
    // going from blank to non-blank.
    const bool could = canSubmit();
    field = text;
    emit fieldsChanged();
    if (could != canSubmit())
        emit canSubmitChanged();
}

void LeadFormModel::setName(const QString &name)
{
    setField(m_name, name);
}

void LeadFormModel::setPhone(const QString &phone)
{
    setField(m_phone, phone);
}

void LeadFormModel::setEmail(const QString &email)
{
    // Any edit of the e-mail clears an earlier rejection before the field is stored.
    if (email != m_email)
        setEmailRejected(false);
    setField(m_email, email);
}

void LeadFormModel::setMessage(const QString &message)
{
    setField(m_message, message);
}

bool LeadFormModel::canSubmit() const
{
    return m_state != u"sending" && m_state != u"done" && !m_name.trimmed().isEmpty();
}

void LeadFormModel::setState(const QString &state)
{
    if (m_state == state)
        return;
    const bool could = canSubmit();
    m_state = state;
    emit stateChanged();
    if (could != canSubmit())
        emit canSubmitChanged();
}

void LeadFormModel::setEmailRejected(bool rejected)
{
    if (m_emailRejected == rejected)
        return;
    m_emailRejected = rejected;
    emit emailRejectedChanged();
}

bool LeadFormModel::submit()
{
    if (!canSubmit())
        return false;
    // an e-mail field strips white space at both ends before checking
    const QString email = m_email.trimmed();
    // An empty e-mail is allowed; only a non-empty invalid one stops the submission, and the state
    // stays unchanged.
    if (!email.isEmpty() && !isValidEmailAddress(email)) {
        setEmailRejected(true);
        return false;
    }
    setState(u"sending"_s);
    // With no handler, the attempt still counts as started but ends at error at once.
    if (!m_submitter || !m_submitter->handler()) {
        setState(u"error"_s);
        return true;
    }
    runSubmission(this, m_submitter->handler(), {m_name.trimmed(), m_phone.trimmed(), email, m_message.trimmed()});
    return true;
}

} // namespace kavira

/*
 * Derives what the branding panel shows from inputs set from QML. Each setter stores its value and
 * emits inputsChanged, and the derived getters recompute from the stored branding, display options
 * and locale on every read. The two open flags are the model's own state, changed only through
 * openDetails, closeDetails, closeLeadForm and activate. activate checks an action against the
 * list that actions builds. It then either opens the lead form or hands the action's link to the
 * opener, reporting ctaClick first.
 */
#include "viewer/BrandingPanelModel.h"

#include "i18n/OverlayTexts.h"
#include "i18n/ViewerStrings.h"
#include "viewer/BrandingRules.h"

namespace kavira {

using namespace Qt::StringLiterals;

namespace {

const QColor kWhatsappGreen(0x16, 0xa3, 0x4a);
const QColor kEmailSlate(0x47, 0x55, 0x69);

// A present but empty text counts as absent, so an empty price or contact field gives no fact and
// no action.
bool nonEmpty(const std::optional<QString> &text)
{
    return text && !text->isEmpty();
}

} // namespace

BrandingPanelModel::BrandingPanelModel(QObject *parent) : QObject(parent) {}

void BrandingPanelModel::setStrings(const QVariantMap &strings)
{
    m_strings = strings;
    emit inputsChanged();
}

QVariant BrandingPanelModel::branding() const
{
    return toQml(m_branding);
}

void BrandingPanelModel::setBranding(const QVariant &branding)
{
    const std::optional<BrandingValue> value = fromQml<BrandingValue>(branding);
    // A value that does not convert to a BrandingValue clears the branding, which hides the panel
    // through shown().
    m_branding = value ? std::optional(value->branding()) : std::nullopt;
    emit inputsChanged();
}

QVariant BrandingPanelModel::display() const
{
    return toQml(m_display);
}

void BrandingPanelModel::setDisplay(const QVariant &display)
{
    const std::optional<DisplayValue> value = fromQml<DisplayValue>(display);
    // An unconvertible value clears the options, and absent options let facts, contact and the
    // lead form show.
    m_display = value ? std::optional(value->display()) : std::nullopt;
    emit inputsChanged();
}

void BrandingPanelModel::setProjectName(const QString &name)
{
    m_projectName = name;
    emit inputsChanged();
}

void BrandingPanelModel::setSubmitter(LeadSubmitter *submitter)
{
    m_submitter = submitter;
    emit inputsChanged();
}

QVariant BrandingPanelModel::leadSuccessText() const
{
    return m_leadSuccessText ? QVariant(*m_leadSuccessText) : QVariant();
}

void BrandingPanelModel::setLeadSuccessText(const QVariant &text)
{
    // Only a string is kept; any other type, null or undefined included, makes successText fall
    // back to the default.
    m_leadSuccessText = text.metaType() == QMetaType::fromType<QString>() ? std::optional(text.toString())
                                                                           : std::nullopt;
    emit inputsChanged();
}

void BrandingPanelModel::setOpener(ExternalOpener *opener)
{
    m_opener = opener;
    emit inputsChanged();
}

const ViewerStrings &BrandingPanelModel::texts() const
{
    // The locale is read from the strings map's "locale" entry on every call, so a new map changes
    // every text at once.
    return viewerStrings(m_strings.value(u"locale"_s).toString());
}

bool BrandingPanelModel::shown() const
{
    return m_branding && m_branding->enabled;
}

QString BrandingPanelModel::logoUrl() const
{
    // Every branding getter checks shown() first, so m_branding is dereferenced only when it is
    // present and enabled.
    return shown() ? m_branding->logoUrl.value_or(QString()) : QString();
}

QString BrandingPanelModel::contactName() const
{
    return shown() ? m_branding->contactName.value_or(QString()) : QString();
}

QColor BrandingPanelModel::accent() const
{
    // Unlike the other getters, the accent is read even from disabled branding; without branding,
    // accentColour gets no colour and gives the default.
    return accentColour(m_branding ? m_branding->brandColor : std::nullopt);
}

QString BrandingPanelModel::aboutLabel() const
{
    return texts().about(m_projectName);
}

bool BrandingPanelModel::factsShown() const
{
    return !m_display || m_display->showsFacts();
}

bool BrandingPanelModel::contactShown() const
{
    return !m_display || m_display->showsContact();
}

bool BrandingPanelModel::leadFormOffered() const
{
    // All three are needed. A submitter that has been destroyed reads as null through QPointer and
    // removes the offer.
    return shown() && (!m_display || m_display->showsLeadForm()) && m_submitter;
}

QVariantList BrandingPanelModel::facts() const
{
    if (!shown() || !factsShown())
        return {};
    const ViewerTexts &text = texts().text;
    const auto fact = [](const QString &key, const QString &label, const QString &value) {
        return QVariantMap{{u"key"_s, key}, {u"label"_s, label}, {u"value"_s, value}};
    };
    QVariantList facts;
    if (nonEmpty(m_branding->price))
        facts << fact(u"price"_s, text.price, *m_branding->price);
    // A zero area or room count is left out, like a missing one. For example, rooms 3.5 shows as
    // "3.5", and area 95 passes "95" to areaValue.
    if (m_branding->areaSqm && *m_branding->areaSqm != 0)
        facts << fact(u"area"_s, text.area, texts().areaValue(shortestNumber(*m_branding->areaSqm)));
    if (m_branding->rooms && *m_branding->rooms != 0)
        facts << fact(u"rooms"_s, text.rooms, shortestNumber(*m_branding->rooms));
    return facts;
}

QString BrandingPanelModel::marketingDescription() const
{
    return shown() ? m_branding->marketingDescription.value_or(QString()) : QString();
}

LinkTarget BrandingPanelModel::targetOf(const QString &action) const
{
    // Precondition: the named contact field is set. actions() calls this only after nonEmpty, and
    // activate only for names that actions() listed.
    if (action == u"whatsapp") {
        // always an https address of the service's own host
        const QUrl address = whatsappAddress(*m_branding->contactWhatsapp, texts().whatsappGreeting(m_projectName));
        // An invalid address refuses the action, so its entry gets opens false and the refusal
        // text.
        return address.isValid() ? LinkTarget{TargetRoute::Outside, address} : LinkTarget{};
    }
    if (action == u"phone")
        return linkTarget(u"tel:"_s + *m_branding->contactPhone);
    if (action == u"email")
        return linkTarget(u"mailto:"_s + *m_branding->contactEmail);
    // Any other name gives a default LinkTarget; "visit" never reaches here from actions() or
    // activate.
    return {};
}

QVariantList BrandingPanelModel::actions() const
{
    if (!shown())
        return {};
    const ViewerTexts &text = texts().text;
    const QString refusal = overlayTexts(m_strings.value(u"locale"_s).toString()).linkRefused;
    QVariantList actions;
    const auto add = [&](const QString &name, const QString &glyph, const QString &label, const QColor &background,
                         bool leftToRight) {
        // "visit" always opens, because it opens the lead form, not a link; every other action
        // opens unless its target is refused.
        const bool opens = name == u"visit" || targetOf(name).route != TargetRoute::Refused;
        actions << QVariantMap{{u"name"_s, name},
                               {u"glyph"_s, glyph},
                               {u"text"_s, label},
                               {u"leftToRight"_s, leftToRight},
                               {u"background"_s, background},
                               {u"opens"_s, opens},
                               {u"refusal"_s, opens ? QString() : refusal}};
    };
    // The order is fixed: whatsapp, phone, email, then visit. The phone action shows the number
    // itself, marked leftToRight so its digits keep their order on a right-to-left screen.
    if (contactShown()) {
        if (nonEmpty(m_branding->contactWhatsapp))
            add(u"whatsapp"_s, u"💬"_s, text.whatsapp, kWhatsappGreen, false);
        if (nonEmpty(m_branding->contactPhone))
            add(u"phone"_s, u"📞"_s, *m_branding->contactPhone, accent(), true);
        if (nonEmpty(m_branding->contactEmail))
            add(u"email"_s, u"✉"_s, text.emailAction, kEmailSlate, false);
    }
    // "visit" does not depend on the contact flag, only on leadFormOffered.
    if (leadFormOffered())
        add(u"visit"_s, u"📅"_s, text.scheduleVisit, accent(), false);
    return actions;
}

QString BrandingPanelModel::successText() const
{
    return m_leadSuccessText ? *m_leadSuccessText : texts().text.leadSuccessDefault;
}

void BrandingPanelModel::setDetailsOpen(bool open)
{
    // Emits only on a real change, so a repeated close is silent.
    if (m_detailsOpen == open)
        return;
    m_detailsOpen = open;
    emit detailsOpenChanged();
}

void BrandingPanelModel::setLeadFormOpen(bool open)
{
    if (m_leadFormOpen == open)
        return;
    m_leadFormOpen = open;
    emit leadFormOpenChanged();
}

void BrandingPanelModel::openDetails()
{
    // The details dialog opens only while the panel is shown.
    if (shown())
        setDetailsOpen(true);
}

void BrandingPanelModel::closeDetails()
{
    setDetailsOpen(false);
}

void BrandingPanelModel::closeLeadForm()
{
    setLeadFormOpen(false);
}

void BrandingPanelModel::activate(const QString &action)
{
    bool listed = false;
    // Rebuilding the list here means only a currently shown action can be activated: "email" with
    // an empty contactEmail, for example, is ignored.
    for (const QVariant &entry : actions())
        listed = listed || entry.toMap().value(u"name"_s).toString() == action;
    if (!listed)
        return;
    // Closing the details before opening the lead form leaves at most one of the two dialogs open.
    if (action == u"visit") {
        emit ctaClick(action);
        setDetailsOpen(false);
        setLeadFormOpen(true);
        return;
    }
    const LinkTarget target = targetOf(action);
    // A refused target emits no ctaClick and opens nothing.
    if (target.route == TargetRoute::Refused)
        return;
    emit ctaClick(action);
    // The click is reported even when no opener is set.
    if (m_opener)
        m_opener->openOutside(target.url);
}

} // namespace kavira

/*
 * Turns the open hotspot handed over from QML into the dialog's display values, and sends its link
 * button's target to the opener. All three setters emit the single changed signal, so every
 * derived property is re-read together. content() decides which extra part shows, and mediaUrl,
 * linkGlyph, linkText, target, linkRefusal and openLink check it first, which is why they may
 * dereference the optional fields. The language comes from the "locale" entry of the strings map.
 */
#include "viewer/HotspotDialogModel.h"

#include "core/Error.h"
#include "i18n/OverlayTexts.h"
#include "i18n/ViewerStrings.h"

namespace kavira {

using namespace Qt::StringLiterals;

HotspotDialogModel::HotspotDialogModel(QObject *parent) : QObject(parent) {}

void HotspotDialogModel::setStrings(const QVariantMap &strings)
{
    m_strings = strings;
    emit changed();
}

QVariant HotspotDialogModel::hotspot() const
{
    return toQml(m_hotspot);
}

void HotspotDialogModel::setHotspot(const QVariant &hotspot)
{
    const std::optional<OpenHotspot> open = fromQml<OpenHotspot>(hotspot);
    // A value that does not convert to an OpenHotspot clears the hotspot, leaving content() at
    // Nothing and the texts empty.
    m_hotspot = open ? std::optional(open->hotspot()) : std::nullopt;
    emit changed();
}

void HotspotDialogModel::setOpener(ExternalOpener *opener)
{
    m_opener = opener;
    emit changed();
}

QString HotspotDialogModel::locale() const
{
    return m_strings.value(u"locale"_s).toString();
}

const ViewerStrings &HotspotDialogModel::texts() const
{
    return viewerStrings(locale());
}

QString HotspotDialogModel::title() const
{
    return m_hotspot ? m_hotspot->title : QString();
}

QString HotspotDialogModel::icon() const
{
    return m_hotspot ? m_hotspot->icon.value_or(QString()) : QString();
}

QString HotspotDialogModel::description() const
{
    return m_hotspot ? m_hotspot->description.value_or(QString()) : QString();
}

HotspotDialogModel::Content HotspotDialogModel::content() const
{
    if (!m_hotspot)
        return Content::Nothing;
    const bool media = m_hotspot->mediaUrl.has_value();
    const bool action = m_hotspot->actionValue.has_value();
    switch (m_hotspot->type) {
    case HotspotType::Image:
        return media ? Content::Image : Content::Nothing;
    case HotspotType::Video:
        return media ? Content::Video : Content::Nothing;
    // A document is keyed on mediaUrl, not actionValue, so a document with only an action value
    // shows nothing.
    case HotspotType::Document:
        return media ? Content::Link : Content::Nothing;
    case HotspotType::ExternalLink:
    case HotspotType::CallToAction:
        return action ? Content::Link : Content::Nothing;
    case HotspotType::Text:
    case HotspotType::Navigation:
    case HotspotType::Contact:
        break;
    }
    return Content::Nothing;
}

QString HotspotDialogModel::mediaUrl() const
{
    const Content shown = content();
    // Image or Video content implies that mediaUrl is set, so the dereference only happens when it
    // holds a value.
    return shown == Content::Image || shown == Content::Video ? *m_hotspot->mediaUrl : QString();
}

QString HotspotDialogModel::linkGlyph() const
{
    if (content() != Content::Link)
        return {};
    switch (m_hotspot->type) {
    case HotspotType::Document:
        return u"📄"_s;
    case HotspotType::ExternalLink:
        return u"🔗"_s;
    default:
        return u"✨"_s;
    }
}

QString HotspotDialogModel::linkText() const
{
    if (content() != Content::Link)
        return {};
    switch (m_hotspot->type) {
    case HotspotType::Document:
        return texts().text.openDocument;
    case HotspotType::ExternalLink:
        return texts().text.openLink;
    default:
        return m_hotspot->title;
    }
}

LinkTarget HotspotDialogModel::target() const
{
    if (content() != Content::Link)
        return {};
    // Documents go through documentTarget, which may route to PdfWindow; links go through
    // linkTarget, which gives only Outside or Refused.
    return m_hotspot->type == HotspotType::Document ? documentTarget(*m_hotspot->mediaUrl)
                                                    : linkTarget(*m_hotspot->actionValue);
}

bool HotspotDialogModel::linkOpens() const
{
    // With no link, target() returns the default LinkTarget, whose route is Refused, so this is
    // false.
    return target().route != TargetRoute::Refused;
}

QString HotspotDialogModel::linkRefusal() const
{
    if (content() != Content::Link || linkOpens())
        return {};
    const OverlayTexts &notices = kavira::overlayTexts(locale());
    return m_hotspot->type == HotspotType::Document ? notices.documentRefused : notices.linkRefused;
}

QVariantMap HotspotDialogModel::overlayTexts() const
{
    return kavira::overlayTexts(locale()).textMap();
}

void HotspotDialogModel::openLink()
{
    const LinkTarget where = target();
    // Also ends here when no opener was set or it was destroyed, since the QPointer then reads
    // null.
    if (!m_opener || where.route == TargetRoute::Refused)
        return;
    if (where.route == TargetRoute::Outside) {
        m_opener->openOutside(where.url);
        return;
    }
    // Only the PdfWindow route reaches this point; an Error from showPdf is logged and swallowed,
    // and other exceptions pass through.
    try {
        m_opener->showPdf(where.url, m_hotspot->title, locale());
    } catch (const Error &error) {
        // a broken installation, not a visitor's concern; the tour stays as it is
        qWarning("%s", qPrintable(error.message()));
    }
}

} // namespace kavira

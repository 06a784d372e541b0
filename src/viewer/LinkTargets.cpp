/*
 * Decides which link and document targets may leave the tour and by which route, and builds the
 * chat address. Anything not accepted comes back as the default LinkTarget, whose route is
 * Refused.
 */
#include "viewer/LinkTargets.h"

#include "library/MemoryLocators.h"

#include <QSet>

namespace kavira {

namespace {

const QSet<QString> &outsideDocumentTypes()
{
    static const QSet<QString> types{
        QStringLiteral("txt"),  QStringLiteral("rtf"),  QStringLiteral("odt"),  QStringLiteral("ods"),
        QStringLiteral("odp"),  QStringLiteral("doc"),  QStringLiteral("docx"), QStringLiteral("xls"),
        QStringLiteral("xlsx"), QStringLiteral("ppt"),  QStringLiteral("pptx"), QStringLiteral("csv"),
        QStringLiteral("jpg"),  QStringLiteral("jpeg"), QStringLiteral("png"),  QStringLiteral("webp"),
    };
    return types;
}

} // namespace

LinkTarget linkTarget(const QString &text)
{
    const QUrl url(text.trimmed());
    if (!url.isValid() || url.isRelative())
        return {};
    const QString scheme = url.scheme(); // QUrl keeps schemes in lower case
    // A URL such as "http:page" parses as absolute but has no host, so it is refused.
    const bool web = (scheme == u"http" || scheme == u"https") && !url.host().isEmpty();
    if (web || scheme == u"mailto" || scheme == u"tel")
        return {TargetRoute::Outside, url};
    return {};
}

LinkTarget documentTarget(const QString &locator)
{
    const QUrl url(locator);
    if (!url.isValid() || !(url.isLocalFile() || MemoryLocators::isMemoryLocator(url)))
        return {};
    const QString name = url.fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // dot <= 0 refuses names without an extension and names that are only an extension, such as
    // ".pdf".
    if (dot <= 0)
        return {};
    const QString type = name.mid(dot + 1).toLower();
    if (type == u"pdf")
        return {TargetRoute::PdfWindow, url};
    if (outsideDocumentTypes().contains(type))
        return {TargetRoute::Outside, url};
    return {};
}

QUrl whatsappAddress(const QString &number, const QString &greeting)
{
    QByteArray address = "https://wa.me/";
    for (const QChar c : number) {
        if (c >= u'0' && c <= u'9')
            address += char(c.unicode());
    }
    // toPercentEncoding keeps letters, digits and - . _ ~ by itself
    address += "?text=" + greeting.toUtf8().toPercentEncoding("!*'()");
    return QUrl::fromEncoded(address, QUrl::StrictMode);
}

} // namespace kavira

/*
 * Recognises kavira links. parseImportLink checks scheme, target and query, then takes url and
 * name from the form data. kaviraLink gives any kavira-scheme text back in the parser's normalised
 * form, and acceptImportLinks keeps the first import link of a batch.
 */
#include "acquisition/ImportLink.h"

#include "acquisition/FormData.h"
#include "acquisition/UrlParser.h"
#include "library/ProductInfo.h"

namespace kavira {

namespace {

QStringView target(const ParsedUrl &url)
{
    if (url.host && !url.host->isEmpty())
        return *url.host;
    QStringView path = url.path;
    while (path.startsWith(u'/'))
        path = path.mid(1);
    return path;
}

} // namespace

std::optional<ImportLink> parseImportLink(QStringView text)
{
    const std::optional<ParsedUrl> url = parseAbsoluteUrl(text);
    if (!url || url->scheme != kLinkScheme || target(*url) != u"import" || !url->query)
        return std::nullopt;
    const auto parameters = parseFormData(*url->query);
    const std::optional<QString> packageUrl = firstFormValue(parameters, u"url");
    if (!packageUrl || packageUrl->isEmpty() || !isAbsoluteHttpUrl(*packageUrl))
        return std::nullopt;
    return ImportLink{*packageUrl, firstFormValue(parameters, u"name")};
}

std::optional<QString> kaviraLink(QStringView text)
{
    const std::optional<ParsedUrl> url = parseAbsoluteUrl(text);
    if (!url || url->scheme != kLinkScheme)
        return std::nullopt;
    const QString read = urlParserInput(text);
    return url->scheme + read.mid(url->scheme.size());
}

std::optional<ImportLink> acceptImportLinks(const QStringList &texts, std::optional<ImportLink> pending)
{
    for (const QString &text : texts) {
        if (std::optional<ImportLink> link = parseImportLink(text))
            return link;
    }
    return pending;
}

} // namespace kavira

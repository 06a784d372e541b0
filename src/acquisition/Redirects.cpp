/*
 * Handles redirect hops and the first address of a request. redirectLocation reads a redirect
 * target from a finished reply, checkRedirect throws a TransportError for a hop that must not be
 * taken, and requestUrl rewrites a URL text through the shared URL parser.
 */
#include "acquisition/Redirects.h"

#include "acquisition/TransportError.h"
#include "acquisition/UrlParser.h"

#include <QNetworkReply>

namespace kavira {

std::optional<QUrl> redirectLocation(const QNetworkReply &reply)
{
    const int status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const bool redirect = status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
    if (!redirect || !reply.hasRawHeader("Location"))
        return std::nullopt;
    return reply.url().resolved(QUrl::fromEncoded(reply.rawHeader("Location")));
}

void checkRedirect(const QUrl &from, const QUrl &to, int hop)
{
    if (hop > kMaxRedirects) {
        throw TransportError(TransportError::Cause::TooManyRedirects,
                             QStringLiteral("Too many redirects (more than %1)").arg(kMaxRedirects));
    }
    const QString scheme = to.scheme().toLower();
    const bool web = scheme == QLatin1String("http") || scheme == QLatin1String("https");
    // Only the downgrade is refused: http to https, and https to https, both pass.
    const bool lessSafe = scheme == QLatin1String("http") && from.scheme().toLower() == QLatin1String("https");
    if (!web || lessSafe || to.host().isEmpty()) {
        const QString named = scheme.isEmpty() ? QStringLiteral("?") : scheme;
        throw TransportError(TransportError::Cause::RedirectRefused,
                             QStringLiteral("Refused a redirect to a %1 address").arg(named), named);
    }
}

QUrl requestUrl(const QString &url)
{
    const std::optional<ParsedUrl> parsed = parseAbsoluteUrl(url);
    // A text the parser rejects is handed to QUrl unchanged.
    if (!parsed)
        return QUrl(url);
    return QUrl::fromEncoded(serializeUrl(*parsed).toUtf8());
}

} // namespace kavira

/*
 * Fetches and checks what the office publishes about a tour, following redirects itself one hop at
 * a time. Each hop makes one GET that a stall watch and a size cap guard. The result is then
 * sorted in order: a stall, no answer, a redirect, a transport error, a refusal by status or body,
 * or missing data, each raised as an Error. Only a 2xx JSON object with a true `ok` and non-null
 * `data` yields a PackageInfo.
 */
#include "acquisition/FetchPackageInfo.h"

#include "acquisition/Redirects.h"
#include "acquisition/ReplyFinished.h"
#include "acquisition/StallWatch.h"
#include "acquisition/TransportError.h"
#include "core/Error.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>

#include <memory>
#include <optional>

namespace kavira {

namespace {

// The office's `ok` counts as a JavaScript truth: false, null, 0, the empty
// text and a missing field all say no.
bool isTrue(const Json &object, const char *key)
{
    const auto it = object.find(key);
    if (it == object.end() || it->is_null())
        return false;
    if (it->is_boolean())
        return it->get<bool>();
    if (it->is_number())
        return jsonNumber(*it) != 0;
    if (it->is_string())
        return !it->get_ref<const std::string &>().empty();
    // Arrays and objects count as true.
    return true;
}

std::optional<Json> parseBody(const QByteArray &body)
{
    try {
        return parseJson(std::string_view(body.constData(), size_t(body.size())));
    } catch (const Error &) {
        // A body that is not JSON becomes none, so refusal falls back to the status message.
        return std::nullopt;
    }
}

Error refusal(const std::optional<Json> &body, int status)
{
    if (body && body->is_object()) {
        const auto error = body->find("error");
        if (error != body->end() && error->is_string() && !error->get_ref<const std::string &>().empty())
            return Error(jsonString(*error));
    }
    return Error(tourNotAvailableMessage(status));
}

} // namespace

QString packageInfoUrl(const QString &packageUrl)
{
    static const QString kEnding = QStringLiteral("/package");
    for (qsizetype at = packageUrl.indexOf(kEnding); at >= 0; at = packageUrl.indexOf(kEnding, at + 1)) {
        qsizetype after = at + kEnding.size();
        if (after < packageUrl.size() && packageUrl.at(after) == QLatin1Char('/'))
            ++after;
        if (after == packageUrl.size() || packageUrl.at(after) == QLatin1Char('?'))
            return packageUrl.left(at) + QStringLiteral("/package-info");
    }
    return packageUrl;
}

QString tourNotAvailableMessage(int status)
{
    return QStringLiteral("The tour is not available (%1)").arg(status);
}

QCoro::Task<PackageInfo> fetchPackageInfo(QString url, std::chrono::milliseconds stallLimit)
{
    QNetworkAccessManager network;
    // Followed here, so that each refusal can be named.
    network.setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    QUrl target = requestUrl(url);
    for (int hop = 1;; ++hop) {
        const std::unique_ptr<QNetworkReply> reply(network.get(QNetworkRequest(target)));
        const StallWatch stallWatch(*reply, stallLimit);
        bool certificateRefused = false;
        QObject::connect(reply.get(), &QNetworkReply::sslErrors, reply.get(),
                         [&certificateRefused] { certificateRefused = true; });
        // An answer is a few kilobytes; a server that sends without end
        // must not fill the memory.
        bool oversized = false;
        // Once over the cap, later chunks are dropped as they arrive, and the flag keeps the body
        // from being parsed.
        QObject::connect(reply.get(), &QNetworkReply::readyRead, reply.get(), [&oversized, r = reply.get()] {
            if (oversized)
                dropAvailable(*r);
            if (r->bytesAvailable() > kMaxPackageInfoSize) {
                oversized = true;
                stopReading(*r);
            }
        });
        QCoro::Task<> finishing = replyFinished(*reply);
        co_await std::move(finishing);

        // A stall is reported before any other outcome of the reply.
        if (stallWatch.fired())
            throw silentPeer(stallLimit);
        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        // No HTTP status means no answer arrived at all.
        if (!status.isValid())
            throw transportFailure(*reply, certificateRefused);
        if (const std::optional<QUrl> redirect = redirectLocation(*reply)) {
            checkRedirect(target, *redirect, hop);
            target = *redirect;
            continue;
        }
        // Codes from ContentAccessDenied upward are Qt's content, protocol and server errors,
        // which still come with a status, so they fall through to the status check. An oversized
        // reply's error comes from stopping it.
        if (reply->error() != QNetworkReply::NoError && !oversized && reply->error() < QNetworkReply::ContentAccessDenied)
            throw transportFailure(*reply, certificateRefused);
        const std::optional<Json> body = oversized ? std::nullopt : parseBody(reply->readAll());
        const int code = status.toInt();
        // Example: 404 with {"error":"gone"} throws "gone"; with no error text it throws "The tour
        // is not available (404)".
        if (code < 200 || code > 299 || !body || !body->is_object() || !isTrue(*body, "ok"))
            throw refusal(body, code);
        const auto data = body->find("data");
        if (data == body->end() || data->is_null())
            throw Error(kNoPackageInfoMessage);
        co_return packageInfoFromJson(*data);
    }
}

} // namespace kavira

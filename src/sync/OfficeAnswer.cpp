#include "sync/OfficeAnswer.h"

#include "core/Error.h"
#include "package/Json.h"

#include <QCoroNetworkReply>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

#include <memory>

namespace kavira {

namespace {

std::optional<Json> parsedBody(const QByteArray &body)
{
    try {
        return parseJson(std::string_view(body.constData(), size_t(body.size())));
    } catch (const Error &) {
        return std::nullopt;
    }
}

QString failureText(const Json &error)
{
    if (error.is_string())
        return jsonString(error);
    return QString::fromStdString(error.dump(-1, ' ', false, Json::error_handler_t::replace));
}

// An answer that arrived whole, whatever its status. QNetworkReply reports
// HTTP statuses of 400 and more as errors too, but those came from the
// office; the rest (connection, proxy, protocol) mean there is no answer.
bool answeredWhole(const QNetworkReply &reply)
{
    if (!reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid())
        return false;
    const int error = reply.error();
    return error == QNetworkReply::NoError || (error >= 201 && error <= 299) || (error >= 401 && error <= 499);
}

// The office's rule for an answer that arrived whole.
OfficeAnswer judgeOfficeAnswer(int httpStatus, const QByteArray &body)
{
    const std::optional<Json> json = parsedBody(body);
    const bool isObject = json && json->is_object();
    if (httpStatus >= 200 && httpStatus <= 299 && isObject) {
        const auto ok = json->find("ok");
        if (ok != json->end() && ok->is_boolean() && ok->get<bool>())
            return {OfficeAnswer::Outcome::Accepted, {}};
    }
    if (isObject) {
        const auto error = json->find("error");
        if (error != json->end() && !error->is_null())
            return {OfficeAnswer::Outcome::Refused, failureText(*error)};
    }
    return {OfficeAnswer::Outcome::Refused, QString::number(httpStatus)};
}

} // namespace

QCoro::Task<OfficeAnswer> postToOffice(QNetworkAccessManager &network, QString url, QByteArray body)
{
    QNetworkRequest request{QUrl(url)};
    request.setRawHeader(QByteArrayLiteral("Content-Type"), QByteArrayLiteral("application/json"));
    const std::unique_ptr<QNetworkReply> reply(network.post(request, body));
    QNetworkReply *answer = reply.get();
    co_await answer;
    if (!answeredWhole(*reply))
        co_return OfficeAnswer{OfficeAnswer::Outcome::Unreachable, {}};
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    co_return judgeOfficeAnswer(status, reply->readAll());
}

} // namespace kavira

#include "sync/OfficeAnswer.h"

#include "core/Error.h"
#include "package/Json.h"

#include <QCoroNetworkReply>
#include <QIODevice>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

#include <algorithm>
#include <cstring>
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

// Whether the office answered, whatever it said. The HTTP client reports
// many statuses as errors of its own (400 and 418 as an invalid operation,
// 401 as a missing authentication, 5xx as server errors), so the error
// says nothing about that; the status does: there is one exactly when an
// answer came. An answer whose body the connection cut off is none.
bool answered(const QNetworkReply &reply)
{
    if (!reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid())
        return false;
    const int error = reply.error();
    const bool connectionFailed = error >= QNetworkReply::ConnectionRefusedError && error <= QNetworkReply::UnknownProxyError;
    return !connectionFailed;
}

// The body, readable once. Asked to start over, it refuses: the HTTP client
// then gives up on a request whose connection dropped before its answer
// instead of posting it again by itself. The office may have received it
// and a lead must reach it once per attempt; the next sync sends it again.
class OneShotBody final : public QIODevice {
public:
    explicit OneShotBody(QByteArray bytes) : m_bytes(std::move(bytes)) { open(QIODevice::ReadOnly); }

    bool isSequential() const override { return true; }
    bool reset() override { return false; }
    qint64 bytesAvailable() const override { return m_bytes.size() - m_read + QIODevice::bytesAvailable(); }

protected:
    qint64 readData(char *data, qint64 size) override
    {
        const qint64 count = std::min(size, m_bytes.size() - m_read);
        std::memcpy(data, m_bytes.constData() + m_read, size_t(count));
        m_read += count;
        return count;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    const QByteArray m_bytes;
    qint64 m_read = 0;
};

struct DeleteLater {
    void operator()(QObject *object) const { object->deleteLater(); }
};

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

QCoro::Task<OfficeAnswer> postToOffice(QNetworkAccessManager &network, QString url, QByteArray body,
                                       std::chrono::milliseconds stallTimeout)
{
    QNetworkRequest request{QUrl(url)};
    // The client's transfer timeout restarts with every byte sent or
    // received, so it ends a stall, never a slow transfer; its abort makes
    // the reply one without an answer.
    request.setTransferTimeout(int(stallTimeout.count()));
    request.setRawHeader(QByteArrayLiteral("Content-Type"), QByteArrayLiteral("application/json"));
    request.setHeader(QNetworkRequest::ContentLengthHeader, body.size());
    request.setAttribute(QNetworkRequest::DoNotBufferUploadDataAttribute, true);
    // A redirect is the office's answer; following it would post elsewhere,
    // or turn the POST into a GET without its body.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    auto *upload = new OneShotBody(std::move(body));
    // Deleted later, not here: the client's timer that ends a stall
    // finishes the reply from a slot of the reply itself, so this coroutine
    // resumes inside it.
    const std::unique_ptr<QNetworkReply, DeleteLater> reply(network.post(request, upload));
    upload->setParent(reply.get());
    QNetworkReply *answer = reply.get();
    co_await answer;
    if (!answered(*reply))
        co_return OfficeAnswer{OfficeAnswer::Outcome::Unreachable, {}};
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    co_return judgeOfficeAnswer(status, reply->readAll());
}

} // namespace kavira

#include "acquisition/DownloadPackage.h"

#include "acquisition/DownloadTotal.h"
#include "acquisition/PackageBuffer.h"
#include "acquisition/ReplyFinished.h"
#include "acquisition/TransportError.h"

#include <QCoro/QCoroTimer>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>

#include <exception>
#include <memory>
#include <new>
#include <optional>

namespace kavira {

namespace {

// How much of the body Qt may hold for us before it stops reading the
// socket. Unbounded (Qt's default), a fast server fills Qt's buffer with a
// large part of the package, a second copy beside ours, handed over in a
// few huge pieces; bounded, the body streams through at the network's pace.
constexpr qint64 kReadBufferSize = 256 << 10;

// What the attempts of one download share.
struct Transfer {
    PackageBuffer bytes;
    DownloadTotal total;
};

// A reply may still be inside one of its own signals when the attempt ends,
// and must not call back into a finished attempt afterwards.
struct ReplyDisposal {
    void operator()(QNetworkReply *reply) const
    {
        reply->disconnect();
        reply->abort();
        reply->deleteLater();
    }
};
using ReplyHandle = std::unique_ptr<QNetworkReply, ReplyDisposal>;

std::optional<QByteArray> header(const QNetworkReply &reply, const char *name)
{
    if (!reply.hasRawHeader(name))
        return std::nullopt;
    return reply.rawHeader(name);
}

// Redirects the client refused to follow (https to http, endless loops):
// the answer is a 3xx, but the client's own message says what happened.
bool isRefusedRedirect(QNetworkReply::NetworkError error)
{
    return error == QNetworkReply::InsecureRedirectError || error == QNetworkReply::TooManyRedirectsError;
}

// One GET of the package: its body continues (or, for a range answered
// with 200, replaces) the bytes held. Throws the attempt's failure.
QCoro::Task<> runAttempt(QNetworkAccessManager &network, const QString &url, Transfer &transfer,
                         const DownloadOptions &options)
{
    QNetworkRequest request{QUrl(url)};
    const qint64 resumeFrom = transfer.bytes.size();
    if (resumeFrom > 0)
        request.setRawHeader("Range", "bytes=" + QByteArray::number(resumeFrom) + '-');
    const ReplyHandle reply(network.get(request));
    reply->setReadBufferSize(kReadBufferSize);
    if (options.cancellation) {
        // Queued: whoever triggers may go on to drop the cancellation, and
        // the download's end must not run inside that.
        QObject::connect(options.cancellation.get(), &Cancellation::triggered, reply.get(),
                         [r = reply.get()] { r->abort(); }, Qt::QueuedConnection);
    }

    // Decided once, when the answer's status is first seen.
    std::optional<Error> failure;
    bool accepted = false;
    const auto checkStatus = [&](int status) {
        if (resumeFrom > 0 && status == 200) {
            // The server ignored the range: this body is the whole package.
            transfer.bytes.clear();
        } else if (resumeFrom > 0 && status != 206) {
            failure = Error(resumeFailedMessage(status));
        } else if (resumeFrom == 0 && (status < 200 || status > 299)) {
            failure = Error(downloadFailedMessage(status));
        }
        if (failure) {
            reply->abort();
            return;
        }
        transfer.total.takeFrom(header(*reply, "Content-Range"), header(*reply, "Content-Length"));
        if (const auto total = transfer.total.value())
            transfer.bytes.expect(*total);
        accepted = true;
    };
    const auto readChunk = [&] {
        if (!accepted && !failure) {
            const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
            if (status.isValid())
                checkStatus(status.toInt());
        }
        if (!accepted || failure)
            return;
        qint64 read = 0;
        try {
            read = transfer.bytes.appendFrom(*reply);
        } catch (const std::bad_alloc &) {
            // Only a body far larger than announced, or than the machine, gets here.
            failure = Error(kOutOfMemoryMessage);
            reply->abort();
            return;
        }
        if (read > 0 && options.onProgress)
            options.onProgress(DownloadProgress{transfer.bytes.size(), transfer.total.value()});
    };
    QObject::connect(reply.get(), &QNetworkReply::readyRead, reply.get(), readChunk);

    QCoro::Task<> finishing = replyFinished(*reply);
    co_await std::move(finishing);

    if (isRefusedRedirect(reply->error()))
        throw TransportError(reply->errorString());
    if (failure)
        throw *failure;
    if (!accepted) {
        // The answer, if any, had no body to announce it.
        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        if (!status.isValid())
            throw TransportError(reply->errorString());
        checkStatus(status.toInt());
        if (failure)
            throw *failure;
    }
    readChunk();
    if (failure)
        throw *failure;
    if (reply->error() != QNetworkReply::NoError)
        throw TransportError(reply->errorString());
    const std::optional<qint64> total = transfer.total.value();
    if (total && transfer.bytes.size() < *total)
        throw TransportError(kConnectionInterruptedMessage);
}

// Never ends early: a precise timer, because a coarse one may fire a few
// percent before its time.
QCoro::Task<> pause(std::chrono::milliseconds duration)
{
    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    timer.setSingleShot(true);
    timer.start(duration);
    co_await timer;
}

bool isTriggered(const DownloadOptions &options)
{
    return options.cancellation && options.cancellation->isTriggered();
}

} // namespace

QString downloadFailedMessage(int status)
{
    return QStringLiteral("Download failed (%1)").arg(status);
}

QString resumeFailedMessage(int status)
{
    return QStringLiteral("Resume failed (%1)").arg(status);
}

QCoro::Task<QByteArray> downloadPackage(QString url, DownloadOptions options)
{
    QNetworkAccessManager network;
    network.setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
    Transfer transfer;
    for (int attempt = 1;; ++attempt) {
        // A trigger during the pause stops the next attempt before it asks.
        if (isTriggered(options))
            throw DownloadCancelled();
        if (options.onAttempt)
            options.onAttempt(attempt);
        std::optional<Error> failure;
        // as thrown, so that a failed connection is still told as one
        std::exception_ptr thrown;
        try {
            QCoro::Task<> running = runAttempt(network, url, transfer, options);
            co_await std::move(running);
        } catch (const Error &error) {
            failure = error;
            thrown = std::current_exception();
        }
        // Whatever made the attempt end, even its last bytes arriving just
        // before the abort, a trigger is what the user asked for.
        if (isTriggered(options))
            throw DownloadCancelled();
        if (!failure)
            co_return transfer.bytes.take();
        if (attempt == kDownloadAttempts)
            std::rethrow_exception(thrown);
        if (options.onRetry)
            options.onRetry(attempt, *failure);
        QCoro::Task<> waiting = pause(options.retryPause);
        co_await std::move(waiting);
    }
}

} // namespace kavira

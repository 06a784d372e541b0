#include "acquisition/DownloadPackage.h"

#include "acquisition/DownloadTotal.h"
#include "acquisition/PackageFile.h"
#include "acquisition/Redirects.h"
#include "acquisition/ReplyFinished.h"
#include "acquisition/TransportError.h"

#include <QCoro/QCoroSignal>
#include <QCoro/QCoroTimer>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QStorageInfo>
#include <QTimer>

#include <exception>
#include <memory>
#include <optional>

namespace kavira {

namespace {

// How much of the body Qt may hold for us before it stops reading the
// socket. Unbounded (Qt's default), a fast server fills Qt's buffer with as
// much of the package as it can send; bounded, the body streams through to
// the file at the disk's pace.
constexpr qint64 kReadBufferSize = 256 << 10;

// What the attempts of one download share.
struct Transfer {
    PackageFile file;
    DownloadTotal total;
};

// The attempt ends on a turn of the event loop of its own (see attemptEnd),
// never inside one of the reply's signals, so the reply goes at once: left
// for later, it would still take Qt's own news of its connection. One that
// reported an error status is not aborted, which would report a second
// error (a warning on the console); it ends as it is deleted.
struct ReplyDisposal {
    void operator()(QNetworkReply *reply) const
    {
        reply->disconnect();
        if (reply->error() == QNetworkReply::NoError)
            reply->abort();
        delete reply;
    }
};
using ReplyHandle = std::unique_ptr<QNetworkReply, ReplyDisposal>;

std::optional<QByteArray> header(const QNetworkReply &reply, const char *name)
{
    if (!reply.hasRawHeader(name))
        return std::nullopt;
    return reply.rawHeader(name);
}

// Refuses a size the disk cannot hold before a byte of it arrives: a server
// may announce anything, and a package that cannot be kept is not worth
// the wait.
std::exception_ptr checkRoom(const PackageFile &file, qint64 total)
{
    const qint64 needed = total - file.size();
    const qint64 available = QStorageInfo(file.path()).bytesAvailable();
    if (available < 0 || needed <= available)
        return nullptr;
    return std::make_exception_ptr(
        DownloadRefused(DownloadRefused::Cause::NoRoom, noRoomMessage(total, available), total, available));
}


// One GET of the package, through any redirects: its body continues (or,
// for a range answered with 200, replaces) the bytes held. Throws the
// attempt's failure.
QCoro::Task<> runAttempt(QNetworkAccessManager &network, const QString &url, Transfer &transfer,
                         const DownloadOptions &options)
{
    QUrl target = requestUrl(url);
    for (int hop = 1;; ++hop) {
        QNetworkRequest request{target};
        const qint64 resumeFrom = transfer.file.size();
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
        const StallWatch stallWatch(*reply, options.stallLimit);
        bool certificateRefused = false;
        QObject::connect(reply.get(), &QNetworkReply::sslErrors, reply.get(),
                         [&certificateRefused] { certificateRefused = true; });

        // Fires on the turn after the reply finished, or after a refusal
        // made its answer of no further use: the attempt ends there.
        QTimer attemptEnd;
        attemptEnd.setSingleShot(true);
        QObject::connect(reply.get(), &QNetworkReply::finished, &attemptEnd, [&attemptEnd] { attemptEnd.start(0); });

        // Decided once, when the answer's status is first seen; as thrown,
        // so that each kind of failure reaches the caller as itself.
        std::exception_ptr failure;
        bool accepted = false;
        std::optional<QUrl> redirect;
        const auto checkStatus = [&](int status) {
            redirect = redirectLocation(*reply);
            if (redirect)
                return;
            if (resumeFrom > 0 && status == 200) {
                // The server ignored the range: this body is the whole package.
                transfer.file.clear();
            } else if (resumeFrom > 0 && status != 206) {
                failure = std::make_exception_ptr(Error(resumeFailedMessage(status)));
            } else if (resumeFrom == 0 && (status < 200 || status > 299)) {
                failure = std::make_exception_ptr(Error(downloadFailedMessage(status)));
            }
            if (!failure) {
                transfer.total.takeFrom(header(*reply, "Content-Range"), header(*reply, "Content-Length"));
                if (const auto total = transfer.total.value())
                    failure = checkRoom(transfer.file, *total);
            }
            if (failure) {
                attemptEnd.start(0);
                return;
            }
            accepted = true;
        };
        const auto readChunk = [&] {
            if (!accepted && !failure && !redirect) {
                const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
                if (status.isValid())
                    checkStatus(status.toInt());
            }
            if (redirect || failure) {
                dropAvailable(*reply); // a redirect's or a refusal's body tells nothing
                return;
            }
            if (!accepted)
                return;
            const std::optional<qint64> total = transfer.total.value();
            qint64 written = 0;
            try {
                written = transfer.file.appendFrom(*reply, total.value_or(-1));
            } catch (const Error &) {
                failure = std::current_exception();
                attemptEnd.start(0);
                return;
            }
            if (total && transfer.file.size() >= *total && reply->bytesAvailable() > 0) {
                failure = std::make_exception_ptr(
                    DownloadRefused(DownloadRefused::Cause::TooLong, tooLongMessage(*total), *total));
                attemptEnd.start(0);
            }
            if (written > 0 && options.onProgress)
                options.onProgress(DownloadProgress{transfer.file.size(), total});
        };
        QObject::connect(reply.get(), &QNetworkReply::readyRead, reply.get(), readChunk);

        co_await qCoro(&attemptEnd, &QTimer::timeout);

        if (failure)
            std::rethrow_exception(failure);
        if (stallWatch.fired())
            throw silentPeer(options.stallLimit);
        if (!accepted && !redirect) {
            // The answer, if any, had no body to announce it.
            const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
            if (!status.isValid())
                throw transportFailure(*reply, certificateRefused);
            checkStatus(status.toInt());
            if (failure)
                std::rethrow_exception(failure);
        }
        if (redirect) {
            checkRedirect(target, *redirect, hop);
            target = *redirect;
            continue;
        }
        readChunk();
        if (failure)
            std::rethrow_exception(failure);
        if (reply->error() != QNetworkReply::NoError)
            throw transportFailure(*reply, certificateRefused);
        const std::optional<qint64> total = transfer.total.value();
        if (total && transfer.file.size() < *total)
            throw interruptedTransfer();
        co_return;
    }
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

QString noRoomMessage(qint64 needed, qint64 available)
{
    return QStringLiteral("Not enough free disk space for the package: %1 bytes announced, %2 bytes free")
        .arg(needed)
        .arg(available);
}

QString tooLongMessage(qint64 total)
{
    return QStringLiteral("The server sent more than the %1 bytes it announced").arg(total);
}

QCoro::Task<PackageSource> downloadPackage(QString url, std::shared_ptr<const DownloadFolder> folder,
                                           DownloadOptions options)
{
    QNetworkAccessManager network;
    // Followed by the attempt itself, so that each refusal can be named.
    network.setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    Transfer transfer{PackageFile(folder->packagePath()), {}};
    for (int attempt = 1;; ++attempt) {
        // A trigger during the pause stops the next attempt before it asks.
        if (isTriggered(options))
            throw DownloadCancelled();
        if (options.onAttempt)
            options.onAttempt(attempt);
        std::optional<Error> failure;
        // as thrown, so that a failed connection is still told as one
        std::exception_ptr thrown;
        bool final = false;
        try {
            QCoro::Task<> running = runAttempt(network, url, transfer, options);
            co_await std::move(running);
        } catch (const DownloadRefused &error) {
            failure = error;
            thrown = std::current_exception();
            final = true;
        } catch (const Error &error) {
            failure = error;
            thrown = std::current_exception();
        }
        // Whatever made the attempt end, even its last bytes arriving just
        // before the abort, a trigger is what the user asked for.
        if (isTriggered(options))
            throw DownloadCancelled();
        if (!failure) {
            transfer.file.finish();
            co_return PackageSource::openFile(transfer.file.path(), std::move(folder));
        }
        if (final || attempt == kDownloadAttempts)
            std::rethrow_exception(thrown);
        if (options.onRetry)
            options.onRetry(attempt, *failure);
        QCoro::Task<> waiting = pause(options.retryPause);
        co_await std::move(waiting);
    }
}

} // namespace kavira

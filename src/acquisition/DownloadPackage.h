#pragma once

#include "acquisition/Cancellation.h"
#include "acquisition/DownloadFolder.h"
#include "acquisition/DownloadProgress.h"
#include "acquisition/StallWatch.h"
#include "core/Error.h"
#include "package/PackageSource.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>

namespace kavira {

// How long a download waits after a failed attempt before the next one.
inline constexpr std::chrono::milliseconds kRetryPause{1500};
// Attempts a download makes before it gives up with the last one's error.
inline constexpr int kDownloadAttempts = 3;

struct DownloadOptions {
    // Ends the download as cancelled when triggered; none: it cannot be.
    std::shared_ptr<Cancellation> cancellation;
    // Called after every chunk of the body, with the bytes held and the total.
    std::function<void(const DownloadProgress &)> onProgress;
    // Called as each attempt starts, with its number from 1.
    std::function<void(int attempt)> onAttempt;
    // Called when an attempt failed and the next one follows after the
    // pause, with the failed attempt's number and error.
    std::function<void(int attempt, const Error &error)> onRetry;
    // The pause between attempts; the application always keeps the default.
    std::chrono::milliseconds retryPause = kRetryPause;
    // How long an attempt may receive nothing at all before it fails.
    std::chrono::milliseconds stallLimit = networkStallLimit();
};

// How a download ends when its cancellation was triggered.
class DownloadCancelled : public Error {
public:
    DownloadCancelled() : Error(QStringLiteral("Download cancelled")) {}
    void raise() const override { throw *this; }
    DownloadCancelled *clone() const override { return new DownloadCancelled(*this); }
};

// A failure that another attempt cannot mend, so the download ends with it
// at once: the disk has no room for the size the server announced, the
// server sent more than it announced, or the package file could not be
// written.
class DownloadRefused : public Error {
public:
    enum class Cause {
        NoRoom,      // needed() bytes were announced, available() are free
        TooLong,     // more than needed() bytes arrived, the total announced
        Unwritable,  // the message says what the system said
    };
    DownloadRefused(Cause cause, QString message, qint64 needed = 0, qint64 available = 0)
        : Error(std::move(message)), m_cause(cause), m_needed(needed), m_available(available) {}
    Cause cause() const { return m_cause; }
    qint64 needed() const { return m_needed; }
    qint64 available() const { return m_available; }
    void raise() const override { throw *this; }
    DownloadRefused *clone() const override { return new DownloadRefused(*this); }

private:
    Cause m_cause;
    qint64 m_needed;
    qint64 m_available;
};

// Fetches the package at `url` (http or https, as the link reader reads it)
// into a file of `folder`, in at most kDownloadAttempts attempts with a
// pause between them; an attempt after the first asks only for the bytes
// still missing ("Range: bytes={received}-"). Redirects are followed, at
// most kMaxRedirects of them and never from https to http nor to another
// scheme. An attempt that receives nothing for the stall limit fails as a
// silent peer; one that keeps receiving has no time limit.
//
// The package never has to fit in memory: the body goes to the file as it
// arrives. Before any byte, a size announced larger than the disk's free
// room is refused, and the transfer stops when more bytes arrive than were
// announced (DownloadRefused, at once, with no further attempt).
//
// Completes with the package, read from its file, which holds `folder`:
// the file goes when the package's last copy does. Fails with the last
// attempt's kavira::Error (the messages below, a TransportError, a
// DownloadRefused), or with DownloadCancelled as soon as the cancellation
// is triggered; a trigger during the pause takes effect when the pause is
// over.
QCoro::Task<PackageSource> downloadPackage(QString url, std::shared_ptr<const DownloadFolder> folder,
                                           DownloadOptions options);

// "Download failed (404)": an attempt with nothing held got no 2xx answer.
QString downloadFailedMessage(int status);
// "Resume failed (416)": a resumed attempt got neither 206 nor 200.
QString resumeFailedMessage(int status);
// The announced size does not fit on the disk.
QString noRoomMessage(qint64 needed, qint64 available);
// More arrived than the total the server announced.
QString tooLongMessage(qint64 total);

} // namespace kavira

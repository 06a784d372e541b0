#pragma once

#include "acquisition/Cancellation.h"
#include "acquisition/DownloadProgress.h"
#include "core/Error.h"

#include <QByteArray>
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
};

// How a download ends when its cancellation was triggered.
class DownloadCancelled : public Error {
public:
    DownloadCancelled() : Error(QStringLiteral("Download cancelled")) {}
    void raise() const override { throw *this; }
    DownloadCancelled *clone() const override { return new DownloadCancelled(*this); }
};

// Fetches the package at `url` (http or https, requested exactly as given)
// into memory, in at most kDownloadAttempts attempts with a pause between
// them; an attempt after the first asks only for the bytes still missing
// ("Range: bytes={received}-"). Redirects are followed, but never from https
// to http. There is no time limit: a stalled transfer waits for the network
// to fail or for the cancellation.
//
// Completes with the package's bytes, or fails with the last attempt's
// kavira::Error (the messages below, or the network's own), or with
// DownloadCancelled as soon as the cancellation is triggered; a trigger
// during the pause takes effect when the pause is over.
QCoro::Task<QByteArray> downloadPackage(QString url, DownloadOptions options);

// "Download failed (404)": an attempt with nothing held got no 2xx answer.
QString downloadFailedMessage(int status);
// "Resume failed (416)": a resumed attempt got neither 206 nor 200.
QString resumeFailedMessage(int status);
// The body ended before the whole package had arrived.
inline const QString kConnectionInterruptedMessage = QStringLiteral("connection interrupted");
// The body outgrew the memory the machine would give the download.
inline const QString kOutOfMemoryMessage = QStringLiteral("Not enough memory to hold the package");

} // namespace kavira

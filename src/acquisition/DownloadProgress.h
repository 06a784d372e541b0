#pragma once

#include <QtGlobal>

#include <optional>

namespace kavira {

// Reported after every chunk of a download.
struct DownloadProgress {
    // Bytes held so far, over all attempts.
    qint64 received = 0;
    // Expected size of the whole package; unknown until an answer tells it.
    std::optional<qint64> total;

    friend bool operator==(const DownloadProgress &, const DownloadProgress &) = default;
};

} // namespace kavira

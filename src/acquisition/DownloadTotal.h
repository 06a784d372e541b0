#pragma once

#include <QByteArray>

#include <optional>

namespace kavira {

// The expected size of the whole package, as the answers of a download's
// attempts state it. The first answer that states it fixes it: the
// Content-Length of a 206 counts only the remainder and must never replace a
// total that is known.
class DownloadTotal {
public:
    // Reads one answer's headers (absent headers as nullopt), unless the
    // total is fixed already. Content-Range wins over Content-Length: the
    // number after its '/' (none when that is '*', not a number, or 0).
    // Without Content-Range, Content-Length is the total; one that is not a
    // number fixes the total as unknown for the rest of the download.
    void takeFrom(const std::optional<QByteArray> &contentRange, const std::optional<QByteArray> &contentLength);

    std::optional<qint64> value() const { return m_value; }

private:
    std::optional<qint64> m_value;
    bool m_fixed = false;
};

} // namespace kavira

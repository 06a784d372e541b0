/*
 * Reads a download's expected package size from each answer's headers and keeps the first usable
 * one; after that, later answers change nothing.
 */
#include "acquisition/DownloadTotal.h"

namespace kavira {

namespace {

// A header's decimal number; anything else (a sign, a fraction, '*',
// nothing at all, more than 64 bits) is none.
std::optional<qint64> decimal(QByteArrayView text)
{
    const QByteArrayView digits = text.trimmed();
    if (digits.isEmpty())
        return std::nullopt;
    for (const char c : digits) {
        if (c < '0' || c > '9')
            return std::nullopt;
    }
    bool ok = false;
    const qint64 value = digits.toLongLong(&ok);
    return ok ? std::optional(value) : std::nullopt;
}

} // namespace

void DownloadTotal::takeFrom(const std::optional<QByteArray> &contentRange,
                             const std::optional<QByteArray> &contentLength)
{
    if (m_fixed)
        return;
    if (contentRange) {
        const qsizetype slash = contentRange->indexOf('/');
        const auto size = slash < 0 ? std::nullopt : decimal(QByteArrayView(*contentRange).sliced(slash + 1));
        if (size && *size > 0) {
            m_value = size;
            m_fixed = true;
        }
        // Returning here means a Content-Length beside an unusable Content-Range is never read,
        // and the total stays open for a later answer.
        return;
    }
    if (contentLength) {
        m_value = decimal(*contentLength);
        m_fixed = true;
    }
}

} // namespace kavira

#include "sync/TourApiBase.h"

#include <QRegularExpression>

namespace kavira {

std::optional<QString> tourApiBase(const QString &url)
{
    // The greedy start makes the last "/api/tour/{segment}/package" win.
    static const QRegularExpression pattern(QStringLiteral("^(.*/api/tour/[^/]+)/package"));
    const QRegularExpressionMatch match = pattern.match(url);
    if (!match.hasMatch())
        return std::nullopt;
    return match.captured(1);
}

} // namespace kavira

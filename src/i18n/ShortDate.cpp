/*
 * Parses a stored ISO 8601 timestamp, with or without milliseconds, and formats its local date in
 * the system's short date format.
 */
#include "i18n/ShortDate.h"

#include <QDateTime>
#include <QLocale>

namespace kavira {

QString shortDate(const QString &timestamp)
{
    const QDateTime time = QDateTime::fromString(timestamp, Qt::ISODateWithMs);
    if (!time.isValid())
        return timestamp;
    return QLocale::system().toString(time.toLocalTime().date(), QLocale::ShortFormat);
}

} // namespace kavira

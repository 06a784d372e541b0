/*
 * Makes the store's time stamps and identifiers: both time functions format UTC with milliseconds,
 * and newUuid drops the braces from a random QUuid.
 */
#include "library/Stamps.h"

#include <QDateTime>
#include <QUuid>

namespace kavira {

QString currentTimestamp()
{
    return timestampAt(QDateTime::currentMSecsSinceEpoch());
}

QString timestampAt(qint64 msSinceEpoch)
{
    return QDateTime::fromMSecsSinceEpoch(msSinceEpoch, Qt::UTC).toString(Qt::ISODateWithMs);
}

QString newUuid()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

} // namespace kavira

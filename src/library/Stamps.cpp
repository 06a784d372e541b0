#include "library/Stamps.h"

#include <QDateTime>
#include <QUuid>

namespace kavira {

QString currentTimestamp()
{
    return QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs);
}

QString newUuid()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

} // namespace kavira

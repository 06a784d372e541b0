#pragma once

#include <QString>
#include <QtGlobal>

namespace kavira {

// The current time as the store writes it: ISO 8601 UTC with milliseconds
// and a Z, always 24 characters, so comparing the texts compares the times.
QString currentTimestamp();
// The same text for a moment given in milliseconds since the epoch.
QString timestampAt(qint64 msSinceEpoch);

// A new random version-4 UUID, 36 lower-case characters without braces.
QString newUuid();

} // namespace kavira

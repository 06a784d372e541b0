#pragma once

#include <QString>

namespace kavira {

// The current time as the store writes it: ISO 8601 UTC with milliseconds
// and a Z, always 24 characters, so comparing the texts compares the times.
QString currentTimestamp();

// A new random version-4 UUID, 36 lower-case characters without braces.
QString newUuid();

} // namespace kavira

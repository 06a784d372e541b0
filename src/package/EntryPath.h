#pragma once

#include <QString>
#include <QStringView>

namespace kavira {

// isSafeEntryPath: false for an empty name, a leading `/` or `\`, a
// drive prefix (ASCII letter and `:`), a NUL character, or a segment (split at
// `/` and `\`) that is empty, `.` or `..`.
bool isSafeEntryPath(QStringView name);

// How the archive reader normalises an entry name: split at `/`,
// drop `.` segments and empty segments inside the name, let `..` remove the
// segment before it, join with `/`; a leading and a trailing `/` survive.
QString normalizeEntryName(QStringView name);

} // namespace kavira

#pragma once

#include <QString>

namespace kavira {

// A stored time as the screens and the command-line tool show it: the date in
// the operating system's short date format, in local time, whatever the
// application's language. A text that is no timestamp is shown as it stands.
QString shortDate(const QString &timestamp);

} // namespace kavira

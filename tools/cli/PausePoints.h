#pragma once

// Stops `kavira` at a named point of an import so the crash-safety test can
// kill it exactly there. Only the command-line tool reads the variable; the
// viewer has no such hook.
//
//   KAVIRA_PAUSE_AT=verify      the package is being verified
//   KAVIRA_PAUSE_AT=write:N     before the N-th file written into the library
//   KAVIRA_PAUSE_AT=move:N      before the N-th rename inside the library
//   KAVIRA_PAUSE_AT=record      before the property's record is stored
//   KAVIRA_PAUSE_AT=recorded    right after it is stored
//
// At the point, the process prints "paused at {value}" on stderr and waits
// for a line on stdin (or its end) before it goes on; the test kills it
// there, or lets it go on to show that others left its work alone.

#include <QString>

#include <memory>

namespace kavira {
class LocalHostServices;
}

namespace kavira::cli {

// Waits when KAVIRA_PAUSE_AT names this point and this is the N-th time it
// is reached (the first time when no N is given).
void pausePoint(const QString &point);

// The host services of the viewer's library, with the pauses for writes,
// renames and the record when KAVIRA_PAUSE_AT is set.
std::shared_ptr<LocalHostServices> libraryHostServices(const QString &dataDirectory);

} // namespace kavira::cli

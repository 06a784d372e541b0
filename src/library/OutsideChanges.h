#pragma once

#include "library/Database.h"
#include "library/HostServices.h"

#include <chrono>
#include <functional>
#include <memory>

namespace kavira {

// How often a library looks for changes another process made: often enough
// that the screen shows them within a second or so, rarely enough to cost
// nothing worth measuring.
inline constexpr std::chrono::milliseconds kOutsideChangeInterval{700};

// Calls `changed` on the calling (UI) thread each time another connection
// has committed a change to the database since the last look. It asks
// SQLite's data_version on the database's own thread: in WAL mode a read of
// the shared index in memory, not of the file, and the connection's own
// writes never change it. The first look only takes the starting point.
Unsubscribe watchOutsideChanges(std::shared_ptr<Database> db, std::chrono::milliseconds interval,
                                std::function<void()> changed);

} // namespace kavira

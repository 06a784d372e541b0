#pragma once

#include "library/Database.h"

#include <QCoro/QCoroTask>

namespace kavira {

// Brings library.db to the form this version reads and writes: WAL with full
// syncs, the properties, leads and analytics_events tables and the office
// sync claim, each created when missing, and the columns added since the
// first release. Safe to run on every open.
QCoro::Task<> prepareLibraryDatabase(Database &db);

} // namespace kavira

#pragma once

#include "library/Database.h"

#include <QCoro/QCoroTask>

namespace kavira {

// Makes an opened library.db ready for the store: the connection's settings,
// the three tables, and the columns added since the first release. Safe on a
// database that has all of it already; fails with the database's error but
// for a column that is there already.
QCoro::Task<> prepareLibraryDatabase(Database &db);

} // namespace kavira

#pragma once

#include "library/Database.h"
#include "library/LeadRecord.h"
#include "library/PropertyRecord.h"
#include "library/ViewEvent.h"

#include <QVariant>

#include <optional>

namespace kavira {

// Between the records and the rows of library.db: NULL is a null QVariant
// on the way in and becomes null (or, in a lead, an empty text) on the way out.

QVariant nullable(const std::optional<QString> &text);
// An empty text is stored as NULL.
QVariant nullWhenEmpty(const QString &text);

PropertyRecord propertyFromRow(const Database::Row &row);
LeadRecord leadFromRow(const Database::Row &row);
ViewEvent eventFromRow(const Database::Row &row);

} // namespace kavira

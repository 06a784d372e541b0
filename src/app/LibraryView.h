#pragma once

#include "library/PropertyRecord.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace kavira {

// The values the library screen derives from the listed properties, the
// search text and the collection filter.

// The distinct collection names, without null or empty ones, in plain
// code-unit order (so "B" comes before "a"), not the locale's.
QStringList collectionNames(const QList<PropertyRecord> &properties);

// The size of the whole library, whatever the filter hides.
qint64 librarySize(const QList<PropertyRecord> &properties);

// The properties in the collection `collectionFilter` (every one when it is
// empty) whose lower-cased name or address contains the search text, trimmed
// and lower-cased (every one when that leaves nothing), in listed order.
QList<PropertyRecord> filterProperties(const QList<PropertyRecord> &properties, const QString &searchText,
                                       const QString &collectionFilter);

} // namespace kavira

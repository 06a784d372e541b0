#include "app/LibraryView.h"

#include <algorithm>

namespace kavira {

QStringList collectionNames(const QList<PropertyRecord> &properties)
{
    QStringList names;
    for (const PropertyRecord &record : properties) {
        if (record.collection && !record.collection->isEmpty())
            names.append(*record.collection);
    }
    // QString's operator< compares UTF-16 code units, whatever the locale
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

qint64 librarySize(const QList<PropertyRecord> &properties)
{
    qint64 total = 0;
    for (const PropertyRecord &record : properties)
        total += record.totalSize;
    return total;
}

QList<PropertyRecord> filterProperties(const QList<PropertyRecord> &properties, const QString &searchText,
                                       const QString &collectionFilter)
{
    const QString query = searchText.trimmed().toLower();
    QList<PropertyRecord> shown;
    for (const PropertyRecord &record : properties) {
        if (!collectionFilter.isEmpty() && record.collection.value_or(QString()) != collectionFilter)
            continue;
        if (!query.isEmpty() && !record.name.toLower().contains(query)
            && !record.address.value_or(QString()).toLower().contains(query))
            continue;
        shown.append(record);
    }
    return shown;
}

} // namespace kavira

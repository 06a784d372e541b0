#include "app/LibraryView.h"

#include <algorithm>

namespace kavira {

namespace {

// Lower-cased, with the Hebrew geresh and gershayim as the apostrophe and
// quotation mark that most keyboards type for them, so that 'מ"ר' finds
// 'מ״ר' and the other way round.
QString searchForm(const QString &text)
{
    QString folded = text.toLower();
    folded.replace(QChar(0x05F3), QLatin1Char('\''));
    folded.replace(QChar(0x05F4), QLatin1Char('"'));
    return folded;
}

} // namespace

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
    const QString query = searchForm(searchText.trimmed());
    QList<PropertyRecord> shown;
    for (const PropertyRecord &record : properties) {
        if (!collectionFilter.isEmpty() && record.collection.value_or(QString()) != collectionFilter)
            continue;
        if (!query.isEmpty() && !searchForm(record.name).contains(query)
            && !searchForm(record.address.value_or(QString())).contains(query))
            continue;
        shown.append(record);
    }
    return shown;
}

} // namespace kavira

/*
 * Serves the library grid's cards to QML from three inputs: the shown property records, the cover
 * paths keyed by project id, and a pointer to the current language's strings. data composes every
 * role's value from those three when it is asked, so setCovers and setStrings only announce
 * dataChanged for the roles they affect. setRecords resets the whole model, while updateRecords
 * reshapes it with single-row removals, insertions, moves and changes. countChanged fires only
 * when the row count differs afterwards.
 */
#include "app/PropertyCards.h"

#include "app/CoverImageProvider.h"
#include "i18n/FormatSize.h"
#include "i18n/ShortDate.h"

#include <QDateTime>
#include <QLocale>
#include <QSet>

#include <algorithm>

namespace kavira {

// Starts with the English strings, so data never reads through a null strings pointer before
// setStrings is first called.
PropertyCards::PropertyCards(QObject *parent) : QAbstractListModel(parent), m_strings(&libraryStrings(u"en")) {}

int PropertyCards::rowCount(const QModelIndex &parent) const
{
    // A flat list: only the invisible root has rows.
    return parent.isValid() ? 0 : int(m_records.size());
}

int PropertyCards::indexOf(const QString &projectId) const
{
    const auto found = std::find_if(m_records.begin(), m_records.end(),
                                    [&projectId](const PropertyRecord &record) { return record.projectId == projectId; });
    // Gives the first matching row if ids repeat, and -1 when no shown record has that id.
    return found == m_records.end() ? -1 : int(found - m_records.begin());
}

QVariant PropertyCards::data(const QModelIndex &index, int role) const
{
    // An out-of-range row or a child index gets an empty QVariant and never reaches at().
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const PropertyRecord &record = m_records.at(index.row());
    const LibraryStrings &strings = *m_strings;
    switch (role) {
    case ProjectIdRole:
        return record.projectId;
    case NameRole:
        return record.name;
    case AddressRole:
        return record.address.value_or(QString());
    case VersionRole:
        return QStringLiteral("v%1").arg(record.version);
    case FloorsRole:
        return strings.floorsLabel(record.floorsCount);
    case PositionsRole:
        return strings.positionsLabel(record.positionsCount);
    case SizeRole:
        return formatSize(record.totalSize);
    case ImportedOnRole:
        return strings.importedOn(shortDate(record.importedAt));
    case CollectionRole:
        // An unset collection and an empty one both show the offer to add one; value_or lets one
        // empty check cover both before the dereference.
        return record.collection.value_or(QString()).isEmpty() ? strings.text.addToCollection : *record.collection;
    case HasSourceUrlRole:
        return record.sourceUrl.has_value();
    case CoverSourceRole: {
        const auto cover = m_covers.constFind(record.projectId);
        // A property with no entry in m_covers gets an empty source; the import time is passed
        // along with the cover's path.
        return cover == m_covers.constEnd() ? QString() : coverImageSource(*cover, record.importedAt);
    }
    case CoverAltRole:
        return strings.coverAlt(record.name);
    default:
        return {};
    }
}

QHash<int, QByteArray> PropertyCards::roleNames() const
{
    return {
        {ProjectIdRole, "projectId"},
        {NameRole, "name"},
        {AddressRole, "address"},
        {VersionRole, "version"},
        {FloorsRole, "floors"},
        {PositionsRole, "positions"},
        {SizeRole, "size"},
        {ImportedOnRole, "importedOn"},
        {CollectionRole, "collection"},
        {HasSourceUrlRole, "hasSourceUrl"},
        {CoverSourceRole, "coverSource"},
        {CoverAltRole, "coverAlt"},
    };
}

void PropertyCards::setRecords(QList<PropertyRecord> records)
{
    // Measured before the move, because m_records is replaced below.
    const bool countChanges = records.size() != m_records.size();
    beginResetModel();
    m_records = std::move(records);
    endResetModel();
    if (countChanges)
        emit countChanged();
}

void PropertyCards::updateRecords(const QList<PropertyRecord> &records)
{
    const qsizetype before = m_records.size();
    QSet<QString> kept;
    for (const PropertyRecord &record : records)
        kept.insert(record.projectId);
    // Walks backwards, so removing a row never shifts a row still to be checked.
    for (int row = int(m_records.size()) - 1; row >= 0; --row) {
        if (kept.contains(m_records.at(row).projectId))
            continue;
        beginRemoveRows({}, row, row);
        m_records.removeAt(row);
        endRemoveRows();
    }
    // Rows before `row` already stand as in `records`; the card wanted at
    // `row` is further down, or new.
    for (int row = 0; row < records.size(); ++row) {
        const PropertyRecord &wanted = records.at(row);
        int found = -1;
        // Searches only from `row` on, because the rows before it already match `records`.
        for (int at = row; at < m_records.size(); ++at) {
            if (m_records.at(at).projectId == wanted.projectId) {
                found = at;
                break;
            }
        }
        if (found < 0) {
            beginInsertRows({}, row, row);
            m_records.insert(row, wanted);
            endInsertRows();
            continue;
        }
        // For example, cards [A,B,C] updated to [C,A]: the removal pass drops B, giving [A,C]; row
        // 0 wants C, finds it at 1 and moves it up, giving [C,A]; row 1 finds A in place.
        if (found != row) {
            // `found` is always below `row` here, so the destination is `row` itself, without the
            // one-past adjustment a downward move would need.
            beginMoveRows({}, found, found, {}, row);
            m_records.move(found, row);
            endMoveRows();
        }
        // Relies on PropertyRecord's operator==; an unchanged record emits nothing.
        if (!(m_records.at(row) == wanted)) {
            m_records[row] = wanted;
            emit dataChanged(index(row), index(row));
        }
    }
    // Compared with the size on entry, so removals and insertions that balance out emit no
    // countChanged.
    if (m_records.size() != before)
        emit countChanged();
}

void PropertyCards::setCovers(QHash<QString, QString> covers)
{
    m_covers = std::move(covers);
    // Skipped on an empty model, which has no row to name.
    if (!m_records.isEmpty())
        emit dataChanged(index(0), index(int(m_records.size()) - 1), {CoverSourceRole});
}

void PropertyCards::setStrings(const LibraryStrings &strings)
{
    // Only the address is kept, so the strings object must outlive this model or the next
    // setStrings call.
    m_strings = &strings;
    if (!m_records.isEmpty())
        emit dataChanged(index(0), index(int(m_records.size()) - 1),
                         {FloorsRole, PositionsRole, ImportedOnRole, CollectionRole, CoverAltRole});
}

} // namespace kavira

/*
 * Converts between the record structs and Database::Row maps. On the way in, nullable and
 * nullWhenEmpty turn a missing or empty text into the null QVariant. On the way out, the three
 * fromRow functions read each column by name. A column that is absent from the row or is SQL NULL
 * gives a null optional, except that a lead's phone, email and message fall back to an empty text.
 * Numbers and required texts use plain QVariant conversions, so a missing one becomes 0 or an
 * empty text instead of failing.
 */
#include "library/RecordRows.h"

namespace kavira {

namespace {

// A column the query did not select gives an invalid QVariant; both that and a stored NULL count
// as null.
bool isNull(const QVariant &value)
{
    return !value.isValid() || value.isNull();
}

std::optional<QString> optionalText(const Database::Row &row, const QString &column)
{
    const QVariant value = row.value(column);
    if (isNull(value))
        return std::nullopt;
    return value.toString();
}

// For required columns, an absent or NULL value converts to an empty text and never throws.
QString text(const Database::Row &row, const QString &column)
{
    return row.value(column).toString();
}

} // namespace

QVariant nullable(const std::optional<QString> &text)
{
    return text ? QVariant(*text) : QVariant();
}

// Only a text of length zero becomes NULL; a text of one space is stored as it is.
QVariant nullWhenEmpty(const QString &text)
{
    return text.isEmpty() ? QVariant() : QVariant(text);
}

PropertyRecord propertyFromRow(const Database::Row &row)
{
    PropertyRecord record;
    record.projectId = text(row, QStringLiteral("project_id"));
    record.name = text(row, QStringLiteral("name"));
    record.address = optionalText(row, QStringLiteral("address"));
    record.version = row.value(QStringLiteral("version")).toLongLong();
    record.assetCount = row.value(QStringLiteral("asset_count")).toLongLong();
    record.totalSize = row.value(QStringLiteral("total_size")).toLongLong();
    record.floorsCount = row.value(QStringLiteral("floors_count")).toInt();
    record.positionsCount = row.value(QStringLiteral("positions_count")).toInt();
    record.coverFile = optionalText(row, QStringLiteral("cover_file"));
    record.dirName = text(row, QStringLiteral("dir_name"));
    record.importedAt = text(row, QStringLiteral("imported_at"));
    record.sourceUrl = optionalText(row, QStringLiteral("source_url"));
    record.collection = optionalText(row, QStringLiteral("collection"));
    return record;
}

LeadRecord leadFromRow(const Database::Row &row)
{
    LeadRecord lead;
    lead.id = text(row, QStringLiteral("id"));
    lead.projectId = text(row, QStringLiteral("project_id"));
    lead.name = text(row, QStringLiteral("name"));
    // value_or folds NULL into an empty text, so a LeadRecord cannot tell a NULL phone from an
    // empty one.
    lead.phone = optionalText(row, QStringLiteral("phone")).value_or(QString());
    lead.email = optionalText(row, QStringLiteral("email")).value_or(QString());
    lead.message = optionalText(row, QStringLiteral("message")).value_or(QString());
    lead.createdAt = text(row, QStringLiteral("created_at"));
    lead.syncedAt = optionalText(row, QStringLiteral("synced_at"));
    return lead;
}

ViewEvent eventFromRow(const Database::Row &row)
{
    ViewEvent event;
    event.id = text(row, QStringLiteral("id"));
    event.projectId = text(row, QStringLiteral("project_id"));
    event.sessionId = text(row, QStringLiteral("session_id"));
    event.eventType = text(row, QStringLiteral("event_type"));
    event.positionId = optionalText(row, QStringLiteral("position_id"));
    event.hotspotId = optionalText(row, QStringLiteral("hotspot_id"));
    event.metadata = optionalText(row, QStringLiteral("metadata"));
    event.occurredAt = text(row, QStringLiteral("occurred_at"));
    event.syncedAt = optionalText(row, QStringLiteral("synced_at"));
    return event;
}

} // namespace kavira

#pragma once

// Leads, events and properties written straight into a library file, with
// the times a test chooses, so the order of "oldest first" is the test's own.

#include "library/Database.h"
#include "library/PlatformTesting.h"

#include <QDateTime>

#include <optional>

namespace kavira::testing {

// 2024-05-01T00:00:00.000Z plus the given minutes, in the store's form.
inline QString minutesIn(int minute)
{
    return QDateTime(QDate(2024, 5, 1), QTime(0, 0), Qt::UTC).addSecs(qint64(minute) * 60).toString(Qt::ISODateWithMs);
}

struct PendingLead {
    QString id;
    QString projectId;
    int minute = 0;
    QString name = QStringLiteral("Dana Levi");
    QString phone{}; // stored as NULL when empty, as the store does
    QString email{};
    QString message{};
};

struct PendingEvent {
    QString id;
    QString projectId;
    QString sessionId;
    int minute = 0;
    QString type = QStringLiteral("position-enter");
    std::optional<QString> positionId{};
    std::optional<QString> hotspotId{};
    std::optional<QString> metadata{};
};

inline QVariant orNull(const QString &text)
{
    return text.isEmpty() ? QVariant() : QVariant(text);
}

inline QVariant orNull(const std::optional<QString> &text)
{
    return text ? QVariant(*text) : QVariant();
}

inline void addProperty(Database &db, const QString &projectId, const std::optional<QString> &sourceUrl,
                        const QString &name = {})
{
    await(db.execute(QStringLiteral("INSERT INTO properties (project_id, name, version, asset_count, total_size, "
                                    "floors_count, positions_count, dir_name, imported_at, source_url) "
                                    "VALUES ($1, $2, 1, 1, 1, 1, 1, $1, '2024-04-01T00:00:00.000Z', $3)"),
                     QVariantList{projectId, name.isEmpty() ? QStringLiteral("Villa ") + projectId : name,
                                  orNull(sourceUrl)}));
}

inline void addLead(Database &db, const PendingLead &lead)
{
    await(db.execute(QStringLiteral("INSERT INTO leads (id, project_id, name, phone, email, message, created_at, synced_at) "
                                    "VALUES ($1, $2, $3, $4, $5, $6, $7, NULL)"),
                     QVariantList{lead.id, lead.projectId, lead.name, orNull(lead.phone), orNull(lead.email),
                                  orNull(lead.message), minutesIn(lead.minute)}));
}

inline void addEvent(Database &db, const PendingEvent &event)
{
    await(db.execute(QStringLiteral("INSERT INTO analytics_events (id, project_id, session_id, event_type, position_id, "
                                    "hotspot_id, metadata, occurred_at, synced_at) "
                                    "VALUES ($1, $2, $3, $4, $5, $6, $7, $8, NULL)"),
                     QVariantList{event.id, event.projectId, event.sessionId, event.type, orNull(event.positionId),
                                  orNull(event.hotspotId), orNull(event.metadata), minutesIn(event.minute)}));
}

// Many events in one transaction: one disk sync instead of one per row.
inline void addEvents(Database &db, const QList<PendingEvent> &events)
{
    await(db.execute(QStringLiteral("BEGIN")));
    for (const PendingEvent &event : events)
        addEvent(db, event);
    await(db.execute(QStringLiteral("COMMIT")));
}

// The ids still pending in a table ("leads" or "analytics_events"), sorted:
// every one, where the library lists events a page of 200 at a time.
inline QStringList pendingIds(Database &db, const QString &table)
{
    QStringList ids;
    for (const auto &row : await(db.select(QStringLiteral("SELECT id FROM %1 WHERE synced_at IS NULL ORDER BY id").arg(table))))
        ids.append(row.value(QStringLiteral("id")).toString());
    return ids;
}

// The ids of the leads the library lists as pending, sorted.
inline QStringList pendingLeadIds(Platform &platform)
{
    QStringList ids;
    for (const LeadRecord &lead : await(platform.listUnsyncedLeads()))
        ids.append(lead.id);
    ids.sort();
    return ids;
}

} // namespace kavira::testing

#include "library/LibrarySchema.h"

#include <QStringList>

namespace kavira {

namespace {

// WAL lets the viewer read while the command-line tool writes. FULL, not
// NORMAL: a replaced property's files are swapped in before its record is
// upserted, and the old copy is deleted once the upsert returns, so that
// upsert must survive a power cut too; NORMAL in WAL mode only promises that
// for a crash of the process. It costs one sync per statement that writes,
// on the database's own thread.
const QStringList kConnectionSettings = {
    QStringLiteral("PRAGMA journal_mode=WAL"),
    QStringLiteral("PRAGMA synchronous=FULL"),
};

const QString kCreateProperties = QStringLiteral(
    "CREATE TABLE IF NOT EXISTS properties ("
    "project_id TEXT PRIMARY KEY, "
    "name TEXT NOT NULL, "
    "address TEXT, "
    "version INTEGER NOT NULL, "
    "asset_count INTEGER NOT NULL, "
    "total_size INTEGER NOT NULL, "
    "floors_count INTEGER NOT NULL, "
    "positions_count INTEGER NOT NULL, "
    "cover_file TEXT, "
    "dir_name TEXT NOT NULL, "
    "imported_at TEXT NOT NULL)");

// Columns added after the first release; on a database that has them these
// fail every time, which is the normal path.
const QStringList kPropertyMigrations = {
    QStringLiteral("ALTER TABLE properties ADD COLUMN source_url TEXT"),
    QStringLiteral("ALTER TABLE properties ADD COLUMN collection TEXT"),
};

const QString kCreateLeads = QStringLiteral(
    "CREATE TABLE IF NOT EXISTS leads ("
    "id TEXT PRIMARY KEY, "
    "project_id TEXT NOT NULL, "
    "name TEXT NOT NULL, "
    "phone TEXT, "
    "email TEXT, "
    "message TEXT, "
    "created_at TEXT NOT NULL, "
    "synced_at TEXT)");

const QString kCreateEvents = QStringLiteral(
    "CREATE TABLE IF NOT EXISTS analytics_events ("
    "id TEXT PRIMARY KEY, "
    "project_id TEXT NOT NULL, "
    "session_id TEXT NOT NULL, "
    "event_type TEXT NOT NULL, "
    "position_id TEXT, "
    "hotspot_id TEXT, "
    "metadata TEXT, "
    "occurred_at TEXT NOT NULL, "
    "synced_at TEXT)");

// One row at most: the office sync that may send now, whatever process it
// runs in, and until when unless it renews its claim.
const QString kCreateSyncClaim = QStringLiteral(
    "CREATE TABLE IF NOT EXISTS sync_claim ("
    "id INTEGER PRIMARY KEY CHECK (id = 1), "
    "holder TEXT NOT NULL, "
    "expires_at TEXT NOT NULL)");

// Who holds the claim: the machine, the process id and the process's start
// (SyncClaimHolder), so that a claim whose process has ended is free at
// once. Added to libraries that had the claim without them; failing, like
// the property migrations, on every library that has them.
const QStringList kSyncClaimMigrations = {
    QStringLiteral("ALTER TABLE sync_claim ADD COLUMN host TEXT"),
    QStringLiteral("ALTER TABLE sync_claim ADD COLUMN pid INTEGER"),
    QStringLiteral("ALTER TABLE sync_claim ADD COLUMN started TEXT"),
};

} // namespace

QCoro::Task<> prepareLibraryDatabase(Database &db)
{
    QList<Database::Step> steps;
    for (const QString &setting : kConnectionSettings)
        steps.append(Database::Step{setting});
    steps.append(Database::Step{kCreateProperties});
    for (const QString &migration : kPropertyMigrations)
        steps.append(Database::Step{migration, true}); // fails when the column is there already
    steps.append(Database::Step{kCreateLeads});
    steps.append(Database::Step{kCreateEvents});
    steps.append(Database::Step{kCreateSyncClaim});
    for (const QString &migration : kSyncClaimMigrations)
        steps.append(Database::Step{migration, true});
    QCoro::Task<> preparing = db.executeSteps(std::move(steps));
    co_await std::move(preparing);
}

} // namespace kavira

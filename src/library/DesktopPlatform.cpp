/*
 * Keeps the desktop library: property records, leads, view events and one sync claim live in
 * SQLite through Database, and each property's files live in its own folder reached through
 * HostServices. init must finish first, since db() and staging() throw until it has set them.
 * Installs and removals go through StagingArea copies: files are staged into a copy that m_staged
 * tracks by directory name, swap.json records the planned swap, then renames and the record
 * statement run, with the record as the commit point. settle reads swap.json after a crash or
 * failure and puts the property back whole in its old or new form.
 */
#include "library/DesktopPlatform.h"

#include "core/Error.h"
#include "library/LibrarySchema.h"
#include "library/OutsideChanges.h"
#include "library/RecordRows.h"
#include "library/Stamps.h"
#include "package/EntryPath.h"
#include "package/Json.h"
#include "package/PackageFileName.h"

namespace kavira {

namespace {

// Thrown by db() and staging() while init has not yet set the database or the staging area.
const QString kNotOpen = QStringLiteral("The library is not open.");
const QString kDatabaseName = QStringLiteral("library.db");
const QString kPropertiesDir = QStringLiteral("properties");
// Used when the picked path ends in a separator, so its last component is empty.
const QString kFallbackPackageName = QStringLiteral("package.kavira");

// The source URL is kept when the record carries none, and the collection is
// the user's own: an update never writes it.
const QString kUpsertProperty = QStringLiteral(
    "INSERT INTO properties (project_id, name, address, version, asset_count, total_size, "
    "floors_count, positions_count, cover_file, dir_name, imported_at, source_url) "
    "VALUES ($1,$2,$3,$4,$5,$6,$7,$8,$9,$10,$11,$12) "
    "ON CONFLICT(project_id) DO UPDATE SET name=$2, address=$3, version=$4, asset_count=$5, "
    "total_size=$6, floors_count=$7, positions_count=$8, cover_file=$9, dir_name=$10, "
    "imported_at=$11, source_url=COALESCE($12, source_url)");

const QString kListProperties = QStringLiteral("SELECT * FROM properties ORDER BY imported_at DESC");
const QString kGetProperty = QStringLiteral("SELECT * FROM properties WHERE project_id = $1");
const QString kDeleteProperty = QStringLiteral("DELETE FROM properties WHERE project_id = $1");
const QString kListLeads = QStringLiteral("SELECT * FROM leads ORDER BY created_at DESC");
const QString kSetCollection = QStringLiteral("UPDATE properties SET collection = $1 WHERE project_id = $2");
// Unlike the events query, this one has no limit: every unsynced lead comes back in one call,
// oldest first.
const QString kListUnsyncedLeads = QStringLiteral("SELECT * FROM leads WHERE synced_at IS NULL ORDER BY created_at ASC");
// At most 200 per call, oldest first; a caller drains a longer backlog by marking these synced and
// asking again.
const QString kListUnsyncedEvents = QStringLiteral("SELECT * FROM analytics_events WHERE synced_at IS NULL ORDER BY occurred_at ASC LIMIT 200");
// The project ids arrive as one bound JSON array, so any number of them is
// one statement with one parameter.
const QString kListUnsyncedEventsOf = QStringLiteral(
    "SELECT * FROM analytics_events WHERE synced_at IS NULL "
    "AND project_id IN (SELECT value FROM json_each($1)) ORDER BY occurred_at ASC LIMIT 200");
// synced_at starts NULL, so each new lead is listed as unsynced until markLeadsSynced stamps it.
const QString kInsertLead = QStringLiteral(
    "INSERT INTO leads (id, project_id, name, phone, email, message, created_at, synced_at) "
    "VALUES ($1,$2,$3,$4,$5,$6,$7,NULL)");
const QString kInsertEvent = QStringLiteral(
    "INSERT INTO analytics_events (id, project_id, session_id, event_type, position_id, hotspot_id, "
    "metadata, occurred_at, synced_at) VALUES ($1,$2,$3,$4,$5,$6,$7,$8,NULL)");
// markSynced binds $1 to the shared time and $2 to one id per run.
const QString kMarkLeadSynced = QStringLiteral("UPDATE leads SET synced_at = $1 WHERE id = $2");
const QString kMarkEventSynced = QStringLiteral("UPDATE analytics_events SET synced_at = $1 WHERE id = $2");
// Each one statement, so SQLite's write lock makes the test and the change
// one step for every process that opens the library.
const QString kTakeSyncClaim = QStringLiteral(
    "INSERT INTO sync_claim (id, holder, expires_at, host, pid, started) VALUES (1, $1, $2, $4, $5, $6) "
    "ON CONFLICT(id) DO UPDATE SET holder = $1, expires_at = $2, host = $4, pid = $5, started = $6 "
    "WHERE expires_at <= $3 OR holder = $7");
// Reads only the row with id 1, the single row the claim statements write.
const QString kSyncClaimHolder = QStringLiteral("SELECT holder, host, pid, started FROM sync_claim WHERE id = 1");
// Extends the claim only while this holder still has it and it has not lapsed; otherwise no row
// changes and the holder must take it again.
const QString kRenewSyncClaim = QStringLiteral(
    "UPDATE sync_claim SET expires_at = $2 WHERE id = 1 AND holder = $1 AND expires_at > $3");
// Deletes nothing when another holder has taken the claim in the meantime.
const QString kReleaseSyncClaim = QStringLiteral("DELETE FROM sync_claim WHERE holder = $1");

// A directory name must be one component: "a/b" and "a\\b" are refused even where the entry-path
// rules would accept them.
bool isSafeDirName(const QString &dirName)
{
    return isSafeEntryPath(dirName) && !dirName.contains(QLatin1Char('/'))
        && !dirName.contains(QLatin1Char('\\'));
}

// The text before the last separator of either kind.
QString parentOf(const QString &path)
{
    // The later of the two separators wins: for "x\\y/z.jpg", '/' is at 3 and '\\' at 1, so the
    // result is "x\\y"; with no separator it is empty.
    const qsizetype cut = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return cut < 0 ? QString() : path.left(cut);
}

QString lastComponent(const QString &path)
{
    // With no separator, cut is -1 and the whole path is returned; a trailing separator gives an
    // empty name.
    const qsizetype cut = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return path.mid(cut + 1);
}

} // namespace

DesktopPlatform::DesktopPlatform(std::shared_ptr<HostServices> host) : m_host(std::move(host)) {}

QString DesktopPlatform::kind() const
{
    return QStringLiteral("desktop");
}

QCoro::Task<> DesktopPlatform::init()
{
    // Set first, because propertyPath builds every path from it.
    m_dataDir = m_host->dataDirectory();
    const QStringList components{m_dataDir, kPropertiesDir};
    const QString properties = m_host->joinPath(components);
    // Creating a folder that is there already succeeds: one visit to the disk, not two.
    co_await m_host->createDirectory(properties);
    // The staging area exists before the database opens, but settling abandoned copies below needs
    // both: settle reads the record through getProperty.
    m_staging = std::make_unique<StagingArea>(m_host, m_dataDir);
    std::shared_ptr<Database> db = co_await m_host->openDatabase(kDatabaseName);
    co_await prepareLibraryDatabase(*db);
    // Assigned only after the schema is prepared, so a failed preparation leaves db() throwing
    // "not open".
    m_db = std::move(db);

    // Copies left by a process that stopped half-way: a crash, a kill, a
    // power cut. Looking for them must not keep the library from opening;
    // what cannot be done now is tried again at the next start.
    QList<StagingArea::Copy> abandoned;
    // Only a failure to list the copies is swallowed here; the library opens without settling
    // them.
    try {
        abandoned = co_await m_staging->takeAbandoned();
    } catch (const Error &) {
    }
    // Settled one at a time, each through swap.json, before any import can start a new copy.
    for (StagingArea::Copy &copy : abandoned)
        co_await settleAndDiscard(std::move(copy));
}

StagingArea &DesktopPlatform::staging() const
{
    if (!m_staging)
        throw Error(kNotOpen);
    return *m_staging;
}

QCoro::Task<> DesktopPlatform::settleAndDiscard(StagingArea::Copy copy)
{
    // A copy whose settle throws is kept through abandon rather than deleted, because its folders
    // may still hold the only full copy of the property.
    bool settled = false;
    try {
        co_await settle(copy.folder);
        settled = true;
    } catch (const Error &) {
    }
    if (settled)
        co_await staging().discard(std::move(copy));
    else
        co_await staging().abandon(std::move(copy));
}

QCoro::Task<> DesktopPlatform::settle(QString folder)
{
    // Without swap.json nothing was renamed yet, so there is nothing to undo.
    const std::optional<StagingArea::Swap> swap = co_await staging().readSwap(folder);
    if (!swap)
        co_return; // the swap never began: the installed copy was not touched
    const QString target = propertyPath(swap->dirName, QString());
    // The record is the commit point. No two imports of a property share an
    // importedAt, so finding the swap's own one means the swap is complete.
    const std::optional<PropertyRecord> stored = co_await getProperty(swap->projectId);
    // Both importedAt and dirName must match, so a later import of the same project does not count
    // as this swap's record.
    const bool recordOfSwap = stored && stored->importedAt == swap->importedAt && stored->dirName == swap->dirName;
    // An install is complete when its record is stored (true != false fails, return); a removal is
    // complete when the record is gone (false != true fails, return). An install without its
    // record, or a removal whose record remains, is undone below.
    if (recordOfSwap != swap->removal)
        co_return;
    // Undo. The files folder is made with the copy and only the swap moves
    // it, so when it is gone, what stands in the property's place is the new
    // copy: it goes back, and the previous copy returns.
    const QString files = staging().filesFolder(folder);
    const QString previous = staging().previousFolder(folder);
    // A missing files folder means the swap's rename into the target already happened.
    const bool swappedIn = !co_await m_host->fileExists(files);
    // The target must exist before it can be moved back, since the swap may have stopped before
    // that rename.
    if (swappedIn && co_await m_host->fileExists(target))
        co_await m_host->movePath(target, files);
    const bool movedOut = co_await m_host->fileExists(previous);
    // The old copy returns only when the target is now free, so nothing is moved over an existing
    // folder.
    if (movedOut && !co_await m_host->fileExists(target))
        co_await m_host->movePath(previous, target);
}

Database &DesktopPlatform::db() const
{
    if (!m_db)
        throw Error(kNotOpen);
    return *m_db;
}

QString DesktopPlatform::propertyPath(const QString &dirName, const QString &relativePath) const
{
    // Checked before joining, so a refused name never reaches the disk.
    if (!isSafeDirName(dirName))
        throw Error(QStringLiteral("Refused unsafe property directory name: %1").arg(dirName));
    if (!relativePath.isEmpty() && !isSafeEntryPath(relativePath))
        throw Error(QStringLiteral("Refused unsafe file path: %1").arg(relativePath));
    QStringList components{m_dataDir, kPropertiesDir, dirName};
    // Split on '/' so the host joins the parts with its own separator.
    if (!relativePath.isEmpty())
        components += relativePath.split(QLatin1Char('/'));
    return m_host->joinPath(components);
}

QCoro::Task<QList<PropertyRecord>> DesktopPlatform::listProperties()
{
    const auto rows = co_await db().select(kListProperties);
    QList<PropertyRecord> records;
    records.reserve(rows.size());
    for (const auto &row : rows)
        records.append(propertyFromRow(row));
    co_return records;
}

QCoro::Task<std::optional<PropertyRecord>> DesktopPlatform::getProperty(QString projectId)
{
    const QVariantList params{projectId};
    const auto rows = co_await db().select(kGetProperty, params);
    if (rows.isEmpty())
        co_return std::nullopt;
    co_return propertyFromRow(rows.first());
}

QCoro::Task<> DesktopPlatform::upsertProperty(PropertyRecord record)
{
    // A missing source URL binds NULL, which the upsert's COALESCE turns into keeping the stored
    // URL.
    const QVariantList params{record.projectId,
                              record.name,
                              nullable(record.address),
                              record.version,
                              record.assetCount,
                              record.totalSize,
                              record.floorsCount,
                              record.positionsCount,
                              nullable(record.coverFile),
                              record.dirName,
                              record.importedAt,
                              nullable(record.sourceUrl)};
    co_await db().execute(kUpsertProperty, params);
}

QCoro::Task<> DesktopPlatform::deleteProperty(QString projectId)
{
    const QVariantList params{projectId};
    co_await db().execute(kDeleteProperty, params);
}

QCoro::Task<> DesktopPlatform::writePropertyFile(QString dirName, QString relativePath, QByteArray data)
{
    const QString path = propertyPath(dirName, relativePath);
    const QString parent = parentOf(path);
    // The parent is looked up first and created only when missing.
    if (!parent.isEmpty() && !co_await m_host->fileExists(parent))
        co_await m_host->createDirectory(parent);
    co_await m_host->writeFile(path, std::move(data));
}

QCoro::Task<QByteArray> DesktopPlatform::readPropertyFile(QString dirName, QString relativePath)
{
    co_return co_await m_host->readFile(propertyPath(dirName, relativePath));
}

QCoro::Task<> DesktopPlatform::removePropertyDir(QString dirName)
{
    const QString path = propertyPath(dirName, QString());
    // A property with no folder is not an error: nothing is done.
    if (!co_await m_host->fileExists(path))
        co_return;
    // Moved aside in one step before it is deleted, so a crash half-way
    // through never leaves part of a property in its place.
    StagingArea::Copy copy = co_await staging().create();
    std::optional<Error> failure;
    try {
        // The failure is kept so the copy is discarded either way before the error goes on.
        co_await m_host->movePath(path, staging().previousFolder(copy.folder));
    } catch (const Error &error) {
        failure = error;
    }
    co_await staging().discard(std::move(copy));
    if (failure)
        throw *failure;
}

QCoro::Task<> DesktopPlatform::removeProperty(PropertyRecord record)
{
    // Worked out before the copy is created, so an unsafe name throws without touching the staging
    // area.
    const QString target = propertyPath(record.dirName, QString());
    // The files go aside in one rename, then the record goes: that is the
    // commit point. Stopped in between, the next start puts the files back
    // under the record; once the record is gone, the files aside are only
    // deleted. A record never stays without its files, nor files without it.
    StagingArea::Copy copy = co_await staging().create();
    // Marked as a removal so settle treats a still-present record as an unfinished swap to undo.
    const StagingArea::Swap removal{record.projectId, record.dirName, record.importedAt, true};
    co_await applySwap(std::move(copy), removal, target, std::nullopt);
}

QCoro::Task<> DesktopPlatform::stagePropertyFile(QString dirName, QString relativePath, QByteArray data)
{
    // The same refusals as for the installed files, before anything is touched.
    propertyPath(dirName, relativePath);
    // An empty path is allowed by propertyPath for the directory itself, but here it would name
    // the copy's root instead of a file.
    if (relativePath.isEmpty())
        throw Error(QStringLiteral("Refused unsafe file path: %1").arg(relativePath));
    if (!m_staged.contains(dirName)) {
        // Creating the copy suspends, so another write for the same directory can start its own
        // copy meanwhile; the second check keeps just one copy per name.
        StagingArea::Copy created = co_await staging().create();
        if (m_staged.contains(dirName))
            co_await staging().discard(std::move(created)); // another write started the copy meanwhile
        else
            m_staged.insert(dirName, std::move(created));
    }
    // Read after the insert, so every file of this name lands in the same copy.
    const QString path = staging().filePath(m_staged.value(dirName), relativePath);
    const QString parent = parentOf(path);
    if (!co_await m_host->fileExists(parent))
        co_await m_host->createDirectory(parent);
    co_await m_host->writeFile(path, std::move(data));
}

QCoro::Task<> DesktopPlatform::commitStagedProperty(PropertyRecord record)
{
    // Computed before the staged copy is taken out, so an unsafe name throws and leaves the staged
    // copy in place.
    const QString target = propertyPath(record.dirName, QString());
    const auto staged = m_staged.constFind(record.dirName);
    if (staged == m_staged.constEnd())
        throw Error(QStringLiteral("Nothing is staged for %1").arg(record.dirName));
    StagingArea::Copy copy = *staged;
    // Removed from the map before the swap, so a failed commit never leaves an entry pointing at a
    // settled or abandoned copy.
    m_staged.erase(staged);

    // Constructed without the removal flag, so settle treats it as an install.
    const StagingArea::Swap install{record.projectId, record.dirName, record.importedAt};
    co_await applySwap(std::move(copy), install, target, std::move(record));
}

QCoro::Task<> DesktopPlatform::applySwap(StagingArea::Copy copy, StagingArea::Swap swap, QString target,
                                         std::optional<PropertyRecord> installed)
{
    // Each step is one rename or one statement; swap.json tells the next
    // start which of them happened should this process stop in between.
    // Without a record to install, the installed files go aside and the
    // record goes: a removal.
    std::optional<Error> failure;
    try {
        // swap.json is written before any rename, so every later step can be settled after a
        // crash.
        co_await staging().writeSwap(copy, swap);
        // On a first import there is no installed folder to move aside.
        if (co_await m_host->fileExists(target))
            co_await m_host->movePath(target, staging().previousFolder(copy.folder));
        if (installed) {
            // The rename comes first and the record last: settle counts the swap complete only
            // once the record with this importedAt is stored.
            co_await m_host->movePath(staging().filesFolder(copy.folder), target);
            co_await upsertProperty(std::move(*installed));
        } else {
            co_await deleteProperty(swap.projectId);
        }
    } catch (const Error &error) {
        failure = error;
    }
    // On failure the copy is settled by its swap.json, which rolls the property back, and then the
    // original error is rethrown.
    if (failure) {
        co_await settleAndDiscard(std::move(copy));
        throw *failure;
    }
    // After success the copy is removed, taking the previous files in it along.
    co_await staging().discard(std::move(copy));
}

QCoro::Task<> DesktopPlatform::discardStagedProperty(QString dirName)
{
    // Called only to refuse an unsafe name before anything is looked up.
    propertyPath(dirName, QString());
    const auto staged = m_staged.constFind(dirName);
    // Nothing staged for the name is not an error.
    if (staged == m_staged.constEnd())
        co_return;
    StagingArea::Copy copy = *staged;
    m_staged.erase(staged);
    co_await staging().discard(std::move(copy));
}

QCoro::Task<QString> DesktopPlatform::fileUrl(QString dirName, QString relativePath)
{
    co_return co_await m_host->displayLocator(propertyPath(dirName, relativePath));
}

QCoro::Task<std::optional<PickedFile>> DesktopPlatform::pickPackageFile()
{
    // Only the package file extensions that KaviraOnly allows are offered.
    FileFilter filter{kPackageFilterName, packageFileExtensions(PackageFileRule::KaviraOnly)};
    const auto path = co_await m_host->pickFile(std::move(filter));
    if (!path)
        co_return std::nullopt;
    // "/home/u/tour.kavira" gives "tour.kavira".
    QString name = lastComponent(*path);
    if (name.isEmpty())
        name = kFallbackPackageName;
    PackageSource data = co_await m_host->openFile(*path);
    co_return PickedFile{name, std::move(data)};
}

Unsubscribe DesktopPlatform::onOutsideChange(std::function<void()> callback)
{
    // Before init there is nothing to watch: the callback is never called and the returned
    // unsubscribe does nothing.
    if (!m_db)
        return [] {};
    return watchOutsideChanges(m_db, kOutsideChangeInterval, std::move(callback));
}

Unsubscribe DesktopPlatform::onFileDrop(std::function<void(const QStringList &)> callback)
{
    return m_host->subscribeDrops([callback = std::move(callback)](const DropEvent &event) {
        // Only completed drops count; other drop events are ignored.
        if (event.type != DropEvent::Type::Drop)
            return;
        const QStringList packages = packageFilePaths(event.paths, PackageFileRule::KaviraOnly);
        // The callback is skipped when none of the dropped paths is a package file.
        if (!packages.isEmpty())
            callback(packages);
    });
}

QCoro::Task<PackageSource> DesktopPlatform::readAbsoluteFile(QString path)
{
    co_return co_await m_host->openFile(path);
}

QCoro::Task<> DesktopPlatform::saveLead(NewLead lead)
{
    // Empty phone, email or message are stored as NULL, and created_at is the time of the save.
    const QVariantList params{newUuid(),
                              lead.projectId,
                              lead.name,
                              nullWhenEmpty(lead.phone),
                              nullWhenEmpty(lead.email),
                              nullWhenEmpty(lead.message),
                              currentTimestamp()};
    co_await db().execute(kInsertLead, params);
}

QCoro::Task<QList<LeadRecord>> DesktopPlatform::listLeads()
{
    const auto rows = co_await db().select(kListLeads);
    QList<LeadRecord> leads;
    for (const auto &row : rows)
        leads.append(leadFromRow(row));
    co_return leads;
}

QCoro::Task<> DesktopPlatform::setCollection(QString projectId, std::optional<QString> collection)
{
    // A missing collection clears the column to NULL; an unknown project id changes no row and
    // raises no error.
    const QVariantList params{nullable(collection), projectId};
    co_await db().execute(kSetCollection, params);
}

QCoro::Task<> DesktopPlatform::saveEvent(NewViewEvent event)
{
    const QVariantList params{newUuid(),
                              event.projectId,
                              event.sessionId,
                              event.eventType,
                              nullable(event.positionId),
                              nullable(event.hotspotId),
                              nullable(event.metadata),
                              currentTimestamp()};
    co_await db().execute(kInsertEvent, params);
}

QCoro::Task<QList<LeadRecord>> DesktopPlatform::listUnsyncedLeads()
{
    const auto rows = co_await db().select(kListUnsyncedLeads);
    QList<LeadRecord> leads;
    for (const auto &row : rows)
        leads.append(leadFromRow(row));
    co_return leads;
}

QCoro::Task<QList<ViewEvent>> DesktopPlatform::listUnsyncedEvents()
{
    const auto rows = co_await db().select(kListUnsyncedEvents);
    QList<ViewEvent> events;
    for (const auto &row : rows)
        events.append(eventFromRow(row));
    co_return events;
}

QCoro::Task<QList<ViewEvent>> DesktopPlatform::listUnsyncedEventsOf(QStringList projectIds)
{
    // The ids become one JSON text such as ["a","b"]; an empty list gives "[]", which matches no
    // event.
    Json ids = Json::array();
    for (const QString &id : projectIds)
        ids.push_back(id.toStdString());
    const QVariantList params{QString::fromStdString(ids.dump())};
    const auto rows = co_await db().select(kListUnsyncedEventsOf, params);
    QList<ViewEvent> events;
    for (const auto &row : rows)
        events.append(eventFromRow(row));
    co_return events;
}

QCoro::Task<> DesktopPlatform::markLeadsSynced(QStringList ids)
{
    co_await markSynced(kMarkLeadSynced, std::move(ids));
}

QCoro::Task<> DesktopPlatform::markEventsSynced(QStringList ids)
{
    co_await markSynced(kMarkEventSynced, std::move(ids));
}

QCoro::Task<bool> DesktopPlatform::takeSyncClaim(SyncClaimHolder holder, QString until, std::optional<QString> replacing)
{
    // $3 is the current time, which expires_at is compared with; $7 is the holder being replaced,
    // NULL when there is none.
    const QVariantList params{holder.id,  until,         currentTimestamp(), holder.host,
                              holder.pid, holder.started, nullable(replacing)};
    // One row changed means the claim was inserted or taken over; when the existing claim is live
    // and held by another, the WHERE fails and 0 comes back.
    co_return co_await db().execute(kTakeSyncClaim, params) == 1;
}

QCoro::Task<std::optional<SyncClaimHolder>> DesktopPlatform::syncClaimHolder()
{
    const auto rows = co_await db().select(kSyncClaimHolder);
    if (rows.isEmpty())
        co_return std::nullopt;
    const Database::Row &row = rows.first();
    // Columns are read by name, so a missing one reads as an empty string or zero.
    co_return SyncClaimHolder{row.value(QStringLiteral("holder")).toString(), row.value(QStringLiteral("host")).toString(),
                              row.value(QStringLiteral("pid")).toLongLong(), row.value(QStringLiteral("started")).toString()};
}

QCoro::Task<bool> DesktopPlatform::renewSyncClaim(QString holder, QString until)
{
    const QVariantList params{holder, until, currentTimestamp()};
    // 0 means the claim lapsed or now belongs to another holder.
    co_return co_await db().execute(kRenewSyncClaim, params) == 1;
}

QCoro::Task<> DesktopPlatform::releaseSyncClaim(QString holder)
{
    const QVariantList params{holder};
    co_await db().execute(kReleaseSyncClaim, params);
}

QCoro::Task<> DesktopPlatform::markSynced(QString statement, QStringList ids)
{
    // Taken once, so every id in the batch gets the same synced time.
    const QString now = currentTimestamp();
    QList<QVariantList> paramSets;
    for (const QString &id : ids)
        paramSets.append({now, id});
    // An empty list makes no database call.
    if (!paramSets.isEmpty())
        co_await db().executeEach(statement, paramSets);
}

} // namespace kavira

/*
 * Keeps the whole property library in memory for a browser demo: records, files keyed by
 * "dir/relative path", per-directory staged files, leads and view events. File URLs are locators
 * from MemoryLocators, made on first request, cached per file key and released when the files of
 * their directory are removed or when the platform is destroyed. Every coroutine finishes without
 * suspending, except pickPackageFile, which awaits the file chooser and then a thread-pool job.
 * Anything that reaches the real file system or file drops is either unsupported or does nothing.
 */
#include "library/BrowserDemoPlatform.h"

#include "core/Error.h"
#include "library/MemoryLocators.h"
#include "library/Stamps.h"
#include "package/PackageFileName.h"

#include <QCoro/QCoroFuture>
#include <QFileInfo>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>

namespace kavira {

namespace {

// This key format is what lets removePropertyDir find every file of a directory by the "dir/"
// prefix.
QString fileKey(const QString &dirName, const QString &relativePath)
{
    return dirName + QLatin1Char('/') + relativePath;
}

// The message names only the relative path, not the directory.
Error missingFile(const QString &relativePath)
{
    return Error(QStringLiteral("demo file missing: %1").arg(relativePath));
}

QString notAvailable()
{
    return QStringLiteral("not available in demo mode");
}

} // namespace

BrowserDemoPlatform::BrowserDemoPlatform(FileChooser chooser) : m_chooser(std::move(chooser)) {}

// Releases the locators that fileUrl made and that no directory removal has released yet.
BrowserDemoPlatform::~BrowserDemoPlatform()
{
    for (const QString &locator : std::as_const(m_urls))
        MemoryLocators::release(locator);
}

QString BrowserDemoPlatform::kind() const
{
    return QStringLiteral("browser-demo");
}

QCoro::Task<> BrowserDemoPlatform::init()
{
    co_return;
}

// A linear search that returns the position of the first record with that id, or -1.
qsizetype BrowserDemoPlatform::indexOf(const QString &projectId) const
{
    const auto it = std::find_if(m_records.cbegin(), m_records.cend(),
                                 [&](const PropertyRecord &r) { return r.projectId == projectId; });
    return it == m_records.cend() ? -1 : it - m_records.cbegin();
}

QCoro::Task<QList<PropertyRecord>> BrowserDemoPlatform::listProperties()
{
    // This sorts a copy, so the stored order, which upsertProperty and indexOf rely on, is left
    // alone. The sort is newest importedAt first, and being stable it keeps records with equal
    // importedAt in insertion order.
    QList<PropertyRecord> sorted = m_records;
    std::stable_sort(sorted.begin(), sorted.end(), [](const PropertyRecord &a, const PropertyRecord &b) {
        return a.importedAt > b.importedAt;
    });
    co_return sorted;
}

QCoro::Task<std::optional<PropertyRecord>> BrowserDemoPlatform::getProperty(QString projectId)
{
    const qsizetype i = indexOf(projectId);
    if (i < 0)
        co_return std::nullopt;
    co_return m_records.at(i);
}

QCoro::Task<> BrowserDemoPlatform::upsertProperty(PropertyRecord record)
{
    // Replacing a record in place keeps its position; a new id is appended at the end.
    const qsizetype i = indexOf(record.projectId);
    if (i < 0)
        m_records.append(std::move(record));
    else
        m_records[i] = std::move(record);
    co_return;
}

QCoro::Task<> BrowserDemoPlatform::deleteProperty(QString projectId)
{
    const qsizetype i = indexOf(projectId);
    if (i >= 0)
        m_records.removeAt(i);
    co_return;
}

QCoro::Task<> BrowserDemoPlatform::writePropertyFile(QString dirName, QString relativePath, QByteArray data)
{
    m_files.insert(fileKey(dirName, relativePath), std::move(data));
    co_return;
}

QCoro::Task<QByteArray> BrowserDemoPlatform::readPropertyFile(QString dirName, QString relativePath)
{
    const auto it = m_files.constFind(fileKey(dirName, relativePath));
    if (it == m_files.constEnd())
        throw missingFile(relativePath);
    co_return *it;
}

QCoro::Task<> BrowserDemoPlatform::removePropertyDir(QString dirName)
{
    // The trailing slash keeps a directory "a" from matching the files of "ab".
    const QString prefix = dirName + QLatin1Char('/');
    // The keys are taken as a copy first, so removing entries does not disturb the loop.
    const QStringList keys = m_files.keys();
    for (const QString &key : keys) {
        if (!key.startsWith(prefix))
            continue;
        // Any cached locator of the file is released with it, so it is not reused after the file
        // is gone.
        if (const auto url = m_urls.constFind(key); url != m_urls.constEnd()) {
            MemoryLocators::release(*url);
            m_urls.erase(url);
        }
        m_files.remove(key);
    }
    co_return;
}

QCoro::Task<> BrowserDemoPlatform::removeProperty(PropertyRecord record)
{
    // Nothing here can fail half-way: memory has no crash to survive.
    co_await removePropertyDir(record.dirName);
    co_await deleteProperty(record.projectId);
}

QCoro::Task<> BrowserDemoPlatform::stagePropertyFile(QString dirName, QString relativePath, QByteArray data)
{
    // Staged files are kept apart from m_files until commitStagedProperty, so readPropertyFile and
    // fileUrl cannot see them yet.
    m_staged[dirName].insert(relativePath, std::move(data));
    co_return;
}

QCoro::Task<> BrowserDemoPlatform::commitStagedProperty(PropertyRecord record)
{
    // Only a directory that has had at least one file staged has an entry, so committing without
    // staging throws.
    const auto staged = m_staged.constFind(record.dirName);
    if (staged == m_staged.constEnd())
        throw Error(QStringLiteral("Nothing is staged for %1").arg(record.dirName));
    // The files are copied out before the entry is erased, because erasing invalidates the
    // iterator.
    const QHash<QString, QByteArray> files = *staged;
    m_staged.erase(staged);
    // Nothing here can fail half-way: memory has no crash to survive.
    co_await removePropertyDir(record.dirName);
    for (auto file = files.cbegin(); file != files.cend(); ++file)
        m_files.insert(fileKey(record.dirName, file.key()), file.value());
    co_await upsertProperty(std::move(record));
}

QCoro::Task<> BrowserDemoPlatform::discardStagedProperty(QString dirName)
{
    // Discarding a directory that was never staged does nothing.
    m_staged.remove(dirName);
    co_return;
}

QCoro::Task<QString> BrowserDemoPlatform::fileUrl(QString dirName, QString relativePath)
{
    const QString key = fileKey(dirName, relativePath);
    // The same file always gets the same locator, as long as that locator has not been released.
    if (const auto url = m_urls.constFind(key); url != m_urls.constEnd())
        co_return *url;
    const auto file = m_files.constFind(key);
    if (file == m_files.constEnd())
        throw missingFile(relativePath);
    // The file's name goes with it: the document window and the system tell
    // a PDF from a picture by it, as they do on the desktop.
    const QString locator = MemoryLocators::make(*file, relativePath.section(QLatin1Char('/'), -1));
    m_urls.insert(key, locator);
    co_return locator;
}

QCoro::Task<std::optional<PickedFile>> BrowserDemoPlatform::pickPackageFile()
{
    // Without a chooser, or when the choice is cancelled or empty, the result is "nothing picked".
    if (!m_chooser)
        co_return std::nullopt;
    // named first: g++ 12 destroys a temporary of a co_await expression twice
    FileFilter filter{kPackageFilterName, packageFileExtensions(PackageFileRule::KaviraOrZip)};
    const auto path = co_await m_chooser(std::move(filter));
    if (!path || path->isEmpty())
        co_return std::nullopt;
    // Only the files the import installs are kept in memory, not the package.
    const QString chosen = *path;
    // QtConcurrent::run opens the package on Qt's global thread pool; the path is captured by
    // value, so the job owns its copy.
    auto opening = QtConcurrent::run([chosen] { return PackageSource::openFile(chosen); });
    PackageSource data = co_await opening;
    co_return PickedFile{QFileInfo(chosen).fileName(), std::move(data)};
}

Unsubscribe BrowserDemoPlatform::onFileDrop(std::function<void(const QStringList &)>)
{
    // The callback is never stored or called, and the unsubscribe it returns does nothing.
    return [] {};
}

QCoro::Task<PackageSource> BrowserDemoPlatform::readAbsoluteFile(QString)
{
    throw Error(notAvailable());
    // This line is never reached; the co_return only makes the body a coroutine.
    co_return {};
}

QCoro::Task<> BrowserDemoPlatform::saveLead(NewLead lead)
{
    // Each lead gets a new id and the current timestamp, and starts out unsynced.
    m_leads.append(LeadRecord{newUuid(), lead.projectId, lead.name, lead.phone, lead.email, lead.message,
                              currentTimestamp(), std::nullopt});
    co_return;
}

QCoro::Task<QList<LeadRecord>> BrowserDemoPlatform::listLeads()
{
    // A named copy: QCoro moves from what co_return names, and g++ 12 lets
    // that reach the member even through a cast.
    QList<LeadRecord> leads = m_leads;
    co_return leads;
}

QCoro::Task<> BrowserDemoPlatform::setCollection(QString projectId, std::optional<QString> collection)
{
    const qsizetype i = indexOf(projectId);
    // An unknown id is ignored; a nullopt collection clears the record's collection.
    if (i >= 0)
        m_records[i].collection = std::move(collection);
    co_return;
}

QCoro::Task<> BrowserDemoPlatform::saveEvent(NewViewEvent event)
{
    m_events.append(ViewEvent{newUuid(), event.projectId, event.sessionId, event.eventType, event.positionId,
                              event.hotspotId, event.metadata, currentTimestamp(), std::nullopt});
    co_return;
}

QCoro::Task<QList<LeadRecord>> BrowserDemoPlatform::listUnsyncedLeads()
{
    QList<LeadRecord> unsynced;
    // Returns the leads that have no syncedAt, in the order they were saved.
    std::copy_if(m_leads.cbegin(), m_leads.cend(), std::back_inserter(unsynced),
                 [](const LeadRecord &lead) { return !lead.syncedAt; });
    co_return unsynced;
}

QCoro::Task<QList<ViewEvent>> BrowserDemoPlatform::listUnsyncedEvents()
{
    QList<ViewEvent> unsynced;
    std::copy_if(m_events.cbegin(), m_events.cend(), std::back_inserter(unsynced),
                 [](const ViewEvent &event) { return !event.syncedAt; });
    co_return unsynced;
}

QCoro::Task<QList<ViewEvent>> BrowserDemoPlatform::listUnsyncedEventsOf(QStringList projectIds)
{
    QList<ViewEvent> unsynced;
    // An empty projectIds list matches no event.
    std::copy_if(m_events.cbegin(), m_events.cend(), std::back_inserter(unsynced), [&](const ViewEvent &event) {
        return !event.syncedAt && projectIds.contains(event.projectId);
    });
    co_return unsynced;
}

QCoro::Task<> BrowserDemoPlatform::markLeadsSynced(QStringList ids)
{
    // All leads marked in one call share a single timestamp. An id that is already synced gets the
    // new time, and an unknown id is ignored.
    const QString now = currentTimestamp();
    for (LeadRecord &lead : m_leads) {
        if (ids.contains(lead.id))
            lead.syncedAt = now;
    }
    co_return;
}

QCoro::Task<> BrowserDemoPlatform::markEventsSynced(QStringList ids)
{
    // The same rules as markLeadsSynced: one shared timestamp, already synced events are stamped
    // again, and unknown ids are ignored.
    const QString now = currentTimestamp();
    for (ViewEvent &event : m_events) {
        if (ids.contains(event.id))
            event.syncedAt = now;
    }
    co_return;
}

} // namespace kavira

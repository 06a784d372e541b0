#pragma once

#include "library/HostServices.h"
#include "library/LeadRecord.h"
#include "library/PropertyRecord.h"
#include "library/SyncClaimHolder.h"
#include "library/ViewEvent.h"
#include "package/PackageSource.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace kavira {

// A package file the user chose in the open-file dialog.
struct PickedFile {
    QString name; // the file name alone, without its directory
    PackageSource data; // read where it lies, as the import needs it
};

// Everything the application stores goes through this interface: installed
// properties, their files, leads and view events, and the two ways a package
// file arrives from the machine. Operations are started on the UI thread;
// failures arrive as kavira::Error.
class Platform {
public:
    virtual ~Platform() = default;

    // "desktop" or "browser-demo"; the only operation allowed before init.
    virtual QString kind() const = 0;
    virtual QCoro::Task<> init() = 0;

    virtual QCoro::Task<QList<PropertyRecord>> listProperties() = 0; // newest import first
    virtual QCoro::Task<std::optional<PropertyRecord>> getProperty(QString projectId) = 0;
    virtual QCoro::Task<> upsertProperty(PropertyRecord record) = 0;
    virtual QCoro::Task<> deleteProperty(QString projectId) = 0;

    virtual QCoro::Task<> writePropertyFile(QString dirName, QString relativePath, QByteArray data) = 0;
    virtual QCoro::Task<QByteArray> readPropertyFile(QString dirName, QString relativePath) = 0;
    virtual QCoro::Task<> removePropertyDir(QString dirName) = 0;
    // Takes an installed property out of the library, its record and its
    // directory as one step: a failure or a crash leaves both or neither.
    // Its leads and view events stay. What the app and the command-line
    // tool both run to remove a property.
    virtual QCoro::Task<> removeProperty(PropertyRecord record) = 0;

    // Replacing a property's files without ever losing the installed copy:
    // the files of the new copy are staged one by one, apart from the
    // installed ones, which nothing touches until the commit. The first
    // staged file after a commit or a discard starts a new copy.
    virtual QCoro::Task<> stagePropertyFile(QString dirName, QString relativePath, QByteArray data) = 0;
    // Puts the copy staged for record.dirName in place of the installed
    // directory and upserts the record, as one step: a failure or a crash
    // leaves either the old files with the old record (or neither, for a
    // first install) or the new files with the new record. Fails when
    // nothing is staged for that directory.
    virtual QCoro::Task<> commitStagedProperty(PropertyRecord record) = 0;
    // Drops the copy staged for that directory; nothing when there is none.
    virtual QCoro::Task<> discardStagedProperty(QString dirName) = 0;

    // A locator the image, video and link loaders accept for that stored file.
    virtual QCoro::Task<QString> fileUrl(QString dirName, QString relativePath) = 0;

    // Null when the user cancels.
    virtual QCoro::Task<std::optional<PickedFile>> pickPackageFile() = 0;
    // The callback gets the absolute paths of dropped package files.
    virtual Unsubscribe onFileDrop(std::function<void(const QStringList &)> callback) = 0;
    // A dropped file, opened to be read where it lies, never held whole.
    virtual QCoro::Task<PackageSource> readAbsoluteFile(QString path) = 0;

    // Calls back on the UI thread soon after another process (the
    // command-line tool) changed the stored library, so the screen can show
    // what is there now. This store's own writes do not count: their caller
    // knows of them. A store no other process can reach never calls back.
    virtual Unsubscribe onOutsideChange(std::function<void()> /*callback*/) { return [] {}; }

    virtual QCoro::Task<> saveLead(NewLead lead) = 0;
    virtual QCoro::Task<QList<LeadRecord>> listLeads() = 0; // newest first
    // A null collection takes the property out of its collection.
    virtual QCoro::Task<> setCollection(QString projectId, std::optional<QString> collection) = 0;
    virtual QCoro::Task<> saveEvent(NewViewEvent event) = 0;

    virtual QCoro::Task<QList<LeadRecord>> listUnsyncedLeads() = 0; // oldest first
    virtual QCoro::Task<QList<ViewEvent>> listUnsyncedEvents() = 0; // oldest first
    // The same, but only events of the given projects. Office sync asks for
    // the projects that have an office, so events that can never be sent do
    // not fill the list and hold back those that can.
    virtual QCoro::Task<QList<ViewEvent>> listUnsyncedEventsOf(QStringList projectIds) = 0;
    virtual QCoro::Task<> markLeadsSynced(QStringList ids) = 0;
    virtual QCoro::Task<> markEventsSynced(QStringList ids) = 0;

    // Office sync runs once at a time per library, however many processes
    // open it (the viewer, `kavira sync`). A sync claims the library under a
    // holder id of its own until a time it names (a stored timestamp),
    // renews the claim while it runs and releases it at its end. A claim
    // nobody renews lapses at its time, so a holder that crashed holds up
    // the others no longer than that; one whose process is known to have
    // ended (SyncClaimHolder) can be taken over at once. A store that only one process can
    // reach grants every claim.
    //
    // Takes the claim for `holder` when nobody holds it, its holder's time
    // has passed, or its holder's id is `replacing` (a holder found gone).
    virtual QCoro::Task<bool> takeSyncClaim(SyncClaimHolder /*holder*/, QString /*until*/,
                                            std::optional<QString> /*replacing*/)
    {
        co_return true;
    }
    // Who holds the claim now, whether or not its time has passed; nothing
    // when nobody does.
    virtual QCoro::Task<std::optional<SyncClaimHolder>> syncClaimHolder() { co_return std::nullopt; }
    // Extends the claim to `until` when `holder` still holds it and its time
    // has not passed; false when the claim lapsed or went to another.
    virtual QCoro::Task<bool> renewSyncClaim(QString /*holder*/, QString /*until*/) { co_return true; }
    // Gives the claim up when `holder` holds it.
    virtual QCoro::Task<> releaseSyncClaim(QString /*holder*/) { co_return; }
};

} // namespace kavira

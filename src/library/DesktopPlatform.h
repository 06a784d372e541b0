#pragma once

#include "library/Platform.h"
#include "library/StagingArea.h"

#include <QHash>

#include <memory>
#include <optional>

namespace kavira {

// The store on the user's machine: one directory per property under
// {data}/properties and the SQLite database library.db, both reached through
// the host services, so disk and database work never runs on the UI thread.
class DesktopPlatform final : public Platform {
public:
    explicit DesktopPlatform(std::shared_ptr<HostServices> host);

    QString kind() const override;
    QCoro::Task<> init() override;

    QCoro::Task<QList<PropertyRecord>> listProperties() override;
    QCoro::Task<std::optional<PropertyRecord>> getProperty(QString projectId) override;
    QCoro::Task<> upsertProperty(PropertyRecord record) override;
    QCoro::Task<> deleteProperty(QString projectId) override;

    QCoro::Task<> writePropertyFile(QString dirName, QString relativePath, QByteArray data) override;
    QCoro::Task<QByteArray> readPropertyFile(QString dirName, QString relativePath) override;
    QCoro::Task<> removePropertyDir(QString dirName) override;
    QCoro::Task<> removeProperty(PropertyRecord record) override;
    QCoro::Task<> stagePropertyFile(QString dirName, QString relativePath, QByteArray data) override;
    QCoro::Task<> commitStagedProperty(PropertyRecord record) override;
    QCoro::Task<> discardStagedProperty(QString dirName) override;
    QCoro::Task<QString> fileUrl(QString dirName, QString relativePath) override;

    QCoro::Task<std::optional<PickedFile>> pickPackageFile() override;
    Unsubscribe onFileDrop(std::function<void(const QStringList &)> callback) override;
    QCoro::Task<PackageSource> readAbsoluteFile(QString path) override;
    // Watches library.db for commits of other connections; nothing before init.
    Unsubscribe onOutsideChange(std::function<void()> callback) override;

    QCoro::Task<> saveLead(NewLead lead) override;
    QCoro::Task<QList<LeadRecord>> listLeads() override;
    QCoro::Task<> setCollection(QString projectId, std::optional<QString> collection) override;
    QCoro::Task<> saveEvent(NewViewEvent event) override;

    QCoro::Task<QList<LeadRecord>> listUnsyncedLeads() override;
    QCoro::Task<QList<ViewEvent>> listUnsyncedEvents() override;
    QCoro::Task<QList<ViewEvent>> listUnsyncedEventsOf(QStringList projectIds) override;
    QCoro::Task<> markLeadsSynced(QStringList ids) override;
    QCoro::Task<> markEventsSynced(QStringList ids) override;
    QCoro::Task<bool> takeSyncClaim(SyncClaimHolder holder, QString until, std::optional<QString> replacing) override;
    QCoro::Task<std::optional<SyncClaimHolder>> syncClaimHolder() override;
    QCoro::Task<bool> renewSyncClaim(QString holder, QString until) override;
    QCoro::Task<> releaseSyncClaim(QString holder) override;

private:
    Database &db() const;
    // The path of a property's file (or of its directory for an empty
    // relative path); throws before anything is touched when the name or
    // the path could leave the property's directory.
    QString propertyPath(const QString &dirName, const QString &relativePath) const;
    // One statement per id, all with the same time, committed together.
    QCoro::Task<> markSynced(QString statement, QStringList ids);

    StagingArea &staging() const;
    // Completes or undoes the swap a copy records, so the property is whole
    // in its old or its new form, then removes the copy; a copy that cannot
    // be settled stays for the next start.
    QCoro::Task<> settleAndDiscard(StagingArea::Copy copy);
    // Swaps the copy's files in for the installed ones and stores `installed`
    // (or, without it, deletes the record), crash-safe through swap.json.
    QCoro::Task<> applySwap(StagingArea::Copy copy, StagingArea::Swap swap, QString target,
                            std::optional<PropertyRecord> installed);
    QCoro::Task<> settle(QString folder);

    std::shared_ptr<HostServices> m_host;
    QString m_dataDir;
    std::shared_ptr<Database> m_db;
    std::unique_ptr<StagingArea> m_staging;
    // The copy being staged for each directory name, until its commit or discard.
    QHash<QString, StagingArea::Copy> m_staged;
};

} // namespace kavira

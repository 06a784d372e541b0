#pragma once

#include "library/Platform.h"

#include <QHash>

namespace kavira {

// The store of demo mode: everything in memory, gone when the run ends.
class BrowserDemoPlatform final : public Platform {
public:
    // Shows a chooser for one file and gives its absolute path, or nothing.
    using FileChooser = std::function<QCoro::Task<std::optional<QString>>(FileFilter)>;

    // Without a chooser, picking a package file always yields nothing.
    explicit BrowserDemoPlatform(FileChooser chooser = {});
    ~BrowserDemoPlatform() override;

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

    QCoro::Task<> saveLead(NewLead lead) override;
    QCoro::Task<QList<LeadRecord>> listLeads() override;
    QCoro::Task<> setCollection(QString projectId, std::optional<QString> collection) override;
    QCoro::Task<> saveEvent(NewViewEvent event) override;

    QCoro::Task<QList<LeadRecord>> listUnsyncedLeads() override;
    QCoro::Task<QList<ViewEvent>> listUnsyncedEvents() override;
    QCoro::Task<QList<ViewEvent>> listUnsyncedEventsOf(QStringList projectIds) override;
    QCoro::Task<> markLeadsSynced(QStringList ids) override;
    QCoro::Task<> markEventsSynced(QStringList ids) override;

private:
    qsizetype indexOf(const QString &projectId) const;

    FileChooser m_chooser;
    // In the order each project id was first stored, which breaks ties of
    // importedAt when listing.
    QList<PropertyRecord> m_records;
    QHash<QString, QByteArray> m_files; // "{dirName}/{path}" -> bytes
    QHash<QString, QString> m_urls;     // same key -> locator
    QHash<QString, QHash<QString, QByteArray>> m_staged; // dirName -> path -> bytes of the next copy
    QList<LeadRecord> m_leads;
    QList<ViewEvent> m_events;
};

} // namespace kavira

// The office sync as the library application runs it: when, how often, and
// what the screen shows of it.
#include "app/LibraryApp.h"

#include "library/HostServices.h"

#include <QPointer>

namespace kavira {

QCoro::Task<> LibraryApp::startSyncSchedule()
{
    QPointer<LibraryApp> self(this);
    // A fixed beat from now on: a sync started by anything else neither
    // restarts it nor is counted by it.
    m_syncTimer.setInterval(m_setup.syncInterval);
    connect(&m_syncTimer, &QTimer::timeout, this, [this] { syncNow(); });
    m_syncTimer.start();
    if (m_setup.services) {
        m_unsubscribeConnectivity = m_setup.services->subscribeConnectivity([self](bool online) {
            if (self && online)
                self->syncNow();
        });
    }

    QCoro::Task<> counting = refreshPendingCount();
    co_await std::move(counting);
    if (!self)
        co_return;
    QCoro::Task<> syncing = syncNow();
    co_await std::move(syncing);
}

QCoro::Task<> LibraryApp::syncNow()
{
    const std::shared_ptr<Platform> platform = m_state.platform;
    if (!platform || (m_setup.services && !m_setup.services->isOnline()) || m_state.syncing)
        co_return;
    QPointer<LibraryApp> self(this);
    setSyncing(true);

    std::optional<SyncResult> result;
    try {
        QCoro::Task<std::optional<SyncResult>> running = m_syncRunner.runIfIdle(platform);
        result = co_await std::move(running);
    } catch (const std::exception &) {
        // A sync that could not list what is pending shows nothing; the
        // next one tries again.
    }
    if (!self)
        co_return;
    // The errors of single requests are not the visitor's business: their
    // items stay pending and travel with a later sync.
    if (result && result->leadsSynced + result->eventsSynced > 0)
        setBanner(Banner{Banner::Kind::Ok, currentStrings().syncedToOffice(result->leadsSynced, result->eventsSynced)});
    setSyncing(false);
    QCoro::Task<> counting = refreshPendingCount();
    co_await std::move(counting);
}

void LibraryApp::syncClicked()
{
    if (m_state.syncing)
        return;
    syncNow();
}

QCoro::Task<> LibraryApp::submitLeadAndSync(QString projectId, LeadSubmission lead)
{
    QPointer<LibraryApp> self(this);
    QCoro::Task<> submitting = submitLead(std::move(projectId), std::move(lead));
    co_await std::move(submitting);
    if (self)
        self->syncNow();
}

void LibraryApp::setSyncing(bool syncing)
{
    if (syncing == m_state.syncing)
        return;
    m_state.syncing = syncing;
    emit syncChanged();
}

} // namespace kavira

/*
 * Keeps the pending-sync count and the syncing flag of LibraryState, and runs the sync of stored
 * leads and view events. startSchedule starts a fixed timer and a connectivity subscription,
 * counts what is pending, then syncs once. Every sync goes through runSync: it refuses while no
 * platform exists or a sync is running, reports Offline, or runs m_syncRunner and shows a banner
 * when anything was synced. After each sync, saved event or submitted lead, refreshPendingCount
 * lists the unsynced items again and sends syncChanged only when the number moved.
 */
#include "app/LibrarySync.h"

#include "app/LibraryApp.h"
#include "core/Error.h"
#include "core/OwnerTie.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>

namespace kavira {

namespace {

// The event type stored beside each submitted lead.
const QString kLeadSubmitted = QStringLiteral("lead-submitted");

// The event's metadata object as compact JSON text; null without one.
std::optional<QString> metadataText(const TourEvent &event)
{
    // Only an event with an action has metadata; it is stored as a compact JSON object whose one
    // key, action, holds that action.
    if (!event.action)
        return std::nullopt;
    const QJsonObject metadata{{QStringLiteral("action"), *event.action}};
    return QString::fromUtf8(QJsonDocument(metadata).toJson(QJsonDocument::Compact));
}

} // namespace

LibrarySync::LibrarySync(LibraryApp &app) : m_app(app)
{
    // the badge's text follows the language
    connect(&m_app, &LibraryApp::localeChanged, this, &LibrarySync::syncChanged);
}

LibrarySync::~LibrarySync()
{
    // Ends the connectivity subscription, if one was made, so the host stops calling into this
    // object.
    if (m_unsubscribeConnectivity)
        m_unsubscribeConnectivity();
}

LibraryState &LibrarySync::state() const
{
    return m_app.m_state;
}

QCoro::Task<> LibrarySync::startSchedule()
{
    QPointer<LibrarySync> self(this);
    // A fixed beat from now on: a sync started by anything else neither
    // restarts it nor is counted by it.
    m_syncTimer.setInterval(m_app.setup().syncInterval);
    // The timer is a member, so it stops with this object. The task syncNow returns is not
    // awaited.
    connect(&m_syncTimer, &QTimer::timeout, this, [this] { syncNow(); });
    m_syncTimer.start();
    if (const std::shared_ptr<HostServices> &services = m_app.setup().services) {
        // Only a report of coming online starts a sync; going offline does nothing.
        m_unsubscribeConnectivity = services->subscribeConnectivity([self](bool online) {
            if (self && online)
                self->syncNow();
        });
    }

    // Counting comes first, so the badge shows the pending number before the first sync ends.
    QCoro::Task<> counting = refreshPendingCount();
    co_await tiedTo(this, std::move(counting));
    QCoro::Task<> syncing = syncNow();
    co_await tiedTo(this, std::move(syncing));
}

QCoro::Task<> LibrarySync::syncNow()
{
    QCoro::Task<SyncStart> syncing = runSync();
    co_await std::move(syncing);
}

QCoro::Task<LibrarySync::SyncStart> LibrarySync::runSync()
{
    const std::shared_ptr<Platform> platform = state().platform;
    const std::shared_ptr<HostServices> &services = m_app.setup().services;
    // NotReady is silent even from the badge, which banners only Offline and HeldElsewhere.
    if (!platform || state().syncing)
        co_return SyncStart::NotReady;
    // Without host services the library counts as online.
    if (services && !services->isOnline())
        co_return SyncStart::Offline;
    // The flag is set before the first await, so a runSync started meanwhile returns NotReady.
    setSyncing(true);

    std::optional<SyncResult> result;
    bool ran = false;
    try {
        QCoro::Task<std::optional<SyncResult>> running = m_syncRunner.runIfIdle(platform);
        result = co_await tiedTo(this, std::move(running));
        // runIfIdle gives no result when the runner is held by another sync, which is reported as
        // HeldElsewhere.
        ran = result.has_value();
    } catch (const std::exception &) {
        // A sync that could not list what is pending shows nothing; the
        // next one tries again.
        ran = true;
    }
    // The errors of single requests are not the visitor's business: their
    // items stay pending and travel with a later sync.
    if (result && result->leadsSynced + result->eventsSynced > 0)
        m_app.setBanner(Banner{Banner::Kind::Ok,
                               m_app.currentStrings().syncedToOffice(result->leadsSynced, result->eventsSynced)});
    // Cleared before the count is taken again, so the badge switches from the syncing text back to
    // the count.
    setSyncing(false);
    QCoro::Task<> counting = refreshPendingCount();
    co_await tiedTo(this, std::move(counting));
    co_return ran ? SyncStart::Ran : SyncStart::HeldElsewhere;
}

QCoro::Task<> LibrarySync::syncFromBadge()
{
    QCoro::Task<SyncStart> syncing = runSync();
    const SyncStart start = co_await tiedTo(this, std::move(syncing));
    const LibraryTexts &texts = m_app.currentStrings().text;
    // Ran and NotReady leave the banner as it is.
    if (start == SyncStart::Offline)
        m_app.setBanner(Banner{Banner::Kind::Error, texts.syncOffline});
    else if (start == SyncStart::HeldElsewhere)
        m_app.setBanner(Banner{Banner::Kind::Error, texts.syncElsewhere});
}

QCoro::Task<> LibrarySync::refreshPendingCount()
{
    const std::shared_ptr<Platform> platform = state().platform;
    if (!platform)
        co_return;
    qint64 pending = 0;
    try {
        QCoro::Task<QList<LeadRecord>> listingLeads = platform->listUnsyncedLeads();
        const QList<LeadRecord> leads = co_await tiedTo(this, std::move(listingLeads));
        QCoro::Task<QList<ViewEvent>> listingEvents = platform->listUnsyncedEvents();
        const QList<ViewEvent> events = co_await tiedTo(this, std::move(listingEvents));
        // The badge counts leads and events together: 2 leads and 3 events show 5.
        pending = leads.size() + events.size();
    } catch (const std::exception &) {
        // If either listing fails, the count and the badge stay as they were.
        co_return;
    }
    // An unchanged count sends no signal.
    if (pending == state().pendingSyncCount)
        co_return;
    state().pendingSyncCount = pending;
    emit syncChanged();
}

QCoro::Task<> LibrarySync::recordEvent(QString projectId, TourEvent event)
{
    const std::shared_ptr<Platform> platform = state().platform;
    if (!platform)
        co_return;
    // The event carries this run's sessionId.
    NewViewEvent stored{projectId,       state().sessionId, event.type, event.positionId,
                        event.hotspotId, metadataText(event)};
    try {
        QCoro::Task<> saving = platform->saveEvent(std::move(stored));
        co_await tiedTo(this, std::move(saving));
    } catch (const std::exception &) {
        // a lost view event is not worth troubling the visitor with
        co_return;
    }
    QCoro::Task<> counting = refreshPendingCount();
    co_await tiedTo(this, std::move(counting));
}

QCoro::Task<> LibrarySync::submitLead(QString projectId, LeadSubmission lead)
{
    const std::shared_ptr<Platform> platform = state().platform;
    // Unlike recordEvent, a missing platform or a failed save is thrown to the caller, so the form
    // can report it.
    if (!platform)
        throw Error(QStringLiteral("The library is not open."));
    const QString sessionId = state().sessionId;
    QCoro::Task<> savingLead =
        platform->saveLead(NewLead{projectId, lead.name, lead.phone, lead.email, lead.message});
    // The lead is saved first; if that fails, no lead-submitted event is stored. The event has no
    // position, hotspot or metadata.
    co_await tiedTo(this, std::move(savingLead));
    QCoro::Task<> savingEvent = platform->saveEvent(
        NewViewEvent{projectId, sessionId, kLeadSubmitted, std::nullopt, std::nullopt, std::nullopt});
    co_await tiedTo(this, std::move(savingEvent));
    QCoro::Task<> counting = refreshPendingCount();
    co_await tiedTo(this, std::move(counting));
}

QCoro::Task<> LibrarySync::submitLeadAndSync(QString projectId, LeadSubmission lead)
{
    QCoro::Task<> submitting = submitLead(std::move(projectId), std::move(lead));
    co_await tiedTo(this, std::move(submitting));
    // The sync is not awaited, so the caller learns only about the submission; a failed submission
    // throws before this line and starts no sync.
    syncNow();
}

int LibrarySync::pendingSyncCount() const
{
    // The 64-bit count is narrowed to int for QML.
    return int(state().pendingSyncCount);
}

bool LibrarySync::isSyncing() const
{
    return state().syncing;
}

QString LibrarySync::syncBadgeText() const
{
    const LibraryStrings &strings = m_app.currentStrings();
    // While syncing, the badge shows the syncing text instead of the count.
    return state().syncing ? strings.text.syncing : strings.pendingSync(state().pendingSyncCount);
}

void LibrarySync::syncClicked()
{
    // A click during a sync does nothing, not even a banner.
    if (state().syncing)
        return;
    syncFromBadge();
}

void LibrarySync::setSyncing(bool syncing)
{
    // Setting the same value sends no signal.
    if (syncing == state().syncing)
        return;
    state().syncing = syncing;
    emit syncChanged();
}

} // namespace kavira

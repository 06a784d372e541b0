#pragma once

#include "app/LibraryState.h"
#include "library/HostServices.h"
#include "sync/SyncRunner.h"
#include "viewer/tour/LeadSubmission.h"
#include "viewer/tour/TourEvent.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

namespace kavira {

class LibraryApp;

// What the viewer reports, kept for the office, and the office sync as the
// library runs it: from the moment the platform is set, a first count and
// sync, a sync on every return online, one on a timer that other syncs do
// not reset, and one after every submitted lead. It holds pendingSyncCount
// and syncing of LibraryState, which only this part writes.
class LibrarySync : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The library application makes its sync.")

    Q_PROPERTY(int pendingSyncCount READ pendingSyncCount NOTIFY syncChanged)
    Q_PROPERTY(bool syncing READ isSyncing NOTIFY syncChanged)
    Q_PROPERTY(QString syncBadgeText READ syncBadgeText NOTIFY syncChanged)

public:
    explicit LibrarySync(LibraryApp &app);
    ~LibrarySync() override;

    // Starts the timer and the connectivity subscription; gives the first
    // count and sync, and completes when that sync has ended.
    QCoro::Task<> startSchedule();
    // Sends what is pending to the offices, unless there is no platform,
    // the machine is offline or a sync runs already; shows what the office
    // accepted and counts again. Completes when that sync has ended.
    QCoro::Task<> syncNow();
    // Counts the leads and events not yet sent to the office.
    QCoro::Task<> refreshPendingCount();

    // What the tour viewer of a property reports. An event is stored with
    // this run's session id; a failure to store it is ignored.
    QCoro::Task<> recordEvent(QString projectId, TourEvent event);
    // Stores the lead and its "lead-submitted" event; fails when either
    // cannot be stored, which the lead form shows.
    QCoro::Task<> submitLead(QString projectId, LeadSubmission lead);
    // What the lead form's submission runs: the lead is kept and counted,
    // then a sync starts that the form does not wait for.
    QCoro::Task<> submitLeadAndSync(QString projectId, LeadSubmission lead);

    int pendingSyncCount() const;
    bool isSyncing() const;
    QString syncBadgeText() const;

    // The pending-sync badge; it is disabled while a sync runs. A click that
    // cannot sync (offline, or another process syncing the library) says
    // why in the banner.
    Q_INVOKABLE void syncClicked();

signals:
    // the count or the syncing flag changed, or the language did
    void syncChanged();

private:
    // How a request for a sync ended.
    enum class SyncStart {
        Ran,            // it ran, whatever it achieved, or failed on the store
        NotReady,       // no platform, or a sync of this application runs
        Offline,        // the machine is offline
        HeldElsewhere,  // another process syncs this library
    };
    // syncNow, telling why it did not run.
    QCoro::Task<SyncStart> runSync();
    // The badge's click: a sync, or a banner that says why none can run.
    QCoro::Task<> syncFromBadge();
    LibraryState &state() const;
    void setSyncing(bool syncing);

    LibraryApp &m_app;
    SyncRunner m_syncRunner;
    QTimer m_syncTimer;
    Unsubscribe m_unsubscribeConnectivity;
};

} // namespace kavira

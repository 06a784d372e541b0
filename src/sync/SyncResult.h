#pragma once

#include <QStringList>

namespace kavira {

// What one sync did.
struct SyncResult {
    int leadsSynced = 0;  // leads the office accepted in this sync
    int eventsSynced = 0; // events the office accepted in this sync
    // Unsynced leads plus unsynced events, read again at the end; the events
    // counted as listUnsyncedEvents lists them, so at most 200.
    int pendingAfter = 0;
    QStringList errors; // one text per failed request, in the order they happened

    friend bool operator==(const SyncResult &, const SyncResult &) = default;
};

} // namespace kavira

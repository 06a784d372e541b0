#pragma once

#include <QString>

namespace kavira {

// The sync that holds a library's sync claim, and the process it runs in.
// Another process on the same machine can then tell a claim whose process
// has ended (killed, crashed) from one that is in use, and need not wait
// for it to lapse.
struct SyncClaimHolder {
    QString id;      // made by the sync, one per sync
    QString host;    // the machine's name
    qint64 pid = 0;  // the process's id on that machine
    // When the process started, as that machine tells it, so that a process
    // id used again later is not taken for the holder; empty when the
    // machine cannot tell.
    QString started;

    friend bool operator==(const SyncClaimHolder &, const SyncClaimHolder &) = default;
};

} // namespace kavira

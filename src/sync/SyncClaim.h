#pragma once

#include "library/Platform.h"

#include <QCoro/QCoroTask>

#include <chrono>
#include <memory>

namespace kavira {

// One sync's hold on its library's claim (Platform::takeSyncClaim), so that
// the viewer and `kavira sync`, or two `kavira sync` runs, never send the
// same lead or event twice. The claim lasts one sync period at a time: a
// beat renews it while the sync waits for the office, however long that
// takes. It names its process, so a holder that was killed or crashed on
// this machine blocks no sync at all, and one elsewhere blocks none for
// longer than a period. UI thread only.
class SyncClaim {
public:
    static constexpr std::chrono::milliseconds kLifetime{180'000};

    // The claim, or nothing when another sync of the library holds it
    // whose process still runs. Fails when the store cannot be written.
    static QCoro::Task<std::unique_ptr<SyncClaim>> take(std::shared_ptr<Platform> platform);

    ~SyncClaim();
    SyncClaim(const SyncClaim &) = delete;
    SyncClaim &operator=(const SyncClaim &) = delete;

    // Whether the sync may send its next request: true while the claim is
    // its own for most of a lifetime yet, renewing it first when less is
    // left. False when it has lapsed or gone to another sync (a machine
    // that slept through it) or cannot be renewed.
    QCoro::Task<bool> holds();

    // Gives the claim up. A failure is not reported: the claim then lapses
    // by itself.
    QCoro::Task<> release();

private:
    struct State;
    explicit SyncClaim(std::shared_ptr<State> state);
    // Extends the claim by a lifetime from now; false when it is gone.
    static QCoro::Task<bool> renew(std::shared_ptr<State> state);
    std::shared_ptr<State> m_state;
};

} // namespace kavira

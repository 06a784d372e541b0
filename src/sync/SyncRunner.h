#pragma once

#include "library/Platform.h"
#include "sync/OfficeAnswer.h"
#include "sync/SyncResult.h"

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>

namespace kavira {

// Runs office syncs one at a time and owns the HTTP client they use. Every
// trigger (start, return online, the timer, a lead, the badge, the command
// line) goes through runIfIdle; one that comes while a sync runs, here or
// in another process on the same library, starts nothing. A sync still running when the runner goes away finishes on its
// own (or is abandoned with the process); its client lives until then.
// UI thread only.
class SyncRunner {
public:
    // A request to an office during which nothing moves for stallTimeout
    // fails as one without an answer.
    explicit SyncRunner(std::chrono::milliseconds stallTimeout = kOfficeStallTimeout);
    ~SyncRunner();
    SyncRunner(const SyncRunner &) = delete;
    SyncRunner &operator=(const SyncRunner &) = delete;

    bool isRunning() const;

    // One sync of the whole library, or, while another runs (here or in
    // another process), nothing at once. Fails as syncToOffice does, and
    // is idle again afterwards.
    QCoro::Task<std::optional<SyncResult>> runIfIdle(std::shared_ptr<Platform> platform);

private:
    struct State;
    std::shared_ptr<State> m_state;
};

} // namespace kavira

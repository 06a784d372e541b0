#pragma once

#include "acquisition/Cancellation.h"

#include <memory>

class QSocketNotifier;

namespace kavira::cli {

// For as long as it lives, SIGINT and SIGTERM trigger the cancellation
// instead of ending the process, so a download stops cleanly and nothing is
// left half done. The trigger happens on the event loop, not in the signal
// handler. One at a time per process; the previous handlers come back when
// it is destroyed.
class CancelOnSignals {
public:
    explicit CancelOnSignals(std::shared_ptr<Cancellation> cancellation);
    ~CancelOnSignals();
    CancelOnSignals(const CancelOnSignals &) = delete;
    CancelOnSignals &operator=(const CancelOnSignals &) = delete;

private:
    std::unique_ptr<QSocketNotifier> m_notifier;
    struct Saved;
    std::unique_ptr<Saved> m_saved;
};

} // namespace kavira::cli

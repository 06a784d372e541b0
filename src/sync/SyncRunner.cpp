/*
 * Runs syncToOffice at most once at a time in this process. runIfIdle checks and sets a running
 * flag kept in a heap State, and a scoped guard clears that flag however the coroutine ends. The
 * State also holds the network client and stall timeout that each sync uses.
 */
#include "sync/SyncRunner.h"

#include "sync/SyncToOffice.h"

#include <QNetworkAccessManager>

namespace kavira {

struct SyncRunner::State {
    QNetworkAccessManager network;
    std::chrono::milliseconds stallTimeout;
    bool running = false;
};

namespace {

// Clears the running flag however the sync ends.
class RunningFlag {
public:
    explicit RunningFlag(bool &flag) : m_flag(flag) { m_flag = true; }
    ~RunningFlag() { m_flag = false; }
    RunningFlag(const RunningFlag &) = delete;
    RunningFlag &operator=(const RunningFlag &) = delete;

private:
    bool &m_flag;
};

} // namespace

SyncRunner::SyncRunner(std::chrono::milliseconds stallTimeout) : m_state(std::make_shared<State>())
{
    m_state->stallTimeout = stallTimeout;
}

SyncRunner::~SyncRunner() = default;

bool SyncRunner::isRunning() const
{
    return m_state->running;
}

QCoro::Task<std::optional<SyncResult>> SyncRunner::runIfIdle(std::shared_ptr<Platform> platform)
{
    // The coroutine keeps the state alive, not the runner.
    const std::shared_ptr<State> state = m_state;
    // Checked and set before the first co_await, so a trigger arriving while a sync awaits sees
    // running and gets nullopt at once.
    if (state->running)
        co_return std::nullopt;
    // Set here and cleared by the destructor on return or on an exception from syncToOffice.
    const RunningFlag flag(state->running);
    QCoro::Task<std::optional<SyncResult>> syncing = syncToOffice(std::move(platform), state->network, state->stallTimeout);
    std::optional<SyncResult> result = co_await std::move(syncing);
    co_return result;
}

} // namespace kavira

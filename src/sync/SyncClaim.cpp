#include "sync/SyncClaim.h"

#include "library/Stamps.h"
#include "sync/ClaimHolderProcess.h"
#include "core/Error.h"

#include <QDateTime>
#include <QTimer>

namespace kavira {

namespace {

// Renewed at a third of its lifetime, so one missed beat costs nothing.
constexpr std::chrono::milliseconds kBeat = SyncClaim::kLifetime / 3;
// A request starts only with this much of the claim left: the time a
// request may take to leave is far shorter.
constexpr std::chrono::milliseconds kLeftToSend = SyncClaim::kLifetime * 2 / 3;

qint64 nowMs()
{
    return QDateTime::currentMSecsSinceEpoch();
}

} // namespace

struct SyncClaim::State {
    std::shared_ptr<Platform> platform;
    QString holder = newUuid();
    qint64 validUntilMs = 0;
    bool lost = false;
    QTimer beat;
};

QCoro::Task<bool> SyncClaim::renew(std::shared_ptr<State> state)
{
    const qint64 until = nowMs() + kLifetime.count();
    bool renewed = false;
    try {
        QCoro::Task<bool> renewing = state->platform->renewSyncClaim(state->holder, timestampAt(until));
        renewed = co_await std::move(renewing);
    } catch (const Error &) {
        // A store that cannot be written now: the next beat or request tries again.
        co_return false;
    }
    if (!renewed)
        state->lost = true;
    else
        state->validUntilMs = std::max(state->validUntilMs, until);
    co_return renewed;
}

SyncClaim::SyncClaim(std::shared_ptr<State> state) : m_state(std::move(state))
{
    m_state->beat.setInterval(kBeat);
    QObject::connect(&m_state->beat, &QTimer::timeout, [weak = std::weak_ptr<State>(m_state)] {
        if (const std::shared_ptr<State> state = weak.lock(); state && !state->lost)
            renew(state);
    });
    m_state->beat.start();
}

SyncClaim::~SyncClaim() = default;

QCoro::Task<std::unique_ptr<SyncClaim>> SyncClaim::take(std::shared_ptr<Platform> platform)
{
    auto state = std::make_shared<State>();
    state->platform = std::move(platform);
    const qint64 until = nowMs() + kLifetime.count();
    const SyncClaimHolder holder = claimHolderOfThisProcess(state->holder);
    QCoro::Task<bool> taking = state->platform->takeSyncClaim(holder, timestampAt(until), std::nullopt);
    bool taken = co_await std::move(taking);
    if (!taken) {
        // A claim left by a process that was killed or crashed is free at
        // once; taking it names its holder, so that of two syncs that find
        // it so, one alone gets it.
        QCoro::Task<std::optional<SyncClaimHolder>> asking = state->platform->syncClaimHolder();
        const std::optional<SyncClaimHolder> current = co_await std::move(asking);
        if (current && claimHolderHasEnded(*current)) {
            QCoro::Task<bool> replacing = state->platform->takeSyncClaim(holder, timestampAt(until), current->id);
            taken = co_await std::move(replacing);
        }
    }
    if (!taken)
        co_return std::unique_ptr<SyncClaim>();
    state->validUntilMs = until;
    co_return std::unique_ptr<SyncClaim>(new SyncClaim(std::move(state)));
}

QCoro::Task<bool> SyncClaim::holds()
{
    const std::shared_ptr<State> state = m_state;
    if (state->lost)
        co_return false;
    if (nowMs() + kLeftToSend.count() < state->validUntilMs)
        co_return true;
    QCoro::Task<bool> renewing = renew(state);
    co_return co_await std::move(renewing);
}

QCoro::Task<> SyncClaim::release()
{
    const std::shared_ptr<State> state = m_state;
    state->beat.stop();
    try {
        QCoro::Task<> releasing = state->platform->releaseSyncClaim(state->holder);
        co_await std::move(releasing);
    } catch (const Error &) {
    }
}

} // namespace kavira

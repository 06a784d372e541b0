#include "acquisition/ResidentAhead.h"

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

#ifdef __linux__
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace kavira {

namespace {

// How far beyond the filled bytes memory is made resident, and in what steps.
constexpr qint64 kAhead = 64 << 20;
constexpr qint64 kStep = 8 << 20;

#ifdef __linux__

// Linux 5.14 and later; older kernels refuse it and pages fault in as usual.
#ifndef MADV_POPULATE_WRITE
constexpr int MADV_POPULATE_WRITE = 23;
#endif

// madvise on the whole pages inside [begin, end), or reaching out to the
// pages they touch when `outward`.
void advise(char *begin, char *end, int advice, bool outward)
{
    const auto page = std::uintptr_t(::sysconf(_SC_PAGESIZE));
    auto first = std::uintptr_t(begin);
    auto last = std::uintptr_t(end);
    first = outward ? first & ~(page - 1) : (first + page - 1) & ~(page - 1);
    last = outward ? (last + page - 1) & ~(page - 1) : last & ~(page - 1);
    if (last > first)
        ::madvise(reinterpret_cast<void *>(first), last - first, advice);
}

#endif

} // namespace

struct ResidentAhead::State {
    char *data = nullptr;
    qint64 size = 0;
    std::mutex mutex;
    std::condition_variable changed;
    qint64 filled = 0;
    bool stopped = false;
};

ResidentAhead::ResidentAhead(char *data, qint64 size) : m_state(std::make_shared<State>())
{
#ifdef __linux__
    m_state->data = data;
    m_state->size = size;
    // Only whole pages of the buffer itself: its first and last page are
    // shared with other allocations.
    advise(data, data + size, MADV_HUGEPAGE, false);
    m_thread = std::thread([state = m_state] {
        qint64 done = 0;
        while (done < state->size) {
            {
                std::unique_lock lock(state->mutex);
                state->changed.wait(lock, [&] { return state->stopped || done < state->filled + kAhead; });
                if (state->stopped)
                    return;
            }
            const qint64 next = std::min(state->size, done + kStep);
            // Populating a page never changes what it holds, even a page it
            // shares with a neighbouring allocation.
            advise(state->data + done, state->data + next, MADV_POPULATE_WRITE, true);
            done = next;
        }
    });
#else
    Q_UNUSED(data);
    Q_UNUSED(size);
#endif
}

ResidentAhead::~ResidentAhead()
{
    {
        std::lock_guard lock(m_state->mutex);
        m_state->stopped = true;
    }
    m_state->changed.notify_one();
    if (m_thread.joinable())
        m_thread.join();
}

void ResidentAhead::filled(qint64 bytes)
{
    {
        std::lock_guard lock(m_state->mutex);
        m_state->filled = bytes;
    }
    m_state->changed.notify_one();
}

} // namespace kavira

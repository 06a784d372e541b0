#pragma once

#include <QtGlobal>

#include <memory>
#include <thread>

namespace kavira {

// Makes a large buffer resident just ahead of the code that fills it, on a
// thread of its own. Writing into fresh memory takes a page fault per page,
// which costs several times the copying itself (notably in virtual
// machines); backing the memory in large pages and in bulk, beside the
// writer, takes that out of the writer's way. Never more than a fixed
// stretch beyond what is filled is made resident, since the buffer's size
// may be a server's claim. Only a hint: on systems without the means
// (other than Linux) it does nothing, and the memory is usable either way.
class ResidentAhead {
public:
    ResidentAhead(char *data, qint64 size);
    // Stops the work and waits for its thread, which at most finishes the
    // one stretch it is on: the buffer may be freed as soon as this returns.
    ~ResidentAhead();
    ResidentAhead(const ResidentAhead &) = delete;
    ResidentAhead &operator=(const ResidentAhead &) = delete;

    // The writer has filled the buffer's first `bytes`.
    void filled(qint64 bytes);

private:
    struct State;
    std::shared_ptr<State> m_state;
    std::thread m_thread;
};

} // namespace kavira

#pragma once

#include <QtGlobal>

#include <memory>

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
    // Stops the work without waiting for it. A stretch the thread is still
    // on may outlive the buffer, which is harmless: making memory resident
    // never changes what it holds.
    ~ResidentAhead();
    ResidentAhead(const ResidentAhead &) = delete;
    ResidentAhead &operator=(const ResidentAhead &) = delete;

    // The writer has filled the buffer's first `bytes`.
    void filled(qint64 bytes);

private:
    struct State;
    std::shared_ptr<State> m_state;
};

} // namespace kavira

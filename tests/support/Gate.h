#pragma once

#include <condition_variable>
#include <mutex>

namespace kavira::test {

// Holds the threads that pass it (a test server's answers) until the test
// opens it. It opens when it goes, however the test ends, so that a server
// still holding an answer can shut down: declare it after the server.
class Gate {
public:
    Gate() = default;
    Gate(const Gate &) = delete;
    Gate &operator=(const Gate &) = delete;
    ~Gate() { open(); }

    void open()
    {
        {
            const std::lock_guard lock(m_mutex);
            m_open = true;
        }
        m_opened.notify_all();
    }

    // Returns once the gate is open.
    void pass()
    {
        std::unique_lock lock(m_mutex);
        m_opened.wait(lock, [this] { return m_open; });
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_opened;
    bool m_open = false;
};

} // namespace kavira::test

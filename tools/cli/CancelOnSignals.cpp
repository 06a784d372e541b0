/*
 * Turns SIGINT and SIGTERM into a cancellation triggered on the event loop. The constructor opens
 * a socket pair and installs a handler that writes one byte into one end. A notifier on the other
 * end drains that byte and triggers the shared cancellation. The destructor restores the saved
 * handlers before it closes the pair, so a late signal never writes to a closed socket.
 */
#include "CancelOnSignals.h"

#include <QSocketNotifier>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace kavira::cli {

namespace {

// The handler may only do async-signal-safe things: it writes one byte that
// the event loop then reads.
int g_wakeUp[2] = {-1, -1};

void onSignal(int)
{
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(g_wakeUp[0], &byte, 1);
}

} // namespace

struct CancelOnSignals::Saved {
    struct sigaction interrupt {};
    struct sigaction terminate {};
};

CancelOnSignals::CancelOnSignals(std::shared_ptr<Cancellation> cancellation) : m_saved(std::make_unique<Saved>())
{
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_wakeUp) != 0)
        return; // no way to hear signals: they keep their default effect
    m_notifier = std::make_unique<QSocketNotifier>(g_wakeUp[1], QSocketNotifier::Read);
    QObject::connect(m_notifier.get(), &QSocketNotifier::activated, m_notifier.get(), [cancellation] {
        char bytes[16];
        [[maybe_unused]] const ssize_t read = ::read(g_wakeUp[1], bytes, sizeof bytes);
        cancellation->trigger();
    });
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGINT, &action, &m_saved->interrupt);
    ::sigaction(SIGTERM, &action, &m_saved->terminate);
}

CancelOnSignals::~CancelOnSignals()
{
    // Without a socket pair no handler was installed, so there is nothing to restore or close.
    if (!m_notifier)
        return;
    ::sigaction(SIGINT, &m_saved->interrupt, nullptr);
    ::sigaction(SIGTERM, &m_saved->terminate, nullptr);
    // The notifier goes before the descriptor it watches is closed.
    m_notifier.reset();
    ::close(g_wakeUp[0]);
    ::close(g_wakeUp[1]);
    g_wakeUp[0] = g_wakeUp[1] = -1;
}

} // namespace kavira::cli

#pragma once

#include <QTimer>

#include <chrono>

class QNetworkReply;

namespace kavira {

// How long a request may go without receiving anything before it fails as
// a silent peer. A transfer that keeps moving has no limit at all; this only
// ends one that has stopped (a server that accepts and never answers, a
// connection that went dead without closing).
inline constexpr std::chrono::milliseconds kStallLimit{30'000};

// The stall limit of this process: kStallLimit, unless the environment
// variable KAVIRA_STALL_LIMIT_MS holds a positive number of milliseconds
// (tests of the command-line tool and the viewer shorten it so).
std::chrono::milliseconds networkStallLimit();

// Aborts a reply when nothing has arrived for the limit: not its headers,
// not a byte of its body. Any sign of life starts the limit over.
class StallWatch {
public:
    StallWatch(QNetworkReply &reply, std::chrono::milliseconds limit);
    StallWatch(const StallWatch &) = delete;
    StallWatch &operator=(const StallWatch &) = delete;

    // Whether the watch gave up on the reply.
    bool fired() const { return m_fired; }

private:
    QTimer m_timer;
    bool m_fired = false;
};

} // namespace kavira

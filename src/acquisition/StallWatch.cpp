/*
 * Reads the process-wide stall limit once. For each reply it arms a single-shot timer that
 * restarts on every sign of progress, and that aborts the reply and records the fact when it runs
 * out.
 */
#include "acquisition/StallWatch.h"

#include <QNetworkReply>

namespace kavira {

std::chrono::milliseconds networkStallLimit()
{
    static const std::chrono::milliseconds limit = [] {
        bool ok = false;
        const qint64 ms = qEnvironmentVariable("KAVIRA_STALL_LIMIT_MS").toLongLong(&ok);
        // An unparsable, zero or negative value such as "abc", "0" or "-5" keeps kStallLimit.
        return ok && ms > 0 ? std::chrono::milliseconds(ms) : kStallLimit;
    }();
    return limit;
}

StallWatch::StallWatch(QNetworkReply &reply, std::chrono::milliseconds limit)
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(limit);
    const auto alive = [this] { m_timer.start(); };
    QObject::connect(&reply, &QNetworkReply::metaDataChanged, &m_timer, alive);
    QObject::connect(&reply, &QNetworkReply::readyRead, &m_timer, alive);
    QObject::connect(&reply, &QNetworkReply::downloadProgress, &m_timer, alive);
    QObject::connect(&reply, &QNetworkReply::encrypted, &m_timer, alive);
    // Stopping on finish keeps the timer from aborting a reply that has already ended.
    QObject::connect(&reply, &QNetworkReply::finished, &m_timer, &QTimer::stop);
    QObject::connect(&m_timer, &QTimer::timeout, &reply, [this, &reply] {
        m_fired = true;
        reply.abort();
    });
    m_timer.start();
}

} // namespace kavira

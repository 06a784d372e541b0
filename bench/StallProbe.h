#pragma once

#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>

// The longest the calling thread's event loop went without turning, in
// milliseconds, by a 1 ms timer that notes every gap between its turns.
class StallProbe {
public:
    StallProbe()
    {
        m_probe.setTimerType(Qt::PreciseTimer);
        m_probe.setInterval(1);
        QObject::connect(&m_probe, &QTimer::timeout, [this] { note(); });
        m_sinceTurn.start();
        m_probe.start();
    }
    // the longest gap so far, the one still open included
    double longestMs()
    {
        note();
        return m_longest;
    }

private:
    void note()
    {
        m_longest = std::max(m_longest, m_sinceTurn.nsecsElapsed() / 1e6);
        m_sinceTurn.restart();
    }

    QTimer m_probe;
    QElapsedTimer m_sinceTurn;
    double m_longest = 0;
};

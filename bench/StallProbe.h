#pragma once

#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <ctime>

// The longest the calling thread's event loop went without turning, in
// milliseconds, by a 1 ms timer that notes every gap between its turns; and
// the most CPU time the thread itself spent in one such gap, which a machine
// busy with other work does not lengthen (the rest of a gap the thread
// waited: for a core, or for the render thread to take the next frame).
class StallProbe {
public:
    StallProbe()
    {
        m_probe.setTimerType(Qt::PreciseTimer);
        m_probe.setInterval(1);
        QObject::connect(&m_probe, &QTimer::timeout, [this] { note(); });
        m_sinceTurn.start();
        m_cpuAtTurn = threadCpuMs();
        m_probe.start();
    }
    // the longest gap so far, the one still open included
    double longestMs()
    {
        note();
        return m_longest;
    }
    double longestBusyMs()
    {
        note();
        return m_longestBusy;
    }

private:
    void note()
    {
        m_longest = std::max(m_longest, m_sinceTurn.nsecsElapsed() / 1e6);
        m_sinceTurn.restart();
        const double cpu = threadCpuMs();
        m_longestBusy = std::max(m_longestBusy, cpu - m_cpuAtTurn);
        m_cpuAtTurn = cpu;
    }

    static double threadCpuMs()
    {
        timespec now{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
    }

    QTimer m_probe;
    QElapsedTimer m_sinceTurn;
    double m_longest = 0;
    double m_cpuAtTurn = 0;
    double m_longestBusy = 0;
};

/*
 * Collects the milliseconds between successive frameDrawn signals of a panorama view, from
 * record() to stop(); frames drawn outside recording still move the last timestamp.
 */
#pragma once

#include "viewer/renderer/PanoramaView.h"

#include <QElapsedTimer>
#include <QObject>

#include <vector>

// The intervals between the frames a panorama view draws while recording,
// in milliseconds.
class FrameClock : public QObject {
public:
    explicit FrameClock(kavira::PanoramaView *view)
    {
        connect(view, &kavira::PanoramaView::frameDrawn, this, [this] {
            const qint64 now = m_clock.nsecsElapsed();
            if (m_recording && m_last >= 0)
                m_intervals.push_back((now - m_last) / 1e6);
            m_last = now;
        });
        m_clock.start();
    }
    void record()
    {
        m_intervals.clear();
        // With -1, the first frame after record() only sets the baseline, so no interval spans the
        // start of recording.
        m_last = -1;
        m_recording = true;
    }
    std::vector<double> stop()
    {
        m_recording = false;
        return m_intervals;
    }

private:
    QElapsedTimer m_clock;
    qint64 m_last = -1;
    bool m_recording = false;
    std::vector<double> m_intervals;
};

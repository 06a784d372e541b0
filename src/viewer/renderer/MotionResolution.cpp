#include "viewer/renderer/MotionResolution.h"

#include <algorithm>
#include <utility>

namespace kavira {

namespace {

// A step only climbs back with this much room, so that the sharper step
// does not run straight over the budget again and the picture flickers.
constexpr double kClimbBelow = 0.6;

} // namespace

void MotionResolution::frameTook(double milliseconds)
{
    // The first frame at a step also makes the buffer of its size, and the
    // frames of the step before say nothing of this one.
    if (!std::exchange(m_stepDrawn, true))
        return;
    m_recent[m_timed++] = milliseconds;
    if (m_timed < m_recent.size())
        return;
    // the median: a steady slowdown moves the step within a few frames, a
    // single late frame (a page fault, another process) does not
    std::nth_element(m_recent.begin(), m_recent.begin() + m_recent.size() / 2, m_recent.end());
    const double typicalMs = m_recent[m_recent.size() / 2];
    m_timed = 0;
    if (typicalMs > kBudgetMs && m_step + 1 < kScales.size()) {
        ++m_step;
        m_stepDrawn = false;
    } else if (typicalMs < kBudgetMs * kClimbBelow && m_step > 0) {
        --m_step;
        m_stepDrawn = false;
    }
}

} // namespace kavira

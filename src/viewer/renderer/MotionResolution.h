#pragma once

#include <array>
#include <cstddef>

namespace kavira {

// How finely frames are drawn while the view moves. A software renderer's
// frame time follows the pixels the ray casting fills, so while motion
// frames run over the render thread's share of a 60 Hz frame the picture
// drops a step, and it climbs back once they leave room again. A frame at
// rest is always drawn at full resolution; the step reached is kept for the
// next motion, as the machine that needed it is still the same.
class MotionResolution {
public:
    // fractions of the view's width and height, sharpest first
    static constexpr std::array<double, 4> kScales{0.5, 0.4, 0.32, 0.25};
    // the render thread's share of a 60 Hz frame; the rest goes to input,
    // animation and synchronising with the view's thread
    static constexpr double kBudgetMs = 14.0;

    // The render thread's time for one motion frame, from the start of its
    // drawing to its swap.
    void frameTook(double milliseconds);
    double scale() const { return kScales[m_step]; }

private:
    std::size_t m_step = 0;
    // whether a frame at this step has been drawn yet
    bool m_stepDrawn = false;
    // the times of the frames since the step was last judged
    std::array<double, 5> m_recent{};
    std::size_t m_timed = 0;
};

} // namespace kavira

/*
 * Makes triggering one-way: triggered() is emitted at most once, however often trigger() runs.
 */
#include "acquisition/Cancellation.h"

namespace kavira {

void Cancellation::trigger()
{
    if (m_triggered)
        return;
    // Set before the emit, so a handler that calls trigger() again returns at once.
    m_triggered = true;
    emit triggered();
}

} // namespace kavira

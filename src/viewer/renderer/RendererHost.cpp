#include "viewer/renderer/RendererHost.h"

#include <QQuickWindow>

namespace kavira {

RendererHost::RendererHost(QQuickWindow *window, std::shared_ptr<RenderFeedback> feedback)
    : m_window(window), m_feedback(std::move(feedback))
{
    // Before the pass records its first draw: the panorama lies beneath
    // every item of the scene.
    connect(window, &QQuickWindow::beforeRenderPassRecording, this, &RendererHost::render, Qt::DirectConnection);
    connect(window, &QQuickWindow::frameSwapped, this, &RendererHost::swapped, Qt::DirectConnection);
}

void RendererHost::take(PanoramaFrame &frame, QRect viewport, quint64 serial)
{
    m_renderer.take(frame, viewport, serial);
    m_serial = serial;
}

void RendererHost::render()
{
    m_frameClock.start();
    // Without these the scene graph would not know that its GL state changed
    // under it, and the panorama vanishes.
    m_window->beginExternalCommands();
    if (!m_initialised) {
        m_initialised = true;
        if (!m_renderer.initialise())
            m_feedback->failed = true;
    }
    m_feedback->wantsFrame = m_renderer.render();
    m_feedback->sharpenedId = m_renderer.lastSharpened();
    m_window->endExternalCommands();
}

void RendererHost::swapped()
{
    m_feedback->swappedSerial = m_serial;
    if (m_frameClock.isValid())
        m_renderer.frameSwapped(double(m_frameClock.nsecsElapsed()) / 1e6);
    m_frameClock.invalidate();
}

} // namespace kavira

#pragma once

#include "viewer/renderer/PanoramaRenderer.h"

#include <QElapsedTimer>
#include <QObject>
#include <QRunnable>

#include <atomic>

class QQuickWindow;

namespace kavira {

// What the render thread tells the panorama view after a frame. Written
// there, read on the view's thread, so every member is atomic.
struct RenderFeedback {
    // the serial of the last frame state that reached the screen
    std::atomic<quint64> swappedSerial{0};
    // the renderer has more to do without any change from the view
    std::atomic<bool> wantsFrame{false};
    // the shaders could not be built: 3-D rendering cannot work here
    std::atomic<bool> failed{false};
    // the panorama whose full image took the place of its first picture last
    std::atomic<quint64> sharpenedId{0};
};

// The panorama renderer's home on the scene graph's render thread: it draws
// each frame before the scene's own pass records, and reports back through
// the feedback. Made and destroyed on the render thread.
class RendererHost : public QObject {
public:
    RendererHost(QQuickWindow *window, std::shared_ptr<RenderFeedback> feedback);

    // While the view's thread waits for the scene to synchronise.
    void take(PanoramaFrame &frame, QRect viewport, quint64 serial);

private:
    void render();
    void swapped();

    QQuickWindow *m_window;
    std::shared_ptr<RenderFeedback> m_feedback;
    PanoramaRenderer m_renderer;
    bool m_initialised = false;
    quint64 m_serial = 0;
    // from the start of the panorama's drawing to the frame's swap
    QElapsedTimer m_frameClock;
};

// Deletes a renderer host on the render thread, where its GL objects live.
class RendererCleanup : public QRunnable {
public:
    explicit RendererCleanup(RendererHost *host) : m_host(host) {}
    void run() override { delete m_host; }

private:
    RendererHost *m_host;
};

} // namespace kavira

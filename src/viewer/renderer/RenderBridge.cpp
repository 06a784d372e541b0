/*
 * Keeps the panorama view's frame state on the item's thread and hands it to a renderer that lives
 * on the render thread. Each state change bumps m_serial and asks the window for an update. When
 * the scene synchronises, synchronise makes the RendererHost on first use and passes it a copy of
 * the frame, the item's rectangle in GL pixels and the serial. After the swap, swapped reads the
 * shared RenderFeedback on the item's thread and turns it into signals. The host is deleted on the
 * render thread, either when the scene graph is invalidated or by the job that releaseResources
 * schedules.
 */
#include "viewer/renderer/RenderBridge.h"

#include "core/Error.h"
#include "core/OwnerTie.h"
#include "viewer/renderer/RendererHost.h"

#include <QCoro/QCoroFuture>
#include <QQuickItem>
#include <QQuickWindow>

#include <cmath>

namespace kavira {

namespace {

// longer than the gap between two mouse moves or inertia ticks, so a steady
// drag does not flicker between sharp and soft frames
constexpr int kRestMs = 120;

} // namespace

RenderBridge::RenderBridge(QQuickItem *item)
    : m_item(item), m_feedback(std::make_shared<RenderFeedback>())
{
    // Every setInMotion restarts this one-shot timer, so it fires only once no motion has come for
    // kRestMs. It then drops the reduced flag and asks for a sharp frame.
    m_rest.setSingleShot(true);
    m_rest.setInterval(kRestMs);
    connect(&m_rest, &QTimer::timeout, this, [this] {
        m_frame.reduced = false;
        requestFrame();
    });
}

RenderBridge::~RenderBridge()
{
    releaseResources();
}

void RenderBridge::connectToWindow(QQuickWindow *window)
{
    if (window == m_window)
        return;
    // Drops every connection from the old window to this object, including the queued frameSwapped
    // one.
    if (m_window)
        disconnect(m_window, nullptr, this, nullptr);
    m_window = window;
    if (!window)
        return;
    // Direct, so synchronise runs on the render thread while the item's thread is blocked. That is
    // what lets it read m_frame without a lock.
    connect(window, &QQuickWindow::beforeSynchronizing, this, &RenderBridge::synchronise, Qt::DirectConnection);
    // the scene graph goes away with its context, and the renderer's GL objects with it
    connect(window, &QQuickWindow::sceneGraphInvalidated, this, [this] {
        delete m_renderer;
        m_renderer = nullptr;
    }, Qt::DirectConnection);
    // The new window has not drawn this state yet.
    requestFrame();
}

bool RenderBridge::isDrawing() const
{
    // False when there is no window, the window is not exposed, or the item is hidden.
    return m_window && m_window->isExposed() && m_item->isVisible();
}

void RenderBridge::releaseResources()
{
    // Without a window the pointer is only forgotten here. Either way the next synchronise builds
    // a fresh host.
    if (m_window && m_renderer)
        m_window->scheduleRenderJob(new RendererCleanup(m_renderer), QQuickWindow::BeforeSynchronizingStage);
    m_renderer = nullptr;
}

// Runs on the render thread while the item's thread waits.
void RenderBridge::synchronise()
{
    if (!m_renderer) {
        m_renderer = new RendererHost(m_window, m_feedback);
        // After the renderer's own connection, so that what it records of a
        // frame is there before this side hears of the frame.
        disconnect(m_frameSwapped);
        // Queued, so swapped runs on this object's thread after the host's direct handler has
        // filled the feedback.
        m_frameSwapped = connect(m_window, &QQuickWindow::frameSwapped, this, &RenderBridge::swapped,
                                 Qt::QueuedConnection);
    }
    const qreal ratio = m_window->effectiveDevicePixelRatio();
    const QRectF scene = m_item->mapRectToScene(m_item->boundingRect());
    // Example: ratio 2, window height 600, item scene rect (10, 50, 300×200). Pixels become x 20,
    // 600×400, the target height is 1200 and the bottom edge 250 scales to 500. The viewport is
    // therefore (20, 700, 600, 400).
    const int targetHeight = int(std::lround(m_window->height() * ratio));
    const QRect pixels(int(std::lround(scene.x() * ratio)), 0, int(std::lround(scene.width() * ratio)),
                       int(std::lround(scene.height() * ratio)));
    // GL counts rows from the bottom
    const QRect viewport(pixels.x(), targetHeight - int(std::lround(scene.bottom() * ratio)), pixels.width(),
                         pixels.height());
    PanoramaFrame frame = m_frame;
    // A grab always gets a full-resolution frame, even in mid-motion.
    frame.reduced = m_frame.reduced && !m_grabbing;
    // take gets a non-const reference to the copy, so what the host leaves in it can differ from
    // m_frame afterwards. A hidden item sends an empty viewport.
    m_renderer->take(frame, m_item->isVisible() ? viewport : QRect(), m_serial);
    // once a sharper image is up, the softer one can go on this side too
    for (int i = 0; i < 2; ++i) {
        PanoramaLayer &layer = m_frame.layers[i];
        // Only for the same panorama: if this side still holds a sharper image that the returned
        // copy no longer does, this side's layer is replaced by the returned one.
        if (layer.id == frame.layers[i].id && !layer.sharper.image.isNull() && frame.layers[i].sharper.image.isNull())
            layer = std::move(frame.layers[i]);
    }
}

void RenderBridge::swapped()
{
    // On failure no frameSwapped is emitted for this frame.
    if (m_feedback->failed) {
        emit failed();
        return;
    }
    emit frameSwapped(m_feedback->swappedSerial);
    // Emits only when the id changes, so many frames showing the same sharpened panorama give one
    // signal.
    if (const quint64 sharp = m_feedback->sharpenedId; sharp != m_sharpenedId) {
        m_sharpenedId = sharp;
        emit sharpened();
    }
    // Asks for another frame without bumping the serial, so waits on a serial are not moved on by
    // the renderer's own follow-up frames.
    if (m_feedback->wantsFrame && m_window)
        m_window->update();
}

void RenderBridge::requestFrame()
{
    ++m_serial;
    if (m_window)
        m_window->update();
}

QImage RenderBridge::grab()
{
    if (!m_window)
        return {};
    // grabWindow renders a frame of its own. The flag keeps that frame unreduced, and the second
    // requestFrame redraws the screen with the normal state.
    m_grabbing = true;
    requestFrame();
    const QImage image = m_window->grabWindow();
    m_grabbing = false;
    requestFrame();
    const qreal ratio = image.devicePixelRatio();
    const QRectF scene = m_item->mapRectToScene(m_item->boundingRect());
    // The window image is in device pixels. The item's scene rect is scaled by the image's ratio
    // and rounded outward to whole pixels.
    return image.copy(QRectF(scene.topLeft() * ratio, scene.size() * ratio).toAlignedRect());
}

void RenderBridge::show(quint64 id, DecodedPanorama panorama)
{
    m_frame.fade = 0.0;
    // Both layers are replaced: the new panorama first, an empty second layer, and no fade.
    m_frame.layers = {PanoramaLayer{id, std::move(panorama), {}}, PanoramaLayer()};
    requestFrame();
}

void RenderBridge::beginFade(quint64 id, DecodedPanorama panorama)
{
    m_frame.fade = 0.0;
    // The current layer is kept; only the incoming one and the fade restart.
    m_frame.layers[PanoramaFrame::kIncoming] = PanoramaLayer{id, std::move(panorama), {}};
    requestFrame();
}

void RenderBridge::setFade(double progress)
{
    // Stored as given; no clamping is done here.
    m_frame.fade = progress;
    requestFrame();
}

void RenderBridge::finishFade()
{
    PanoramaLayer &incoming = m_frame.layers[PanoramaFrame::kIncoming];
    // Without an incoming layer nothing changes and no frame is requested.
    if (incoming.isEmpty())
        return;
    // std::exchange leaves the incoming slot empty.
    m_frame.layers[PanoramaFrame::kCurrent] = std::exchange(incoming, PanoramaLayer());
    m_frame.fade = 0.0;
    requestFrame();
}

QCoro::Task<> RenderBridge::sharpen(quint64 id, QFuture<DecodedPanorama> sharper)
{
    DecodedPanorama decoded;
    try {
        decoded = co_await tiedTo(this, std::move(sharper));
    } catch (const Error &) {
        // the first picture of the same panorama stays on screen
        co_return;
    }
    // Only the first non-empty layer with this id takes the image. If the panorama has left the
    // screen meanwhile, the decode is dropped and no frame is requested.
    for (PanoramaLayer &layer : m_frame.layers) {
        if (layer.id == id && !layer.isEmpty()) {
            layer.sharper = std::move(decoded);
            requestFrame();
            co_return;
        }
    }
}

void RenderBridge::clear()
{
    // Stopping the timer keeps its timeout from requesting a frame after the reset. clear itself
    // neither requests a frame nor bumps the serial.
    m_rest.stop();
    m_frame = PanoramaFrame();
}

void RenderBridge::setCamera(const ViewProjection &view)
{
    // right and up come already scaled by the tangents of the half fields of view, ready for the
    // shader.
    m_frame.forward = view.forward();
    m_frame.right = view.right();
    m_frame.up = view.up();
    requestFrame();
}

void RenderBridge::setInMotion()
{
    m_frame.reduced = true;
    m_rest.start();
    requestFrame();
}

} // namespace kavira

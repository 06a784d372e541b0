/*
 * Ties the view's parts together: the loader decodes panoramas, the render bridge hands them to
 * the render thread, the camera controller turns input into view directions, and the marker model
 * places markers on screen. A switch is a coroutine in load that waits for a loaded image, then
 * for a frame on screen or the end of the cross-fade animation, through a SwitchWait kept on its
 * own frame and reached from the view by m_wait. Every camera change runs updateProjection, which
 * gives the bridge the new projection and moves the markers in the same step. Once rendering is
 * unavailable, most calls return early and input is ignored.
 */
#include "viewer/renderer/PanoramaView.h"

#include "core/Error.h"
#include "viewer/renderer/Angles.h"
#include "viewer/renderer/DragGesture.h"
#include "ui/GraphicsSetup.h"

#include <QCoro/QCoroFuture>
#include <QCoro/QCoroSignal>
#include <QPointer>
#include <QPointingDevice>
#include <QQuickWindow>

#include <cmath>

// Q_INIT_RESOURCE has to be expanded outside any namespace, hence this file-scope helper called
// from the constructor.
static void initRendererResources()
{
    Q_INIT_RESOURCE(renderer);
}

namespace kavira {

namespace {

constexpr double kKeyTurnFraction = 0.1; // of the field of view per key press
// A navigation button step turns half as far as a key press: 0.05 against 0.1 of the field of
// view.
constexpr double kButtonTurnFraction = 0.05;
// A touch held still this long on a marker selects it before it is released.
constexpr int kTouchHoldMs = 500;

} // namespace

PanoramaView::PanoramaView(QQuickItem *parent) : QQuickItem(parent), m_bridge(this), m_loader(maxTextureSize())
{
    initRendererResources();
    setObjectName(QStringLiteral("panoramaView"));
    setAcceptedMouseButtons(Qt::AllButtons);
    setAcceptHoverEvents(true);
    // Without rendering the constructor stops here, so no camera, marker, bridge or fade signal is
    // ever connected; the message is replaced by the settings' text in start.
    m_unavailable = !isPanoramaRenderingAvailable();
    if (m_unavailable) {
        m_message = m_settings.unavailableText;
        return;
    }

    connect(&m_camera, &CameraController::cameraChanged, this, &PanoramaView::cameraMoved);
    connect(&m_markers, &MarkerModel::activated, this, &PanoramaView::markerSelected);
    // While the camera moves, the bridge is told so that the renderer draws the cheaper motion
    // frames.
    connect(&m_camera, &CameraController::moving, &m_bridge, &RenderBridge::setInMotion);
    connect(&m_camera, &CameraController::zoomLevelChanged, this, [this] {
        emit zoomLevelChanged();
        updateProjection();
    });
    connect(&m_bridge, &RenderBridge::frameSwapped, this, &PanoramaView::frameSwapped);
    connect(&m_bridge, &RenderBridge::sharpened, this, &PanoramaView::sharpened);
    connect(&m_bridge, &RenderBridge::failed, this, &PanoramaView::showUnavailable);

    m_fade.setDuration(kTransitionMs);
    m_fade.setEasingCurve(QEasingCurve::InOutCubic);
    m_fade.setStartValue(0.0);
    m_fade.setEndValue(1.0);
    // Each animation step sends the fade progress to the bridge, marks the frame as motion and
    // moves the camera between the two views: yaw along the shorter arc, pitch linearly, e.g.
    // progress 0.5 from pitch 0 to 0.4 gives 0.2.
    connect(&m_fade, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        const double progress = value.toDouble();
        m_bridge.setFade(progress);
        m_bridge.setInMotion();
        m_camera.setCamera({turnAlongShorterArc(m_fadeFrom.yaw, m_fadeTo.yaw, progress),
                            m_fadeFrom.pitch + (m_fadeTo.pitch - m_fadeFrom.pitch) * progress},
                           true);
    });
    connect(&m_fade, &QVariantAnimation::finished, this, [this] {
        m_bridge.finishFade();
        // Only a switch waiting for the fade end is released here; a wait for a frame is left to
        // frameSwapped.
        if (m_awaiting == Awaiting::FadeEnd)
            endWait();
    });

    m_hold.setSingleShot(true);
    m_hold.setInterval(kTouchHoldMs);
    connect(&m_hold, &QTimer::timeout, this, [this] {
        // The marker under the press point is selected once the hold fires, and m_holdSelected
        // stops the later release from selecting it a second time.
        if (const std::optional<qsizetype> row = m_markers.markerAt(m_gesture.pressedAt())) {
            m_holdSelected = true;
            emit markerSelected(m_markers.markers().value(*row));
        }
    });
}

PanoramaView::~PanoramaView()
{
    m_fade.stop();
    // lets a switch still waiting for a frame or a fade end finish as superseded
    endWait();
}

void PanoramaView::start(const PanoramaSettings &settings)
{
    // Only the first call counts; started makes QML read navigationItems, labels and loadingText,
    // which all notify on it.
    if (m_started)
        return;
    m_started = true;
    m_settings = settings;
    m_labels = ControlLabels(settings.labels);
    emit started();
    if (m_unavailable) {
        m_message = m_settings.unavailableText;
        emit messageChanged();
        return;
    }
    m_camera.setViewport(size());
    // false here, as with an opening load, keeps the opening direction from being reported through
    // cameraChanged.
    m_camera.setCamera({degreesToRadians(settings.openingYawDegrees), degreesToRadians(settings.openingPitchDegrees)},
                       false);
    m_bridge.connectToWindow(window());
    // Not at once: a small file can be decoded and shown before the caller
    // has had a chance to connect to ready or loadFailed.
    if (!m_settings.panorama.isEmpty()) {
        setLoading(true);
        setCaption(m_labels.text(QStringLiteral("loading")), true);
        QTimer::singleShot(0, this, [this] {
            open(m_settings.panorama, m_settings.caption, m_settings.thumbnail, camera());
        });
    }
}

// ---- the render thread's side ----

void PanoramaView::itemChange(ItemChange change, const ItemChangeData &value)
{
    QQuickItem::itemChange(change, value);
    if (change == ItemSceneChange && !m_unavailable)
        m_bridge.connectToWindow(value.window);
}

void PanoramaView::releaseResources()
{
    m_bridge.releaseResources();
}

void PanoramaView::frameSwapped(quint64 serial)
{
    emit frameDrawn();
    // The serial was taken when the wait began, so any frame with that serial or later shows the
    // state the switch set up; e.g. awaited 7, a swap of 6 is ignored and 7 ends the wait.
    if (m_awaiting == Awaiting::Frame && serial >= m_awaitedSerial)
        endWait();
}

QImage PanoramaView::grabFrame()
{
    return m_unavailable ? QImage() : m_bridge.grab();
}

// ---- loading and switching ----

QCoro::Task<> PanoramaView::open(QString locator, QString caption, QString thumbnail, ViewDirection view)
{
    try {
        co_await load(std::move(locator), std::move(caption), std::move(thumbnail), view, true);
    } catch (const Error &) {
        // already shown over the view, and reported through loadFailed when the file was at fault
    }
}

QCoro::Task<PanoramaView::SwitchResult> PanoramaView::switchPanorama(QString locator, QString caption, double yaw,
                                                                     double pitch, QString thumbnail)
{
    // A switch on a view without rendering fails at once; yaw is normalized and pitch clamped
    // before they become the fade's target.
    if (!isRenderingAvailable())
        throw Error(m_settings.unavailableText);
    co_return co_await load(std::move(locator), std::move(caption), std::move(thumbnail),
                            {normalizeRadians(yaw), clampPitch(pitch)}, false);
}

QCoro::Task<PanoramaView::SwitchResult> PanoramaView::load(QString locator, QString caption, QString thumbnail,
                                                           ViewDirection target, bool opening)
{
    // Any running fade is finished where it stands and the previous switch's wait is released, so
    // that switch resumes and finds itself overtaken.
    abandonTransition();
    if (!m_message.isEmpty()) {
        m_message.clear();
        emit messageChanged();
    }
    m_loadFailed = false;
    setLoading(true);
    setCaption(m_labels.text(QStringLiteral("loading")), true);

    // The coroutine can resume after the view is destroyed, so every member access after a wait
    // goes through superseded, which checks this pointer first.
    const QPointer<PanoramaView> self(this);
    QCoro::Task<std::optional<LoadedPanorama>> loading = m_loader.load(std::move(locator), std::move(thumbnail));
    // The loader's latest id right after this load started names this load; any later load changes
    // it, which marks this one superseded.
    const quint64 id = m_loader.latest();
    // after every wait: gone or overtaken ends quietly; the rendering lost
    // on the way is a failure of this switch
    const auto superseded = [&] {
        if (self && !isRenderingAvailable())
            throw Error(m_settings.unavailableText);
        return !self || id != m_loader.latest();
    };
    std::optional<LoadedPanorama> loaded;
    try {
        loaded = co_await std::move(loading);
    } catch (const Error &) {
        // An error for a load that has been overtaken is dropped; otherwise it is shown over the
        // view and rethrown to the switch's caller, while open swallows it.
        if (superseded())
            co_return SwitchResult::Superseded;
        showLoadError();
        throw;
    }
    if (!loaded || superseded())
        co_return SwitchResult::Superseded;

    // The first panorama appears without a fade; every later one takes the fade path below.
    if (!m_pictureShown) {
        m_bridge.show(id, std::move(loaded->decoded));
        if (loaded->sharper)
            m_bridge.sharpen(id, *loaded->sharper);
        m_camera.setCamera(target, !opening);
        // The upload of a large first picture can hold the first frame for a
        // while: until it is on screen the view still says it is loading,
        // and no marker stands on the black.
        co_await waitFor(Awaiting::Frame);
        // Checked again after the wait, since another switch or the loss of rendering may have
        // come meanwhile.
        if (superseded())
            co_return SwitchResult::Superseded;
        setLoading(false);
        setCaption(caption, false);
        m_pictureShown = true;
        setNavigationShown(true);
        updateProjection();
        // ready is emitted once in the view's life, for the first panorama that reaches the
        // screen.
        if (!m_readySent) {
            m_readySent = true;
            emit ready();
        }
        co_return SwitchResult::Displayed;
    }

    // the panorama before stays on screen while this one fades in over it
    setLoading(false);
    setCaption(caption, false);
    m_bridge.beginFade(id, std::move(loaded->decoded));
    if (loaded->sharper)
        m_bridge.sharpen(id, *loaded->sharper);
    // The fade turns from wherever the camera is now, which may be mid-drag or where an abandoned
    // fade stopped.
    m_fadeFrom = camera();
    m_fadeTo = target;
    m_fade.start();
    co_await waitFor(Awaiting::FadeEnd);
    // The fade's end is also reached when a later switch abandons it, so the result is decided by
    // superseded here.
    co_return superseded() ? SwitchResult::Superseded : SwitchResult::Displayed;
}

QFuture<void> PanoramaView::preload(const QString &locator, const QString &thumbnail)
{
    if (m_unavailable)
        return QtFuture::makeReadyFuture();
    return m_loader.preload(locator, thumbnail);
}

QCoro::Task<> PanoramaView::waitFor(Awaiting what)
{
    // Any earlier waiter is released first, since m_wait holds one wait only.
    endWait();
    // an unshown view draws no frames, so there is nothing to wait for
    if (what == Awaiting::Frame && !m_bridge.isDrawing())
        co_return;
    // The wait lives on this coroutine's frame; emitting its over signal resumes the coroutine.
    SwitchWait wait;
    m_wait = &wait;
    m_awaiting = what;
    m_awaitedSerial = m_bridge.serial();
    co_await qCoro(&wait, &SwitchWait::over);
}

void PanoramaView::endWait()
{
    m_awaiting = Awaiting::Nothing;
    // The pointer is cleared before emitting, because the resumed switch may start a new wait at
    // once and its m_wait must not be overwritten.
    if (SwitchWait *wait = std::exchange(m_wait, nullptr))
        emit wait->over();
}

void PanoramaView::abandonTransition()
{
    // A fade cut short leaves its panorama and its camera where they are.
    if (m_fade.state() == QAbstractAnimation::Running) {
        // Stopping an animation does not emit finished, so the bridge is told to finish the fade
        // here.
        m_fade.stop();
        m_bridge.finishFade();
    }
    endWait();
}

void PanoramaView::setLoading(bool loading)
{
    // Signals only on a real change, so QML bindings are not re-evaluated needlessly.
    if (loading == m_loading)
        return;
    m_loading = loading;
    emit loadingChanged();
}

void PanoramaView::setCaption(const QString &caption, bool loading)
{
    m_caption = caption;
    m_captionIsLoading = loading;
    emit captionChanged();
}

void PanoramaView::setNavigationShown(bool shown)
{
    if (shown == m_navigationShown)
        return;
    m_navigationShown = shown;
    emit navigationShownChanged();
}

void PanoramaView::showLoadError()
{
    setLoading(false);
    setCaption({}, false);
    m_message = m_labels.text(QStringLiteral("loadError"));
    // the markers of a position whose panorama failed still lead on
    m_loadFailed = true;
    updateProjection();
    emit messageChanged();
    emit loadFailed(m_message);
}

// Reached when the bridge reports failure: every animation and timer stops, the picture and
// markers go, and any pending switch resumes to find rendering lost and throw.
void PanoramaView::showUnavailable()
{
    m_fade.stop();
    m_camera.stop();
    m_hold.stop();
    m_unavailable = true;
    m_pictureShown = false;
    m_bridge.clear();
    m_markers.setMarkers({});
    setLoading(false);
    setNavigationShown(false);
    m_message = m_settings.unavailableText;
    emit messageChanged();
    endWait();
}

// ---- markers ----

void PanoramaView::setMarkers(const QList<PanoramaMarker> &markers)
{
    // Markers are ignored without rendering, so none is placed over the message.
    if (!isRenderingAvailable())
        return;
    m_markers.setMarkers(markers);
    updateProjection();
}

void PanoramaView::clearMarkers()
{
    m_markers.setMarkers({});
}

void PanoramaView::selectMarkerAt(QPointF point)
{
    if (const std::optional<qsizetype> row = m_markers.markerAt(point))
        emit markerSelected(m_markers.markers().value(*row));
}

// ---- the camera ----

void PanoramaView::lookAt(ViewDirection direction)
{
    m_camera.lookAt(direction);
}

void PanoramaView::setZoomLevel(double level)
{
    m_camera.setZoomLevel(level);
}

void PanoramaView::zoomStep(int direction)
{
    if (isRenderingAvailable())
        m_camera.zoomBy(direction);
}

void PanoramaView::turnStep(int horizontal, int vertical)
{
    if (isRenderingAvailable())
        m_camera.turnBy(horizontal, vertical, kButtonTurnFraction);
}

void PanoramaView::cameraMoved(bool notify)
{
    updateProjection();
    if (notify && isRenderingAvailable())
        emit cameraChanged(camera().yaw, camera().pitch);
}

// The markers move in the same step as the camera that the next frame hands
// the renderer, so they never trail the panorama.
void PanoramaView::updateProjection()
{
    if (m_unavailable)
        return;
    // The projection is the camera's current one, shared by the renderer's next frame and the
    // marker placement.
    const ViewProjection view = projection();
    m_bridge.setCamera(view);
    const QRectF area(0, 0, width(), height());
    // markers stand on a picture, or where a panorama failed, to lead on from there
    const bool shown = m_pictureShown || m_loadFailed;
    m_markers.place([&](const PanoramaMarker &marker) -> std::optional<QPointF> {
        if (!shown)
            return std::nullopt;
        const auto point = view.toScreen({degreesToRadians(marker.yawDegrees), degreesToRadians(marker.pitchDegrees)});
        // A marker is hidden when toScreen finds no point for it or when its point falls outside
        // the item's rectangle.
        return point && area.contains(*point) ? point : std::nullopt;
    });
}

void PanoramaView::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    // The camera needs the new size before the projection is rebuilt from it.
    m_camera.setViewport(newGeometry.size());
    updateProjection();
}

// ---- input ----

void PanoramaView::mousePressEvent(QMouseEvent *event)
{
    if (m_unavailable) {
        event->ignore();
        return;
    }
    // Only touch-screen presses start the hold timer; a mouse selects on click instead.
    m_camera.press();
    m_gesture.press(event->position());
    m_holdSelected = false;
    if (event->pointingDevice() && event->pointingDevice()->type() == QInputDevice::DeviceType::TouchScreen)
        m_hold.start();
    event->accept();
}

void PanoramaView::mouseMoveEvent(QMouseEvent *event)
{
    const std::optional<QPointF> delta = m_gesture.moveTo(event->position(), pixelRatio());
    // Without a delta the movement has not counted as a drag, and a running hold timer keeps
    // going.
    if (!delta)
        return;
    m_hold.stop();
    // an ancestor that scrolls must not take over the drag
    setKeepMouseGrab(true);
    m_camera.dragBy(*delta);
}

void PanoramaView::mouseReleaseEvent(QMouseEvent *event)
{
    // A release without a press the gesture still holds is ignored.
    if (!m_gesture.isPressed())
        return;
    m_hold.stop();
    setKeepMouseGrab(false);
    switch (m_gesture.release(event->position(), pixelRatio())) {
    case DragGesture::Ending::Drag: m_camera.release(); break;
    case DragGesture::Ending::Click:
        // A click selects the marker at the press point, not where the finger lifted, unless the
        // hold already selected one.
        if (!m_holdSelected)
            selectMarkerAt(m_gesture.pressedAt());
        break;
    case DragGesture::Ending::None: break;
    }
}

void PanoramaView::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The gesture begun by the press is cancelled before the marker under the pointer is selected.
    m_gesture.cancel();
    selectMarkerAt(event->position());
}

double PanoramaView::pixelRatio() const
{
    return window() ? window()->effectiveDevicePixelRatio() : 1.0;
}

void PanoramaView::hoverMoveEvent(QHoverEvent *event)
{
    const std::optional<qsizetype> row = m_markers.markerAt(event->position());
    const bool overBubble = row && m_markers.bubbleArea(*row).contains(event->position());
    setCursor(overBubble ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void PanoramaView::wheelEvent(QWheelEvent *event)
{
    if (m_unavailable) {
        event->ignore();
        return;
    }
    // One wheel notch reports 120, so 240 zooms two steps and a touchpad's 60 half a step; a
    // purely horizontal scroll gives 0 and zooms nothing but is still accepted.
    const double steps = event->angleDelta().y() / 120.0;
    if (steps != 0.0)
        m_camera.zoomBy(steps);
    event->accept();
}

void PanoramaView::keyPressEvent(QKeyEvent *event)
{
    // Keys act only while the view fills the screen, so elsewhere they reach the rest of the
    // window.
    if (!m_fullScreen || m_unavailable) {
        event->ignore();
        return;
    }
    switch (event->key()) {
    case Qt::Key_Left: m_camera.turnBy(-1, 0, kKeyTurnFraction); break;
    case Qt::Key_Right: m_camera.turnBy(1, 0, kKeyTurnFraction); break;
    case Qt::Key_Up: m_camera.turnBy(0, 1, kKeyTurnFraction); break;
    case Qt::Key_Down: m_camera.turnBy(0, -1, kKeyTurnFraction); break;
    case Qt::Key_PageUp:
    case Qt::Key_Plus:
    case Qt::Key_Equal: zoomStep(1); break;
    case Qt::Key_PageDown:
    case Qt::Key_Minus: zoomStep(-1); break;
    case Qt::Key_Escape: requestFullScreen(false); break;
    // Keys not listed are ignored and left to pass on.
    default: event->ignore(); return;
    }
    event->accept();
}

void PanoramaView::setFullScreenView(bool on)
{
    if (on == m_fullScreen)
        return;
    m_fullScreen = on;
    // the keyboard turns the view while it fills the screen
    if (on)
        forceActiveFocus();
    emit fullScreenChanged();
}

void PanoramaView::requestFullScreen(bool on)
{
    // A view without rendering never asks for full screen.
    if (!m_unavailable)
        emit fullScreenRequested(on);
}

} // namespace kavira

#include "viewer/renderer/PanoramaView.h"

#include "core/Error.h"
#include "viewer/renderer/Angles.h"
#include "viewer/renderer/DragGesture.h"
#include "viewer/renderer/GraphicsSetup.h"
#include "viewer/renderer/PanoramaDecoder.h"
#include "viewer/renderer/QmlSupport.h"
#include "viewer/renderer/RendererHost.h"

#include <QCoro/QCoroFuture>
#include <QGuiApplication>
#include <QPointer>
#include <QPointingDevice>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QScreen>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <cmath>

static void initRendererResources()
{
    Q_INIT_RESOURCE(renderer);
}

namespace kavira {

const QString PanoramaView::kRenderingUnavailableMessage =
    QStringLiteral("3-D rendering is not available on this computer, so the panorama cannot be shown.");

namespace {

const QUrl kOverlay(QStringLiteral("qrc:/qt/qml/Kavira/Renderer/PanoramaOverlay.qml"));
constexpr double kWheelZoomStep = 5.0;
constexpr int kZoomEaseMs = 200;
constexpr double kKeyTurnFraction = 0.1; // of the field of view per key press
constexpr double kButtonTurnFraction = 0.05;
constexpr int kInertiaTickMs = 16;
constexpr double kInertia = 0.8;
constexpr double kInertiaStopPixels = 0.2;
// a drag that rested this long before release does not glide on
constexpr qint64 kInertiaRestMs = 60;
constexpr int kTouchHoldMs = 500;
// longer than the gap between two mouse moves or inertia ticks, so a steady
// drag does not flicker between sharp and soft frames
constexpr int kRestMs = 120;

QQmlEngine *engineOf(QQuickItem *item)
{
    for (QQuickItem *it = item; it; it = it->parentItem()) {
        if (QQmlEngine *engine = qmlEngine(it))
            return engine;
    }
    return item && item->window() ? qmlEngine(item->window()) : nullptr;
}

} // namespace

PanoramaView::PanoramaView(const PanoramaSettings &settings, QQuickItem *parent)
    : QQuickItem(parent), m_settings(settings), m_labels(settings.labels),
      m_feedback(std::make_shared<RenderFeedback>())
{
    initRendererResources();
    setObjectName(QStringLiteral("panoramaView"));
    setAcceptedMouseButtons(Qt::AllButtons);
    setAcceptHoverEvents(true);
    m_unavailable = !isPanoramaRenderingAvailable();
    if (m_unavailable)
        m_message = kRenderingUnavailableMessage;
    createOverlay(parent);
    if (parent) {
        setSize(parent->size());
        connect(parent, &QQuickItem::widthChanged, this, [this, parent] { setWidth(parent->width()); });
        connect(parent, &QQuickItem::heightChanged, this, [this, parent] { setHeight(parent->height()); });
    }
    if (m_unavailable)
        return;

    m_rest.setSingleShot(true);
    m_rest.setInterval(kRestMs);
    connect(&m_rest, &QTimer::timeout, this, [this] {
        m_frame.reduced = false;
        requestFrame();
    });

    m_zoomAnimation.setDuration(kZoomEaseMs);
    m_zoomAnimation.setEasingCurve(QEasingCurve::OutCubic);
    connect(&m_zoomAnimation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_zoom = value.toDouble();
        setInMotion();
        emit zoomLevelChanged();
        updateProjection();
    });

    m_fade.setDuration(kTransitionMs);
    m_fade.setEasingCurve(QEasingCurve::InOutCubic);
    m_fade.setStartValue(0.0);
    m_fade.setEndValue(1.0);
    connect(&m_fade, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        const double progress = value.toDouble();
        m_frame.fade = progress;
        setInMotion();
        setCamera({turnAlongShorterArc(m_fadeFrom.yaw, m_fadeTo.yaw, progress),
                   m_fadeFrom.pitch + (m_fadeTo.pitch - m_fadeFrom.pitch) * progress},
                  true);
    });
    connect(&m_fade, &QVariantAnimation::finished, this, [this] {
        finishFade();
        if (m_awaiting == Awaiting::FadeEnd)
            resolveAwaited();
    });

    m_inertia.setInterval(kInertiaTickMs);
    m_inertia.setTimerType(Qt::PreciseTimer);
    connect(&m_inertia, &QTimer::timeout, this, [this] {
        setInMotion();
        setCamera(dragView(m_camera, m_velocity, projection(), size()), true);
        m_velocity *= kInertia;
        if (std::hypot(m_velocity.x(), m_velocity.y()) < kInertiaStopPixels)
            m_inertia.stop();
    });

    m_hold.setSingleShot(true);
    m_hold.setInterval(kTouchHoldMs);
    connect(&m_hold, &QTimer::timeout, this, [this] {
        if (const QQuickItem *marker = markerItemAt(m_pressPos)) {
            m_holdSelected = true;
            emit markerSelected(m_markers.markers().value(marker->property("index").toInt()));
        }
    });

    m_camera = {normalizeRadians(degreesToRadians(settings.openingYawDegrees)),
                clampPitch(degreesToRadians(settings.openingPitchDegrees))};
    connectToWindow(window());
    updateProjection();
    // Not from the constructor: a small file can be decoded and shown before
    // the caller has had a chance to connect to ready or loadFailed.
    if (!m_settings.panorama.isEmpty()) {
        setLoading(true);
        setCaption(m_labels.text(QStringLiteral("loading")), true);
        QTimer::singleShot(0, this, [this] { open(m_settings.panorama, m_settings.caption, m_camera); });
    }
}

PanoramaView::~PanoramaView()
{
    // before this object stops being a PanoramaView, so its bindings never see it half gone
    delete m_overlay;
    if (m_fullScreen)
        setFullScreenView(false);
    m_fade.stop();
    // lets a switch still waiting for a frame or a fade end finish as superseded
    resolveAwaited();
    if (m_window && m_renderer)
        m_window->scheduleRenderJob(new RendererCleanup(m_renderer), QQuickWindow::BeforeSynchronizingStage);
}

void PanoramaView::createOverlay(QQuickItem *parent)
{
    QQmlEngine *engine = engineOf(parent);
    if (!engine)
        throw Error(QStringLiteral("The panorama view needs a place in a QML scene."));
    QObject *overlay = createFromQml(*engine, kOverlay, {{QStringLiteral("view"), QVariant::fromValue(this)}},
                                     QStringLiteral("The panorama view's controls"), qmlContext(parent));
    overlay->setParent(this);
    m_overlay = qobject_cast<QQuickItem *>(overlay);
    m_overlay->setParentItem(this);
}

// ---- the render thread's side ----

void PanoramaView::itemChange(ItemChange change, const ItemChangeData &value)
{
    QQuickItem::itemChange(change, value);
    if (change == ItemSceneChange && !m_unavailable)
        connectToWindow(value.window);
}

void PanoramaView::connectToWindow(QQuickWindow *window)
{
    if (window == m_window)
        return;
    if (m_window)
        disconnect(m_window, nullptr, this, nullptr);
    m_window = window;
    if (!window)
        return;
    connect(window, &QQuickWindow::beforeSynchronizing, this, &PanoramaView::synchronise, Qt::DirectConnection);
    // the scene graph goes away with its context, and the renderer's GL objects with it
    connect(window, &QQuickWindow::sceneGraphInvalidated, this, [this] {
        delete m_renderer;
        m_renderer = nullptr;
    }, Qt::DirectConnection);
    requestFrame();
}

void PanoramaView::releaseResources()
{
    if (m_window && m_renderer)
        m_window->scheduleRenderJob(new RendererCleanup(m_renderer), QQuickWindow::BeforeSynchronizingStage);
    m_renderer = nullptr;
}

// Runs on the render thread while this thread waits.
void PanoramaView::synchronise()
{
    if (!m_renderer) {
        m_renderer = new RendererHost(m_window, m_feedback);
        // After the renderer's own connection, so that what it records of a
        // frame is there before this side hears of the frame.
        disconnect(m_frameSwapped);
        m_frameSwapped = connect(m_window, &QQuickWindow::frameSwapped, this, &PanoramaView::frameSwapped,
                                 Qt::QueuedConnection);
    }
    const qreal ratio = m_window->effectiveDevicePixelRatio();
    const QRectF scene = mapRectToScene(boundingRect());
    const int targetHeight = int(std::lround(m_window->height() * ratio));
    const QRect pixels(int(std::lround(scene.x() * ratio)), 0, int(std::lround(scene.width() * ratio)),
                       int(std::lround(scene.height() * ratio)));
    // GL counts rows from the bottom
    const QRect viewport(pixels.x(), targetHeight - int(std::lround(scene.bottom() * ratio)), pixels.width(),
                         pixels.height());
    PanoramaFrame frame = m_frame;
    frame.reduced = m_frame.reduced && !m_grabbing;
    m_renderer->take(frame, isVisible() ? viewport : QRect(), m_frameSerial);
    // once a sharper image is up, the softer one can go on this side too
    for (int i = 0; i < 2; ++i) {
        PanoramaLayer &layer = m_frame.layers[i];
        if (layer.id == frame.layers[i].id && !layer.sharper.image.isNull() && frame.layers[i].sharper.image.isNull())
            layer = std::move(frame.layers[i]);
    }
}

void PanoramaView::frameSwapped()
{
    if (m_feedback->failed) {
        showUnavailable();
        return;
    }
    emit frameDrawn();
    if (m_awaiting == Awaiting::Frame && m_feedback->swappedSerial >= m_awaitedSerial)
        resolveAwaited();
    if (m_feedback->wantsFrame && m_window)
        m_window->update();
}

void PanoramaView::requestFrame()
{
    ++m_frameSerial;
    if (m_window)
        m_window->update();
}

QImage PanoramaView::grabFrame()
{
    if (m_unavailable || !m_window)
        return {};
    m_grabbing = true;
    requestFrame();
    const QImage image = m_window->grabWindow();
    m_grabbing = false;
    requestFrame();
    const qreal ratio = image.devicePixelRatio();
    const QRectF scene = mapRectToScene(boundingRect());
    return image.copy(QRectF(scene.topLeft() * ratio, scene.size() * ratio).toAlignedRect());
}

// ---- the panoramas on screen ----

void PanoramaView::showPanorama(quint64 id, DecodedPanorama panorama)
{
    m_frame.fade = 0.0;
    m_frame.layers = {PanoramaLayer{id, std::move(panorama), {}}, PanoramaLayer()};
    requestFrame();
}

void PanoramaView::beginFade(quint64 id, DecodedPanorama panorama)
{
    m_frame.fade = 0.0;
    m_frame.layers[PanoramaFrame::kIncoming] = PanoramaLayer{id, std::move(panorama), {}};
    requestFrame();
}

void PanoramaView::finishFade()
{
    PanoramaLayer &incoming = m_frame.layers[PanoramaFrame::kIncoming];
    if (incoming.isEmpty())
        return;
    m_frame.layers[PanoramaFrame::kCurrent] = std::exchange(incoming, PanoramaLayer());
    m_frame.fade = 0.0;
    requestFrame();
}

void PanoramaView::setInMotion()
{
    m_frame.reduced = true;
    m_rest.start();
    requestFrame();
}

// ---- loading and switching ----

QCoro::Task<> PanoramaView::open(QString locator, QString caption, ViewDirection view)
{
    try {
        co_await load(std::move(locator), std::move(caption), view, true);
    } catch (const Error &) {
        // already shown over the view, and reported through loadFailed when the file was at fault
    }
}

QCoro::Task<PanoramaView::SwitchResult> PanoramaView::switchPanorama(QString locator, QString caption, double yaw,
                                                                     double pitch)
{
    if (!isRenderingAvailable())
        throw Error(kRenderingUnavailableMessage);
    co_return co_await load(std::move(locator), std::move(caption), {normalizeRadians(yaw), clampPitch(pitch)}, false);
}

QCoro::Task<PanoramaView::SwitchResult> PanoramaView::load(QString locator, QString caption, ViewDirection target,
                                                           bool opening)
{
    const quint64 generation = ++m_generation;
    abandonTransition();
    if (!m_message.isEmpty()) {
        m_message.clear();
        emit messageChanged();
    }
    setLoading(true);
    setCaption(m_labels.text(QStringLiteral("loading")), true);

    const QPointer<PanoramaView> self(this);
    // after every wait: gone or overtaken ends quietly; the rendering lost
    // on the way is a failure of this switch
    const auto superseded = [&] {
        if (self && !isRenderingAvailable())
            throw Error(kRenderingUnavailableMessage);
        return !self || generation != m_generation;
    };
    const int textureLimit = maxTextureSize();
    DecodedPanorama decoded;
    QFuture<DecodedPanorama> full;
    bool refining = false;
    std::optional<PreloadedPanorama> preloaded;
    if (std::optional<QFuture<PreloadedPanorama>> ahead = takePreloaded(locator)) {
        try {
            // perhaps still decoding, but never decoded twice
            preloaded = co_await *ahead;
        } catch (const Error &) {
            // loaded again below, so that the failure is this switch's own
        }
        if (superseded())
            co_return SwitchResult::Superseded;
    }
    try {
        if (preloaded) {
            // what a switch shows first is there already; only the sharper
            // decode of a large image is still to come
            decoded = std::move(preloaded->decoded);
            refining = preloaded->preview;
            if (refining)
                full = QtConcurrent::run([locator, textureLimit] { return decodePanorama(locator, textureLimit); });
        } else {
            const QByteArray bytes = co_await QtConcurrent::run(readPanoramaFile, locator);
            if (superseded())
                co_return SwitchResult::Superseded;
            // A large image shows first at half size, which decodes in about
            // half the time; the full decode follows rather than racing it
            // for the cores that the first frame needs.
            std::optional<DecodedPanorama> preview = co_await QtConcurrent::run(decodePanoramaPreview, bytes, locator,
                                                                                textureLimit);
            if (superseded())
                co_return SwitchResult::Superseded;
            full = QtConcurrent::run([bytes, locator, textureLimit] {
                return decodePanorama(bytes, locator, textureLimit);
            });
            refining = preview.has_value();
            // (no co_await inside ?: — g++ 12 miscompiles it)
            if (refining)
                decoded = std::move(*preview);
            else
                decoded = co_await full;
        }
    } catch (const Error &) {
        if (superseded())
            co_return SwitchResult::Superseded;
        showLoadError();
        throw;
    }
    if (superseded())
        co_return SwitchResult::Superseded;

    setLoading(false);
    setCaption(caption, false);
    if (!hasPanorama()) {
        showPanorama(generation, std::move(decoded));
        if (refining)
            refine(generation, full);
        setCamera(target, !opening);
        co_await await(Awaiting::Frame);
        if (superseded())
            co_return SwitchResult::Superseded;
        setNavigationShown(true);
        updateProjection();
        if (!m_readySent) {
            m_readySent = true;
            emit ready();
        }
        co_return SwitchResult::Displayed;
    }

    beginFade(generation, std::move(decoded));
    if (refining)
        refine(generation, full);
    m_fadeFrom = m_camera;
    m_fadeTo = target;
    const QFuture<void> fadeEnd = await(Awaiting::FadeEnd);
    m_fade.start();
    co_await fadeEnd;
    co_return superseded() ? SwitchResult::Superseded : SwitchResult::Displayed;
}

QFuture<void> PanoramaView::preload(const QString &locator)
{
    for (const auto &[held, load] : std::as_const(m_preloaded)) {
        if (held == locator)
            return QFuture<void>(load);
    }
    if (m_unavailable || locator.isEmpty())
        return QtFuture::makeReadyFuture();
    if (m_preloaded.size() >= kPreloadCapacity)
        m_preloaded.removeFirst();
    const QFuture<PreloadedPanorama> load = QtConcurrent::run(preloadPanorama, locator, maxTextureSize());
    m_preloaded.append({locator, load});
    return QFuture<void>(load);
}

QStringList PanoramaView::preloadedLocators() const
{
    QStringList locators;
    for (const auto &entry : m_preloaded)
        locators.append(entry.first);
    return locators;
}

std::optional<QFuture<PreloadedPanorama>> PanoramaView::takePreloaded(const QString &locator)
{
    for (qsizetype i = 0; i < m_preloaded.size(); ++i) {
        if (m_preloaded[i].first == locator)
            return m_preloaded.takeAt(i).second;
    }
    return std::nullopt;
}

QCoro::Task<> PanoramaView::refine(quint64 generation, QFuture<DecodedPanorama> full)
{
    const QPointer<PanoramaView> self(this);
    try {
        DecodedPanorama decoded = co_await full;
        if (!self)
            co_return;
        for (PanoramaLayer &layer : m_frame.layers) {
            if (layer.id == generation && !layer.isEmpty()) {
                layer.sharper = std::move(decoded);
                requestFrame();
                break;
            }
        }
    } catch (const Error &) {
        // the half-size image of the same bytes stays on screen
    }
}

QFuture<void> PanoramaView::await(Awaiting what)
{
    resolveAwaited();
    m_awaited = std::make_unique<QPromise<void>>();
    m_awaited->start();
    m_awaiting = what;
    m_awaitedSerial = m_frameSerial;
    QFuture<void> future = m_awaited->future();
    // an unshown view draws no frames, so there is nothing to wait for
    if (what == Awaiting::Frame && (!m_window || !m_window->isExposed() || !isVisible()))
        resolveAwaited();
    return future;
}

void PanoramaView::resolveAwaited()
{
    m_awaiting = Awaiting::Nothing;
    if (!m_awaited)
        return;
    m_awaited->finish();
    m_awaited.reset();
}

void PanoramaView::abandonTransition()
{
    // A fade cut short leaves its panorama and its camera where they are.
    if (m_fade.state() == QAbstractAnimation::Running) {
        m_fade.stop();
        finishFade();
    }
    resolveAwaited();
}

void PanoramaView::setLoading(bool loading)
{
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
    emit messageChanged();
    emit loadFailed(m_message);
}

void PanoramaView::showUnavailable()
{
    m_fade.stop();
    m_zoomAnimation.stop();
    m_inertia.stop();
    m_hold.stop();
    m_unavailable = true;
    m_frame = PanoramaFrame();
    m_markers.setMarkers({});
    setLoading(false);
    setNavigationShown(false);
    m_message = kRenderingUnavailableMessage;
    emit messageChanged();
    resolveAwaited();
}

// ---- markers ----

void PanoramaView::setMarkers(const QList<PanoramaMarker> &markers)
{
    if (!isRenderingAvailable())
        return;
    m_markers.setMarkers(markers);
    updateProjection();
}

void PanoramaView::clearMarkers()
{
    m_markers.setMarkers({});
}

QQuickItem *PanoramaView::markerItem(const QString &id) const
{
    const auto *layer = m_overlay ? m_overlay->property("markerLayer").value<QQuickItem *>() : nullptr;
    if (!layer)
        return nullptr;
    const QString name = QStringLiteral("marker:") + id;
    for (QQuickItem *item : layer->childItems()) {
        if (item->objectName() == name)
            return item;
    }
    return nullptr;
}

QRectF PanoramaView::markerGeometry(const QQuickItem *marker) const
{
    return marker->mapRectToItem(this, marker->boundingRect());
}

QRectF PanoramaView::markerBubbleGeometry(const QQuickItem *marker) const
{
    const auto *bubble = marker->property("bubble").value<QQuickItem *>();
    return bubble ? bubble->mapRectToItem(this, bubble->boundingRect()) : QRectF();
}

QQuickItem *PanoramaView::markerItemAt(QPointF point) const
{
    const auto *layer = m_overlay ? m_overlay->property("markerLayer").value<QQuickItem *>() : nullptr;
    if (!layer)
        return nullptr;
    // the last marker is drawn on top, so it wins where markers overlap
    const QList<QQuickItem *> items = layer->childItems();
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        QQuickItem *item = *it;
        if (item->isVisible() && item->objectName().startsWith(QLatin1String("marker:"))
            && markerGeometry(item).contains(point))
            return item;
    }
    return nullptr;
}

// ---- the camera ----

ViewProjection PanoramaView::projection() const
{
    return ViewProjection(m_camera, verticalFieldOfView(m_zoom), QSizeF(std::max(1.0, width()), std::max(1.0, height())));
}

void PanoramaView::lookAt(ViewDirection direction)
{
    m_inertia.stop();
    setCamera(direction, true);
}

void PanoramaView::setZoomLevel(double level)
{
    m_zoomAnimation.stop();
    m_zoom = m_zoomTarget = std::clamp(level, kMinZoomLevel, kMaxZoomLevel);
    emit zoomLevelChanged();
    updateProjection();
}

void PanoramaView::easeZoomTo(double level)
{
    m_zoomTarget = std::clamp(level, kMinZoomLevel, kMaxZoomLevel);
    m_zoomAnimation.stop();
    m_zoomAnimation.setStartValue(m_zoom);
    m_zoomAnimation.setEndValue(m_zoomTarget);
    m_zoomAnimation.start();
}

void PanoramaView::zoomStep(int direction)
{
    if (isRenderingAvailable())
        easeZoomTo(m_zoomTarget + direction * kWheelZoomStep);
}

void PanoramaView::turnStep(int horizontal, int vertical)
{
    if (!isRenderingAvailable())
        return;
    const ViewProjection view = projection();
    setCamera({normalizeRadians(m_camera.yaw + horizontal * kButtonTurnFraction * view.horizontalFov()),
               clampPitch(m_camera.pitch + vertical * kButtonTurnFraction * view.verticalFov())},
              true);
}

void PanoramaView::setCamera(ViewDirection direction, bool notify)
{
    direction = {normalizeRadians(direction.yaw), clampPitch(direction.pitch)};
    const bool changed = direction.yaw != m_camera.yaw || direction.pitch != m_camera.pitch;
    m_camera = direction;
    updateProjection();
    if (notify && changed && isRenderingAvailable())
        emit cameraChanged(m_camera.yaw, m_camera.pitch);
}

// The markers move in the same step as the camera that the next frame hands
// the renderer, so they never trail the panorama.
void PanoramaView::updateProjection()
{
    if (m_unavailable)
        return;
    const ViewProjection view = projection();
    m_frame.forward = view.forward();
    m_frame.right = view.right();
    m_frame.up = view.up();
    const QRectF area(0, 0, width(), height());
    const bool shown = hasPanorama();
    m_markers.place([&](const PanoramaMarker &marker) -> std::optional<QPointF> {
        if (!shown)
            return std::nullopt;
        const auto point = view.toScreen({degreesToRadians(marker.yawDegrees), degreesToRadians(marker.pitchDegrees)});
        return point && area.contains(*point) ? point : std::nullopt;
    });
    requestFrame();
}

void PanoramaView::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    updateProjection();
}

// ---- input ----

void PanoramaView::mousePressEvent(QMouseEvent *event)
{
    if (m_unavailable) {
        event->ignore();
        return;
    }
    m_inertia.stop();
    m_pressed = true;
    m_dragging = false;
    m_holdSelected = false;
    m_pressPos = m_lastPos = event->position();
    m_velocity = {};
    m_lastMove.start();
    if (event->pointingDevice() && event->pointingDevice()->type() == QInputDevice::DeviceType::TouchScreen)
        m_hold.start();
    event->accept();
}

void PanoramaView::mouseMoveEvent(QMouseEvent *event)
{
    const QPointF position = event->position();
    const double ratio = m_window ? m_window->effectiveDevicePixelRatio() : 1.0;
    if (!m_pressed || (!m_dragging && isClick(m_pressPos, position, ratio)))
        return;
    if (!m_dragging) {
        m_dragging = true;
        m_hold.stop();
        m_lastPos = m_pressPos;
        // an ancestor that scrolls must not take over the drag
        setKeepMouseGrab(true);
    }
    const QPointF delta = position - m_lastPos;
    // moves that arrive in a burst must not read as an absurd speed
    const qint64 elapsed = std::max<qint64>(kInertiaTickMs / 2, m_lastMove.restart());
    m_velocity = delta * (double(kInertiaTickMs) / double(elapsed));
    m_lastPos = position;
    setInMotion();
    setCamera(dragView(m_camera, delta, projection(), size()), true);
}

void PanoramaView::mouseReleaseEvent(QMouseEvent *event)
{
    if (!m_pressed)
        return;
    m_pressed = false;
    m_hold.stop();
    setKeepMouseGrab(false);
    if (m_dragging) {
        m_dragging = false;
        if (m_lastMove.elapsed() < kInertiaRestMs)
            m_inertia.start();
        return;
    }
    const double ratio = m_window ? m_window->effectiveDevicePixelRatio() : 1.0;
    if (m_holdSelected || !isClick(m_pressPos, event->position(), ratio))
        return;
    if (const QQuickItem *marker = markerItemAt(m_pressPos))
        emit markerSelected(m_markers.markers().value(marker->property("index").toInt()));
}

void PanoramaView::mouseDoubleClickEvent(QMouseEvent *event)
{
    m_pressed = false;
    if (const QQuickItem *marker = markerItemAt(event->position()))
        emit markerSelected(m_markers.markers().value(marker->property("index").toInt()));
}

void PanoramaView::hoverMoveEvent(QHoverEvent *event)
{
    const QQuickItem *marker = markerItemAt(event->position());
    const bool overBubble = marker && markerBubbleGeometry(marker).contains(event->position());
    setCursor(overBubble ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void PanoramaView::wheelEvent(QWheelEvent *event)
{
    if (m_unavailable) {
        event->ignore();
        return;
    }
    const double steps = event->angleDelta().y() / 120.0;
    if (steps != 0.0)
        easeZoomTo(m_zoomTarget + steps * kWheelZoomStep);
    event->accept();
}

void PanoramaView::keyPressEvent(QKeyEvent *event)
{
    if (!m_fullScreen || m_unavailable) {
        event->ignore();
        return;
    }
    const ViewProjection view = projection();
    const double yawStep = kKeyTurnFraction * view.horizontalFov();
    const double pitchStep = kKeyTurnFraction * view.verticalFov();
    switch (event->key()) {
    case Qt::Key_Left: setCamera({m_camera.yaw - yawStep, m_camera.pitch}, true); break;
    case Qt::Key_Right: setCamera({m_camera.yaw + yawStep, m_camera.pitch}, true); break;
    case Qt::Key_Up: setCamera({m_camera.yaw, m_camera.pitch + pitchStep}, true); break;
    case Qt::Key_Down: setCamera({m_camera.yaw, m_camera.pitch - pitchStep}, true); break;
    case Qt::Key_PageUp:
    case Qt::Key_Plus:
    case Qt::Key_Equal: zoomStep(1); break;
    case Qt::Key_PageDown:
    case Qt::Key_Minus: zoomStep(-1); break;
    case Qt::Key_Escape: setFullScreenView(false); break;
    default: event->ignore(); return;
    }
    event->accept();
}

void PanoramaView::setFullScreenView(bool on)
{
    if (on == m_fullScreen || m_unavailable || !m_window)
        return;
    m_fullScreen = on;
    // covering the screen by hand as well helps where no window manager
    // handles the full-screen state
    const QScreen *screen = m_window->screen() ? m_window->screen() : QGuiApplication::primaryScreen();
    if (on) {
        m_normalGeometry = m_window->geometry();
        m_normalStates = m_window->windowStates();
        m_window->setGeometry(screen->geometry());
        m_window->showFullScreen();
        forceActiveFocus();
    } else {
        m_window->setWindowStates(m_normalStates & ~Qt::WindowFullScreen);
        m_window->setGeometry(m_normalGeometry);
    }
    emit fullScreenChanged();
}

} // namespace kavira

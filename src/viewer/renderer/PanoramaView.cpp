#include "viewer/renderer/PanoramaView.h"

#include "package/Error.h"
#include "viewer/renderer/Angles.h"
#include "viewer/renderer/DragGesture.h"
#include "viewer/renderer/LoadingIndicator.h"
#include "viewer/renderer/MarkerSprite.h"
#include "viewer/renderer/NavigationBar.h"
#include "viewer/renderer/PanoramaCanvas.h"
#include "viewer/renderer/PanoramaDecoder.h"

#include <QCoro/QCoroFuture>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QPointer>
#include <QPointingDevice>
#include <QScreen>
#include <QGuiApplication>
#include <QWheelEvent>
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

// behind the panorama before it shows, and under the navigation bar
const QColor kBackground(Qt::black);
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

// Tries a GL context off screen: 0 when 3-D rendering cannot start, else the
// largest texture side the device takes.
int probeMaxTextureSize()
{
    QOpenGLContext context;
    if (!context.create())
        return 0;
    QOffscreenSurface surface;
    surface.setFormat(context.format());
    surface.create();
    if (!surface.isValid() || !context.makeCurrent(&surface))
        return 0;
    GLint size = 0;
    context.functions()->glGetIntegerv(GL_MAX_TEXTURE_SIZE, &size);
    context.doneCurrent();
    return size;
}

QString viewStyleSheet()
{
    QFile file(QStringLiteral(":/kavira/renderer/panorama-view.qss"));
    file.open(QIODevice::ReadOnly);
    return QString::fromUtf8(file.readAll());
}

} // namespace

PanoramaView::PanoramaView(const PanoramaSettings &settings, QWidget *parent)
    : QWidget(parent), m_settings(settings), m_labels(settings.labels)
{
    initRendererResources();
    setStyleSheet(viewStyleSheet());
    QPalette dark = palette();
    dark.setColor(QPalette::Window, kBackground);
    setPalette(dark);
    setAutoFillBackground(true);
    setContextMenuPolicy(Qt::PreventContextMenu);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_AcceptTouchEvents);
    setMinimumSize(1, 1);

    m_message = new QLabel(this);
    m_message->setAlignment(Qt::AlignCenter);
    m_message->setWordWrap(true);
    m_message->setTextFormat(Qt::PlainText);
    m_message->hide();

    m_maxTextureSize = probeMaxTextureSize();
    if (m_maxTextureSize <= 0) {
        showUnavailable();
        return;
    }

    m_canvas = new PanoramaCanvas(this, [this](QPainter &painter) { paintOverlay(painter); });
    m_canvasArea = QWidget::createWindowContainer(m_canvas, this);
    m_canvasArea->setFocusPolicy(Qt::NoFocus);
    connect(m_canvas, &PanoramaCanvas::renderingFailed, this, &PanoramaView::showUnavailable, Qt::QueuedConnection);
    connect(m_canvas, &QOpenGLWindow::frameSwapped, this, [this] {
        emit frameDrawn();
        if (m_awaiting == Awaiting::Frame)
            resolveAwaited();
    });
    m_navigation = new NavigationBar(m_settings.navigation, m_labels, this);
    m_navigation->hide();
    connect(m_navigation, &NavigationBar::zoomStepRequested, this, &PanoramaView::zoomStep);
    connect(m_navigation, &NavigationBar::zoomLevelChosen, this, &PanoramaView::setZoomLevel);
    connect(m_navigation, &NavigationBar::moveRequested, this, &PanoramaView::turnStep);
    connect(m_navigation, &NavigationBar::fullScreenToggled, this, [this] { setFullScreenView(!m_fullScreen); });
    m_loading = new LoadingIndicator(m_settings.loadingText, this);
    connect(m_loading, &LoadingIndicator::changed, this, [this] {
        if (m_canvas)
            m_canvas->update();
    });

    m_zoomAnimation.setDuration(kZoomEaseMs);
    m_zoomAnimation.setEasingCurve(QEasingCurve::OutCubic);
    connect(&m_zoomAnimation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_zoom = value.toDouble();
        m_canvas->setInMotion();
        m_navigation->setZoomLevel(m_zoom);
        updateProjection();
    });

    m_fade.setDuration(kTransitionMs);
    m_fade.setEasingCurve(QEasingCurve::InOutCubic);
    m_fade.setStartValue(0.0);
    m_fade.setEndValue(1.0);
    connect(&m_fade, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        const double progress = value.toDouble();
        m_canvas->setFade(progress);
        m_canvas->setInMotion();
        setCamera({turnAlongShorterArc(m_fadeFrom.yaw, m_fadeTo.yaw, progress),
                   m_fadeFrom.pitch + (m_fadeTo.pitch - m_fadeFrom.pitch) * progress},
                  true);
    });
    connect(&m_fade, &QVariantAnimation::finished, this, [this] {
        m_canvas->finishFade();
        if (m_awaiting == Awaiting::FadeEnd)
            resolveAwaited();
    });

    m_inertia.setInterval(kInertiaTickMs);
    m_inertia.setTimerType(Qt::PreciseTimer);
    connect(&m_inertia, &QTimer::timeout, this, [this] {
        const QSizeF viewport = panoramaArea().size();
        m_canvas->setInMotion();
        setCamera(dragView(m_camera, m_velocity, projection(), viewport), true);
        m_velocity *= kInertia;
        if (std::hypot(m_velocity.x(), m_velocity.y()) < kInertiaStopPixels)
            m_inertia.stop();
    });

    m_hold.setSingleShot(true);
    m_hold.setInterval(kTouchHoldMs);
    connect(&m_hold, &QTimer::timeout, this, [this] {
        if (const MarkerSprite *marker = markerAt(m_pressPos.toPoint())) {
            m_holdSelected = true;
            emit markerSelected(marker->marker());
        }
    });

    m_zoom = m_zoomTarget = kInitialZoomLevel;
    m_navigation->setZoomLevel(m_zoom);
    m_camera = {normalizeRadians(degreesToRadians(settings.openingYawDegrees)),
                clampPitch(degreesToRadians(settings.openingPitchDegrees))};
    updateProjection();
    // Not from the constructor: a small file can be decoded and shown before
    // the caller has had a chance to connect to ready or loadFailed.
    if (!m_settings.panorama.isEmpty()) {
        setLoading(true);
        m_navigation->showLoading();
        QTimer::singleShot(0, this, [this] { open(m_settings.panorama, m_settings.caption, m_camera); });
    }
}

PanoramaView::~PanoramaView()
{
    if (m_fullScreen)
        setFullScreenView(false);
    m_fade.stop();
    // lets a switch still waiting for a frame or a fade end finish as superseded
    resolveAwaited();
}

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
    m_message->hide();
    m_canvasArea->show();
    setLoading(true);
    m_navigation->showLoading();

    const QPointer<PanoramaView> self(this);
    // after every wait: gone or overtaken ends quietly; the rendering lost
    // on the way is a failure of this switch
    const auto superseded = [&] {
        if (self && !isRenderingAvailable())
            throw Error(kRenderingUnavailableMessage);
        return !self || generation != m_generation;
    };
    const int maxTextureSize = m_maxTextureSize;
    DecodedPanorama decoded;
    QFuture<DecodedPanorama> full;
    bool refining = false;
    try {
        const QByteArray bytes = co_await QtConcurrent::run(readPanoramaFile, locator);
        if (superseded())
            co_return SwitchResult::Superseded;
        // A large image shows first at half size, which decodes in about half
        // the time; the full decode follows rather than racing it for the
        // cores that the first frame needs.
        std::optional<DecodedPanorama> preview = co_await QtConcurrent::run(decodePanoramaPreview, bytes, locator,
                                                                            maxTextureSize);
        if (superseded())
            co_return SwitchResult::Superseded;
        full = QtConcurrent::run([bytes, locator, maxTextureSize] {
            return decodePanorama(bytes, locator, maxTextureSize);
        });
        refining = preview.has_value();
        // (no co_await inside ?: — g++ 12 miscompiles it)
        if (refining)
            decoded = std::move(*preview);
        else
            decoded = co_await full;
    } catch (const Error &) {
        if (superseded())
            co_return SwitchResult::Superseded;
        showLoadError();
        throw;
    }
    if (superseded())
        co_return SwitchResult::Superseded;

    setLoading(false);
    m_navigation->showCaption(caption);
    if (!m_canvas->hasPanorama()) {
        m_canvas->showPanorama(generation, std::move(decoded));
        if (refining)
            refine(generation, full);
        setCamera(target, !opening);
        co_await await(Awaiting::Frame);
        if (superseded())
            co_return SwitchResult::Superseded;
        m_navigation->show();
        updateProjection();
        if (!m_readySent) {
            m_readySent = true;
            emit ready();
        }
        co_return SwitchResult::Displayed;
    }

    m_canvas->beginFade(generation, std::move(decoded));
    if (refining)
        refine(generation, full);
    m_fadeFrom = m_camera;
    m_fadeTo = target;
    const QFuture<void> fadeEnd = await(Awaiting::FadeEnd);
    m_fade.start();
    co_await fadeEnd;
    co_return superseded() ? SwitchResult::Superseded : SwitchResult::Displayed;
}

QCoro::Task<> PanoramaView::refine(quint64 generation, QFuture<DecodedPanorama> full)
{
    const QPointer<PanoramaView> self(this);
    try {
        DecodedPanorama decoded = co_await full;
        if (self && m_canvas)
            m_canvas->refine(generation, std::move(decoded));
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
    QFuture<void> future = m_awaited->future();
    // an unshown view draws no frames, so there is nothing to wait for
    if (what == Awaiting::Frame && !m_canvas->isVisible())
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
        m_canvas->finishFade();
    }
    resolveAwaited();
}

void PanoramaView::setLoading(bool loading)
{
    loading ? m_loading->start() : m_loading->stop();
}

void PanoramaView::showLoadError()
{
    setLoading(false);
    m_navigation->clearCaption();
    // the GL surface is a window of its own, so the message can only cover it by taking its place
    m_canvasArea->hide();
    m_message->setObjectName(QStringLiteral("panoramaLoadError"));
    m_message->setText(m_labels.text(QStringLiteral("loadError")));
    m_message->setStyleSheet({}); // re-polish for the new object name
    m_message->show();
    m_message->raise();
    layoutOverlays();
    emit loadFailed(m_labels.text(QStringLiteral("loadError")));
}

void PanoramaView::showUnavailable()
{
    m_fade.stop();
    m_zoomAnimation.stop();
    m_inertia.stop();
    m_hold.stop();
    if (m_canvasArea) {
        m_canvasArea->hide();
        m_canvasArea->deleteLater(); // takes the GL surface with it
        m_canvasArea = nullptr;
        m_canvas = nullptr;
    }
    delete m_navigation;
    m_navigation = nullptr;
    delete m_loading;
    m_loading = nullptr;
    m_markers.clear();
    m_message->setObjectName(QStringLiteral("panoramaUnavailable"));
    m_message->setText(kRenderingUnavailableMessage);
    m_message->setStyleSheet({});
    m_message->show();
    layoutOverlays();
    resolveAwaited();
}

void PanoramaView::setMarkers(const QList<PanoramaMarker> &markers)
{
    clearMarkers();
    if (!isRenderingAvailable())
        return;
    for (const PanoramaMarker &marker : markers)
        m_markers.push_back(std::make_unique<MarkerSprite>(marker));
    updateProjection();
}

void PanoramaView::clearMarkers()
{
    m_markers.clear();
    if (m_canvas)
        m_canvas->update();
}

QList<const MarkerSprite *> PanoramaView::markers() const
{
    QList<const MarkerSprite *> markers;
    for (const auto &marker : m_markers)
        markers.append(marker.get());
    return markers;
}

QImage PanoramaView::grabFrame() const
{
    return m_canvas ? m_canvas->grabFrame() : QImage();
}

QRect PanoramaView::panoramaArea() const
{
    // the navigation bar sits under the panorama rather than over it: nothing
    // but the GL surface itself can draw over that surface
    const int bar = m_settings.navigation.isEmpty() ? 0 : NavigationBar::kHeight;
    return QRect(0, 0, width(), std::max(1, height() - bar));
}

ViewProjection PanoramaView::projection() const
{
    return ViewProjection(m_camera, verticalFieldOfView(m_zoom), QSizeF(panoramaArea().size()));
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
    if (m_navigation)
        m_navigation->setZoomLevel(m_zoom);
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
    easeZoomTo(m_zoomTarget + direction * kWheelZoomStep);
}

void PanoramaView::turnStep(int horizontal, int vertical)
{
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

void PanoramaView::updateProjection()
{
    if (!m_canvas)
        return;
    const ViewProjection view = projection();
    const QRectF area(panoramaArea());
    for (const auto &marker : m_markers) {
        const auto point = view.toScreen({degreesToRadians(marker->marker().yawDegrees),
                                          degreesToRadians(marker->marker().pitchDegrees)});
        if (m_canvas->hasPanorama() && point && area.contains(*point))
            marker->placeAt(*point);
        else
            marker->hide();
    }
    m_canvas->setProjection(view);
}

void PanoramaView::paintOverlay(QPainter &painter) const
{
    for (const auto &marker : m_markers)
        marker->paint(painter);
    if (m_loading && m_loading->isRunning())
        m_loading->paint(painter, panoramaArea());
}

void PanoramaView::layoutOverlays()
{
    if (m_canvasArea)
        m_canvasArea->setGeometry(panoramaArea());
    if (m_navigation)
        m_navigation->setGeometry(0, height() - NavigationBar::kHeight, width(), NavigationBar::kHeight);
    m_message->setGeometry(rect());
}

void PanoramaView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutOverlays();
    updateProjection();
}

const MarkerSprite *PanoramaView::markerAt(QPoint point) const
{
    // the last marker is drawn on top, so it wins where markers overlap
    for (auto it = m_markers.rbegin(); it != m_markers.rend(); ++it) {
        if ((*it)->isVisible() && (*it)->contentGeometry().contains(point))
            return it->get();
    }
    return nullptr;
}

void PanoramaView::mousePressEvent(QMouseEvent *event)
{
    m_inertia.stop();
    m_pressed = true;
    m_dragging = false;
    m_holdSelected = false;
    m_pressPos = m_lastPos = event->position();
    m_velocity = {};
    m_lastMove.start();
    if (event->pointingDevice() && event->pointingDevice()->type() == QInputDevice::DeviceType::TouchScreen)
        m_hold.start();
}

void PanoramaView::mouseMoveEvent(QMouseEvent *event)
{
    const QPointF position = event->position();
    if (!m_pressed) {
        const MarkerSprite *marker = markerAt(position.toPoint());
        const bool overBubble = marker && marker->bubbleGeometry().contains(position.toPoint());
        if (m_canvas)
            m_canvas->setCursor(overBubble ? Qt::PointingHandCursor : Qt::ArrowCursor);
        return;
    }
    if (!m_dragging && isClick(m_pressPos, position, devicePixelRatioF()))
        return;
    if (!m_dragging) {
        m_dragging = true;
        m_hold.stop();
        m_lastPos = m_pressPos;
    }
    const QPointF delta = position - m_lastPos;
    // moves that arrive in a burst must not read as an absurd speed
    const qint64 elapsed = std::max<qint64>(kInertiaTickMs / 2, m_lastMove.restart());
    m_velocity = delta * (double(kInertiaTickMs) / double(elapsed));
    m_lastPos = position;
    if (m_canvas)
        m_canvas->setInMotion();
    setCamera(dragView(m_camera, delta, projection(), QSizeF(panoramaArea().size())), true);
}

void PanoramaView::mouseReleaseEvent(QMouseEvent *event)
{
    if (!m_pressed)
        return;
    m_pressed = false;
    m_hold.stop();
    if (m_dragging) {
        m_dragging = false;
        if (m_lastMove.elapsed() < kInertiaRestMs)
            m_inertia.start();
        return;
    }
    if (m_holdSelected || !isClick(m_pressPos, event->position(), devicePixelRatioF()))
        return;
    if (const MarkerSprite *marker = markerAt(m_pressPos.toPoint()))
        emit markerSelected(marker->marker());
}

void PanoramaView::mouseDoubleClickEvent(QMouseEvent *event)
{
    m_pressed = false;
    if (const MarkerSprite *marker = markerAt(event->position().toPoint()))
        emit markerSelected(marker->marker());
}

void PanoramaView::wheelEvent(QWheelEvent *event)
{
    if (!isRenderingAvailable())
        return;
    const double steps = event->angleDelta().y() / 120.0;
    if (steps != 0.0)
        easeZoomTo(m_zoomTarget + steps * kWheelZoomStep);
    event->accept();
}

void PanoramaView::keyPressEvent(QKeyEvent *event)
{
    if (!m_fullScreen || !isRenderingAvailable()) {
        QWidget::keyPressEvent(event);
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
    default: QWidget::keyPressEvent(event); return;
    }
    event->accept();
}

void PanoramaView::setFullScreenView(bool on)
{
    if (on == m_fullScreen || !isRenderingAvailable())
        return;
    m_fullScreen = on;
    // covering the screen by hand as well helps where no window manager
    // handles the full-screen state
    const QScreen *screen = window()->screen() ? window()->screen() : QGuiApplication::primaryScreen();
    if (!parentWidget()) {
        if (on) {
            m_normalGeometry = geometry();
            setGeometry(screen->geometry());
            showFullScreen();
        } else {
            showNormal();
            setGeometry(m_normalGeometry);
        }
        return;
    }
    // Only this view goes to full screen: it becomes a window of its own and
    // comes back into its parent's layout afterwards.
    if (on) {
        m_normalGeometry = geometry();
        setWindowFlags(windowFlags() | Qt::Window);
        setGeometry(screen->geometry());
        showFullScreen();
        setFocus();
    } else {
        setWindowFlags(windowFlags() & ~Qt::Window);
        setGeometry(m_normalGeometry);
        show();
    }
}

} // namespace kavira

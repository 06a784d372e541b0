#pragma once

#include "viewer/renderer/CameraController.h"
#include "viewer/renderer/ControlLabels.h"
#include "viewer/renderer/DragGesture.h"
#include "viewer/renderer/MarkerModel.h"
#include "viewer/renderer/PanoramaLoader.h"
#include "viewer/renderer/PanoramaMarker.h"
#include "viewer/renderer/PanoramaSettings.h"
#include "viewer/renderer/RenderBridge.h"
#include "viewer/renderer/ViewProjection.h"

#include <QCoro/QCoroTask>
#include <QFuture>
#include <QQuickItem>
#include <QTimer>
#include <QVariantAnimation>

namespace kavira {

// What a switch waits on: its panorama displayed, or the wait no longer
// mattering. It lives in the waiting switch, not in the view, so that a view
// that goes away can still end the wait.
class SwitchWait : public QObject {
    Q_OBJECT
signals:
    void over();
};

// The 360° panorama view: an equirectangular image seen from the centre of
// the sphere, drawn with OpenGL beneath the Qt Quick scene inside this item's
// rectangle. QML declares it with its markers, navigation bar, loading ring
// and messages above it (PanoramaOverlay.qml, a child of the view). It knows
// nothing of tours.
class PanoramaView : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(kavira::MarkerModel *markers READ markerModel CONSTANT)
    Q_PROPERTY(QStringList navigationItems READ navigationItems NOTIFY started)
    Q_PROPERTY(QVariantMap labels READ labelMap NOTIFY started)
    Q_PROPERTY(bool navigationShown READ isNavigationShown NOTIFY navigationShownChanged)
    Q_PROPERTY(bool loading READ isLoading NOTIFY loadingChanged)
    Q_PROPERTY(QString loadingText READ loadingText NOTIFY started)
    Q_PROPERTY(QString caption READ caption NOTIFY captionChanged)
    Q_PROPERTY(bool captionIsLoading READ captionIsLoading NOTIFY captionChanged)
    Q_PROPERTY(QString message READ message NOTIFY messageChanged)
    Q_PROPERTY(bool renderingAvailable READ isRenderingAvailable NOTIFY messageChanged)
    Q_PROPERTY(double zoomLevel READ zoomLevel WRITE setZoomLevel NOTIFY zoomLevelChanged)
    // set by whoever holds the window's full screen; the view only asks for it
    Q_PROPERTY(bool fullScreen READ isFullScreenView WRITE setFullScreenView NOTIFY fullScreenChanged)
public:
    // How a switch ended: its panorama is displayed, or a later switch took
    // its place before that (which is not a failure).
    enum class SwitchResult { Displayed, Superseded };

    static constexpr int kTransitionMs = 1500;
    static constexpr int kPreloadCapacity = PanoramaLoader::kPreloadCapacity;

    explicit PanoramaView(QQuickItem *parent = nullptr);
    ~PanoramaView() override;

    // Gives the view what it shows, once; later calls change nothing. The
    // first panorama starts loading on the next turn of the event loop, so
    // whoever starts the view can connect to ready and loadFailed first.
    void start(const PanoramaSettings &settings);

    // Loads the panorama and fades it in over the current one while the
    // camera turns the short way to the target (radians); the zoom stays.
    // The first panorama shows at once. A large image shows first as its
    // thumbnail at `thumbnail` (when it has one of its shape) or an
    // eighth-size decode, the full image taking its place, at the same spot,
    // once decoded. Abandons any switch in progress; throws kavira::Error
    // when the file cannot be loaded.
    QCoro::Task<SwitchResult> switchPanorama(QString locator, QString caption, double yaw, double pitch,
                                             QString thumbnail = {});

    // Reads and decodes a panorama on a worker thread ahead of a switch to
    // it, so that the switch starts its fade without waiting for a decode. A
    // large image is held as the first picture that a switch shows first
    // anyway; the full decode follows the switch as always. The view holds at
    // most kPreloadCapacity of them, letting the oldest go first, and hands
    // each to the one switch that shows it: a later switch to the same file
    // loads it again. The future ends when the load has (also for one
    // already held); a load that fails is left for the switch to report.
    QFuture<void> preload(const QString &locator, const QString &thumbnail = {});
    // The locators of the loads held, oldest first.
    QStringList preloadedLocators() const { return m_loader.preloadedLocators(); }

    void setMarkers(const QList<PanoramaMarker> &markers);
    void clearMarkers();
    MarkerModel *markerModel() { return &m_markers; }

    bool isRenderingAvailable() const { return !m_unavailable; }
    // What the window shows in this view's rectangle, overlays included,
    // drawn at full resolution; null without rendering.
    QImage grabFrame();
    ViewDirection camera() const { return m_camera.camera(); }
    // Turns the view at once (radians), as a drag would.
    void lookAt(ViewDirection direction);
    double zoomLevel() const { return m_camera.zoomLevel(); }
    void setZoomLevel(double level);
    ViewProjection projection() const { return m_camera.projection(); }

    bool isFullScreenView() const { return m_fullScreen; }
    // What the holder of the window's full screen says: the window is full
    // screen with this view, and everything else in it hides while it lasts.
    // Only then does the keyboard turn and zoom the view.
    void setFullScreenView(bool on);
    // Asks for full screen, or for its end: fullScreenRequested.
    Q_INVOKABLE void requestFullScreen(bool on);

    QStringList navigationItems() const { return m_settings.navigation; }
    bool isNavigationShown() const { return m_navigationShown; }
    bool isLoading() const { return m_loading; }
    QString loadingText() const { return m_settings.loadingText; }
    QString caption() const { return m_caption; }
    bool captionIsLoading() const { return m_captionIsLoading; }
    QString message() const { return m_message; }

    // the texts of the overlay's controls, by key
    QString label(const QString &key) const { return m_labels.text(key); }
    QVariantMap labelMap() const { return m_labels.textMap(); }
    Q_INVOKABLE void zoomStep(int direction);
    Q_INVOKABLE void turnStep(int horizontal, int vertical);

signals:
    // yaw in [0, 2π) and pitch, radians; never for the opening view
    void cameraChanged(double yaw, double pitch);
    void loadFailed(const QString &message);
    void ready();
    void markerSelected(const kavira::PanoramaMarker &marker);
    // each frame put on screen, for measuring and screenshots
    void frameDrawn();
    // the full image of a large panorama has taken the place of its first
    // picture on screen, for measuring
    void sharpened();

    void navigationShownChanged();
    void loadingChanged();
    void captionChanged();
    void messageChanged();
    void zoomLevelChanged();
    void fullScreenChanged();
    void fullScreenRequested(bool on);
    void started();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void hoverMoveEvent(QHoverEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;
    void itemChange(ItemChange change, const ItemChangeData &value) override;
    void releaseResources() override;

private:
    enum class Awaiting { Nothing, Frame, FadeEnd };

    QCoro::Task<> open(QString locator, QString caption, QString thumbnail, ViewDirection view);
    QCoro::Task<SwitchResult> load(QString locator, QString caption, QString thumbnail, ViewDirection target,
                                   bool opening);
    // Waits for the next frame on screen or the end of the fade, or until
    // the wait stops mattering (a later switch, the view going away).
    QCoro::Task<> waitFor(Awaiting what);
    void endWait();
    void abandonTransition();
    void showLoadError();
    void showUnavailable();
    void setLoading(bool loading);
    void setCaption(const QString &caption, bool loading);
    void setNavigationShown(bool shown);
    void frameSwapped(quint64 serial);
    void cameraMoved(bool notify);
    void updateProjection();
    void selectMarkerAt(QPointF point);
    double pixelRatio() const;

    PanoramaSettings m_settings;
    ControlLabels m_labels;
    MarkerModel m_markers;
    bool m_started = false;
    bool m_unavailable = false;
    bool m_navigationShown = false;
    // a panorama has been on screen: from the frame that first showed one
    bool m_pictureShown = false;
    // the latest load failed
    bool m_loadFailed = false;
    bool m_loading = false;
    QString m_caption;
    bool m_captionIsLoading = false;
    QString m_message;

    RenderBridge m_bridge;
    CameraController m_camera;
    PanoramaLoader m_loader;

    // the wait of the switch in progress, which lives in that switch
    SwitchWait *m_wait = nullptr;
    Awaiting m_awaiting = Awaiting::Nothing;
    quint64 m_awaitedSerial = 0;
    QVariantAnimation m_fade;
    ViewDirection m_fadeFrom;
    ViewDirection m_fadeTo;
    bool m_readySent = false;

    DragGesture m_gesture;
    // a touch held on a marker selected it: its release selects nothing more
    bool m_holdSelected = false;
    QTimer m_hold;

    bool m_fullScreen = false;
};

} // namespace kavira

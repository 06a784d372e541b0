#pragma once

#include "viewer/renderer/ControlLabels.h"
#include "viewer/renderer/PanoramaDecoder.h"
#include "viewer/renderer/PanoramaMarker.h"
#include "viewer/renderer/PanoramaSettings.h"
#include "viewer/renderer/ViewProjection.h"

#include <QCoro/QCoroTask>
#include <QElapsedTimer>
#include <QFuture>
#include <QPromise>
#include <QTimer>
#include <QVariantAnimation>
#include <QWidget>

#include <memory>
#include <vector>

class QLabel;
class QPainter;

namespace kavira {

class LoadingIndicator;
class MarkerSprite;
class NavigationBar;
class PanoramaCanvas;

// The 360° panorama view: an equirectangular image seen from the centre of
// the sphere, with markers, a navigation bar, loading and error states and
// cross-fading switches. It knows nothing of tours.
class PanoramaView : public QWidget {
    Q_OBJECT
public:
    // How a switch ended: its panorama is displayed, or a later switch took
    // its place before that (which is not a failure).
    enum class SwitchResult { Displayed, Superseded };

    static constexpr int kTransitionMs = 1500;
    static const QString kRenderingUnavailableMessage;

    explicit PanoramaView(const PanoramaSettings &settings, QWidget *parent = nullptr);
    ~PanoramaView() override;

    // Loads the panorama and fades it in over the current one while the
    // camera turns the short way to the target (radians); the zoom stays.
    // The first panorama shows at once. Abandons any switch in progress;
    // throws kavira::Error when the file cannot be loaded.
    QCoro::Task<SwitchResult> switchPanorama(QString locator, QString caption, double yaw, double pitch);

    void setMarkers(const QList<PanoramaMarker> &markers);
    void clearMarkers();

    bool isRenderingAvailable() const { return m_canvas != nullptr; }
    // What the GL surface shows now, markers included; null without rendering.
    QImage grabFrame() const;
    // The markers as they stand on screen now.
    QList<const MarkerSprite *> markers() const;
    // the largest image side the device takes; larger panoramas are scaled down
    int maxTextureSize() const { return m_maxTextureSize; }
    ViewDirection camera() const { return m_camera; }
    // Turns the view at once (radians), as a drag would.
    void lookAt(ViewDirection direction);
    double zoomLevel() const { return m_zoom; }
    void setZoomLevel(double level);
    ViewProjection projection() const;

    bool isFullScreenView() const { return m_fullScreen; }
    void setFullScreenView(bool on);

signals:
    // yaw in [0, 2π) and pitch, radians; never for the opening view
    void cameraChanged(double yaw, double pitch);
    void loadFailed(const QString &message);
    void ready();
    void markerSelected(const kavira::PanoramaMarker &marker);
    // each frame put on screen, for measuring and screenshots
    void frameDrawn();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    enum class Awaiting { Nothing, Frame, FadeEnd };

    QCoro::Task<> open(QString locator, QString caption, ViewDirection view);
    QCoro::Task<SwitchResult> load(QString locator, QString caption, ViewDirection target, bool opening);
    QCoro::Task<> refine(quint64 generation, QFuture<DecodedPanorama> full);
    QFuture<void> await(Awaiting what);
    void resolveAwaited();
    void abandonTransition();
    void showLoadError();
    void showUnavailable();

    void setCamera(ViewDirection direction, bool notify);
    void updateProjection();
    void layoutOverlays();
    QRect panoramaArea() const;
    void paintOverlay(QPainter &painter) const;
    void setLoading(bool loading);
    const MarkerSprite *markerAt(QPoint point) const;
    void easeZoomTo(double level);
    void zoomStep(int direction);
    void turnStep(int horizontal, int vertical);

    PanoramaSettings m_settings;
    ControlLabels m_labels;
    int m_maxTextureSize = 0;
    PanoramaCanvas *m_canvas = nullptr; // owned by m_canvasArea
    QWidget *m_canvasArea = nullptr;
    NavigationBar *m_navigation = nullptr;
    LoadingIndicator *m_loading = nullptr;
    QLabel *m_message = nullptr;
    std::vector<std::unique_ptr<MarkerSprite>> m_markers;

    ViewDirection m_camera;
    double m_zoom = kInitialZoomLevel;
    double m_zoomTarget = kInitialZoomLevel;
    QVariantAnimation m_zoomAnimation;

    quint64 m_generation = 0;
    Awaiting m_awaiting = Awaiting::Nothing;
    std::unique_ptr<QPromise<void>> m_awaited;
    QVariantAnimation m_fade;
    ViewDirection m_fadeFrom;
    ViewDirection m_fadeTo;
    bool m_readySent = false;

    bool m_pressed = false;
    bool m_dragging = false;
    bool m_holdSelected = false;
    QPointF m_pressPos;
    QPointF m_lastPos;
    QElapsedTimer m_lastMove;
    QPointF m_velocity; // pixels per inertia tick
    QTimer m_inertia;
    QTimer m_hold;

    bool m_fullScreen = false;
    QRect m_normalGeometry;
};

} // namespace kavira

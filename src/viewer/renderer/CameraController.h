#pragma once

#include "viewer/renderer/ViewProjection.h"

#include <QElapsedTimer>
#include <QObject>
#include <QPointF>
#include <QSizeF>
#include <QTimer>
#include <QVariantAnimation>

namespace kavira {

// Where the panorama view looks and how wide: the camera, the zoom level
// with its easing, and the turns of a drag with the glide that follows a
// fling. The view feeds it input and draws what it says.
class CameraController : public QObject {
    Q_OBJECT
public:
    explicit CameraController(QObject *parent = nullptr);

    ViewDirection camera() const { return m_camera; }
    double zoomLevel() const { return m_zoom; }
    void setViewport(QSizeF size) { m_viewport = size; }
    ViewProjection projection() const;

    // Sets the camera (radians, wrapped and clamped); `notify` says whether
    // the change is reported to whoever follows the camera.
    void setCamera(ViewDirection direction, bool notify);
    // Turns at once, as a drag would, and stops any glide.
    void lookAt(ViewDirection direction);
    // Turns by a fraction of the field of view in each direction (−1, 0, 1).
    void turnBy(int horizontal, int vertical, double fraction);
    void setZoomLevel(double level);
    // Eases the zoom by `steps` times the wheel's step from where it is heading.
    void zoomBy(double steps);

    // A drag: pressed, moved by a delta since the last move, released.
    void press();
    void dragBy(QPointF delta);
    void release();
    // Stops every motion, as when 3-D rendering is lost.
    void stop();

signals:
    void cameraChanged(bool notify);
    void zoomLevelChanged();
    // the camera moves on its own or by hand: frames may be drawn coarser
    void moving();

private:
    void easeZoomTo(double level);

    ViewDirection m_camera;
    QSizeF m_viewport{1, 1};
    double m_zoom = kInitialZoomLevel;
    double m_zoomTarget = kInitialZoomLevel;
    QVariantAnimation m_zoomAnimation;
    QElapsedTimer m_lastMove;
    QPointF m_velocity; // pixels per inertia tick
    QTimer m_inertia;
};

} // namespace kavira

#pragma once

#include "viewer/renderer/PanoramaFrame.h"
#include "viewer/renderer/ViewProjection.h"

#include <QCoro/QCoroTask>
#include <QFuture>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <memory>

class QQuickItem;
class QQuickWindow;

namespace kavira {

class RendererHost;
struct RenderFeedback;

// The panorama view's side of the render thread: the frame state it hands
// over while the scene synchronises, the renderer it makes there, and what
// comes back after each frame. It draws in the rectangle of `item`.
class RenderBridge : public QObject {
    Q_OBJECT
public:
    explicit RenderBridge(QQuickItem *item);
    ~RenderBridge() override;

    void connectToWindow(QQuickWindow *window);
    // whether frames are drawn at all: an unshown item draws none
    bool isDrawing() const;
    // The scene graph lets go of its resources: the renderer goes with them.
    void releaseResources();

    // the two panoramas on screen
    void show(quint64 id, DecodedPanorama panorama);
    void beginFade(quint64 id, DecodedPanorama panorama);
    void setFade(double progress);
    void finishFade();
    // Takes up the sharper decode of the panorama `id` once it is ready, if
    // that panorama is still on screen then.
    QCoro::Task<> sharpen(quint64 id, QFuture<DecodedPanorama> sharper);
    // Nothing more is drawn.
    void clear();

    void setCamera(const ViewProjection &view);
    // Frames are drawn coarser while the view moves, and sharp once it rests.
    void setInMotion();

    // Counts the changes of the frame state, so that a wait can tell when a
    // frame showing a change is on screen.
    quint64 serial() const { return m_serial; }
    void requestFrame();
    // What the window shows in the item's rectangle, drawn at full resolution.
    QImage grab();

signals:
    // a frame is on screen; `serial` is that of the state it showed
    void frameSwapped(quint64 serial);
    // the shaders could not be built: 3-D rendering cannot work here
    void failed();
    // a frame on screen showed a panorama's full image in place of its first
    // picture for the first time
    void sharpened();

private:
    void synchronise();
    void swapped();

    QQuickItem *m_item;
    PanoramaFrame m_frame;
    quint64 m_serial = 0;
    quint64 m_sharpenedId = 0;
    bool m_grabbing = false;
    QTimer m_rest;
    RendererHost *m_renderer = nullptr; // lives on the render thread
    std::shared_ptr<RenderFeedback> m_feedback;
    QMetaObject::Connection m_frameSwapped;
    QPointer<QQuickWindow> m_window;
};

} // namespace kavira

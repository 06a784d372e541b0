#pragma once

#include "viewer/renderer/PanoramaDecoder.h"
#include "viewer/renderer/ViewProjection.h"

#include <QOpenGLBuffer>
#include <QOpenGLFramebufferObject>
#include <QOpenGLFunctions>
#include <QOpenGLShaderProgram>
#include <QOpenGLWindow>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>

namespace kavira {

// The GL surface of the panorama view: draws the current panorama and, during
// a cross-fade, the incoming one over it, then the view's overlay (markers,
// loading indicator) with QPainter. It is a window of its own inside the view
// rather than a QOpenGLWidget: a QOpenGLWidget is composed into its top-level
// window every frame, which on a software renderer costs two more passes over
// the whole window. It keeps the decoded images of what it shows so that it
// can upload them again should its context be recreated.
class PanoramaCanvas : public QOpenGLWindow, protected QOpenGLFunctions {
    Q_OBJECT
public:
    // Input arriving at this window goes to `inputTarget`; `overlay` paints
    // over the panorama in this window's logical coordinates.
    PanoramaCanvas(QWidget *inputTarget, std::function<void(QPainter &)> overlay);
    ~PanoramaCanvas() override;

    void setProjection(const ViewProjection &projection);
    // Shows a panorama at once, dropping whatever was shown or fading in.
    // The id names it for refine().
    void showPanorama(quint64 id, DecodedPanorama panorama);
    // Starts fading in a panorama over the current one; setFade moves it.
    void beginFade(quint64 id, DecodedPanorama panorama);
    // Replaces the image of the panorama with this id, if it is still shown,
    // by a sharper decode of the same file. It goes up a band of rows per
    // frame into a texture of its own and takes over when complete, so the
    // view never stalls on one large upload.
    void refine(quint64 id, DecodedPanorama panorama);
    void setFade(double amount);
    // The view is turning, zooming or fading: frames are drawn at reduced
    // resolution and scaled up until it has rested for a moment, then once
    // more at full resolution, so a still view is as sharp as ever.
    void setInMotion();
    // The incoming panorama becomes the current one.
    void finishFade();

    bool hasPanorama() const { return !m_layers[m_current].panorama.image.isNull(); }
    // Draws the present state at full resolution and reads it back, without
    // waiting for the next frame.
    QImage grabFrame();

signals:
    // The shader could not be built: 3-D rendering cannot start here.
    void renderingFailed();

protected:
    void initializeGL() override;
    void paintGL() override;
    bool event(QEvent *event) override;

private:
    struct Layer {
        quint64 id = 0;
        DecodedPanorama panorama;
        GLuint texture = 0;
        bool uploaded = false;
        DecodedPanorama sharper;
        GLuint sharperTexture = 0;
        int sharperRows = 0;
    };

    void configureTexture(GLuint texture, const PanoramaPlacement &placement);
    void upload(Layer &layer);
    // Uploads the next band of the sharper image; false once it has taken over.
    bool continueSharpening(Layer &layer);
    void releaseGl();
    void bindLayer(QOpenGLShaderProgram &program, Layer &layer, int unit, const char *samplerName,
                   const char *placementName);
    void drawPanorama(QOpenGLShaderProgram &program, QSize pixels);
    // Draws into a smaller offscreen buffer and scales it up to the window.
    void drawPanoramaReduced(QSize pixels);
    void drawQuad(QOpenGLShaderProgram &program);

    void dropLayer(Layer &layer);

    std::array<Layer, 2> m_layers;
    int m_current = 0;
    double m_fade = 0.0;
    QVector3D m_forward{0, 0, 1};
    QVector3D m_right{1, 0, 0};
    QVector3D m_up{0, 1, 0};
    QPointer<QWidget> m_inputTarget;
    std::function<void(QPainter &)> m_overlay;
    std::unique_ptr<QOpenGLShaderProgram> m_program;
    // the same ray casting with the cheaper ray of motion frames
    std::unique_ptr<QOpenGLShaderProgram> m_motionProgram;
    std::unique_ptr<QOpenGLShaderProgram> m_upscale;
    QOpenGLBuffer m_quad{QOpenGLBuffer::VertexBuffer};
    std::unique_ptr<QOpenGLFramebufferObject> m_reduced;
    bool m_inMotion = false;
    bool m_grabbing = false;
    QTimer m_rest;
};

} // namespace kavira

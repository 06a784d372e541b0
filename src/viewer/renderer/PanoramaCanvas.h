#pragma once

#include "viewer/renderer/PanoramaDecoder.h"
#include "viewer/renderer/ViewProjection.h"

#include <QOpenGLBuffer>
#include <QOpenGLFunctions>
#include <QOpenGLShaderProgram>
#include <QOpenGLWidget>

#include <array>
#include <memory>

namespace kavira {

// The GL surface of the panorama view: draws the current panorama and, during
// a cross-fade, the incoming one over it. It keeps the decoded images of what
// it shows so that it can upload them again when its context is recreated
// (entering or leaving full screen moves it to another window).
class PanoramaCanvas : public QOpenGLWidget, protected QOpenGLFunctions {
    Q_OBJECT
public:
    explicit PanoramaCanvas(QWidget *parent = nullptr);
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
    // The incoming panorama becomes the current one.
    void finishFade();

    bool hasPanorama() const { return !m_layers[m_current].panorama.image.isNull(); }

signals:
    // The shader could not be built: 3-D rendering cannot start here.
    void renderingFailed();

protected:
    void initializeGL() override;
    void paintGL() override;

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
    void bindLayer(Layer &layer, int unit, const char *samplerName, const char *placementName);

    void dropLayer(Layer &layer);

    std::array<Layer, 2> m_layers;
    int m_current = 0;
    double m_fade = 0.0;
    QVector3D m_forward{0, 0, 1};
    QVector3D m_right{1, 0, 0};
    QVector3D m_up{0, 1, 0};
    std::unique_ptr<QOpenGLShaderProgram> m_program;
    QOpenGLBuffer m_quad{QOpenGLBuffer::VertexBuffer};
};

} // namespace kavira

#pragma once

#include "viewer/renderer/MotionResolution.h"
#include "viewer/renderer/PanoramaFrame.h"

#include <QOpenGLBuffer>
#include <QOpenGLFunctions>
#include <QOpenGLShaderProgram>
#include <QRect>

#include <array>
#include <memory>
#include <utility>
#include <vector>

namespace kavira {

// Draws the panorama with OpenGL beneath the Qt Quick scene: a fragment
// shader casts one ray per pixel into the equirectangular texture and
// cross-fades between two textures. It lives on the scene graph's render
// thread and only ever sees the frames the view hands it while the view's
// thread waits, so it shares no state with the view.
class PanoramaRenderer : protected QOpenGLFunctions {
public:
    // One a size for a panorama's first picture and its full image.
    static constexpr std::size_t kSpareTextures = 2;

    PanoramaRenderer();
    ~PanoramaRenderer();
    PanoramaRenderer(const PanoramaRenderer &) = delete;
    PanoramaRenderer &operator=(const PanoramaRenderer &) = delete;

    // Builds the shaders in the current context; false when they cannot be
    // built, and 3-D rendering cannot work here.
    bool initialise();

    // Takes the state of the next frame. `viewport` is the view's rectangle
    // in the render target's pixels, origin bottom left; `serial` changes
    // whenever anything the panorama shows changes. A layer whose sharper
    // image has gone up completely is written back into `frame`, so the view
    // lets go of the softer one.
    void take(PanoramaFrame &frame, QRect viewport, quint64 serial);

    // Draws into the framebuffer bound now, inside the viewport, and leaves
    // the GL state as it found it. True when the next frame has more to do
    // (a sharper image still going up).
    bool render();
    // The render thread's time for the frame drawn last, from its drawing to
    // its swap: a motion frame's time sets how finely the next ones are drawn.
    void frameSwapped(double milliseconds);
    // The id of the layer whose sharper image took over last; 0 before any.
    quint64 lastSharpened() const { return m_lastSharpened; }

private:
    // A texture to draw into and read back from.
    struct Offscreen {
        GLuint framebuffer = 0;
        GLuint texture = 0;
        QSize size;
    };

    struct GpuLayer {
        quint64 id = 0;
        DecodedPanorama panorama;
        GLuint texture = 0;
        bool uploaded = false;
        DecodedPanorama sharper;
        GLuint sharperTexture = 0;
        int sharperRows = 0;
        bool sharpened = false;
    };

    // A texture made for one image and let go keeps its storage for the next
    // image of its size: a software renderer takes longer to allocate a
    // texture than to fill it (about 150 ms against 2 ms for 4096 × 2048),
    // and the panoramas of a tour come in one or two sizes.
    struct SpareTexture {
        GLuint texture = 0;
        QSize size;
    };
    // A texture for an image of that size, and whether its storage is still
    // to be allocated (false for a spare, which is only filled).
    std::pair<GLuint, bool> takeTexture(QSize size);
    void keepTexture(GLuint texture, QSize size);

    void configureTexture(GLuint texture, const PanoramaPlacement &placement);
    void upload(GpuLayer &layer);
    // Uploads the next band of the sharper image; false once it has taken over.
    bool continueSharpening(GpuLayer &layer);
    void release(GpuLayer &layer);
    void bindLayer(QOpenGLShaderProgram &program, GpuLayer &layer, int unit, const char *samplerName,
                   const char *placementName);
    // `pixels`: where it lands in the bound framebuffer
    void drawPanorama(QOpenGLShaderProgram &program, QRect pixels);
    // Draws into a smaller offscreen buffer and scales it up to the viewport.
    void drawReduced(GLuint target);
    // Draws into the frame kept for frames in which only the scene above changes.
    void drawKept(GLuint target);
    void prepare(Offscreen &offscreen, QSize size);
    void release(Offscreen &offscreen);
    // Stretches an offscreen frame over the viewport of `target`.
    void present(const Offscreen &offscreen, GLuint target);
    void drawQuad(QOpenGLShaderProgram &program);

    std::array<GpuLayer, 2> m_layers;
    // at most kSpareTextures, the oldest let go first
    std::vector<SpareTexture> m_spares;
    double m_fade = 0.0;
    QVector3D m_forward;
    QVector3D m_right;
    QVector3D m_up;
    bool m_reduced = false;
    QRect m_viewport;
    MotionResolution m_motionResolution;
    // Only a renderer on the CPU sets the resolution of motion frames by
    // their time: a GPU's swap waits for the display, which is no cost.
    bool m_onCpu = false;
    bool m_drewInMotion = false;

    std::unique_ptr<QOpenGLShaderProgram> m_program;
    // the same ray casting with the cheaper ray of motion frames
    std::unique_ptr<QOpenGLShaderProgram> m_motionProgram;
    std::unique_ptr<QOpenGLShaderProgram> m_upscale;
    QOpenGLBuffer m_quad{QOpenGLBuffer::VertexBuffer};
    Offscreen m_reducedFrame;
    // The last full frame, shown again while only the scene above the
    // panorama moves (a spinning ring, an easing cone), which costs a copy
    // instead of casting every ray again.
    Offscreen m_keptFrame;
    quint64 m_serial = 0;
    quint64 m_drawnSerial = 0;
    quint64 m_keptSerial = 0;
    quint64 m_lastSharpened = 0;
};

} // namespace kavira

#include "viewer/renderer/PanoramaCanvas.h"

#include <QCoreApplication>
#include <QFile>
#include <QOpenGLPaintDevice>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <utility>

namespace kavira {

namespace {

// two triangles covering the viewport
constexpr GLfloat kQuad[] = {-1, -1, 1, -1, -1, 1, 1, 1};
// about a frame's worth of copying for a software renderer
constexpr qsizetype kSharpenBytesPerFrame = 8 * 1024 * 1024;
// A software renderer's frame time grows with the pixels the ray-casting
// shader fills; at half the width and height in motion it fills a quarter of
// them, and the eye does not see the softness while the view moves.
constexpr double kMotionScale = 0.5;
// longer than the gap between two mouse moves or inertia ticks, so a steady
// drag does not flicker between sharp and soft frames
constexpr int kRestMs = 120;

QByteArray shaderSource(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// `defines` goes before the fragment shader's source.
std::unique_ptr<QOpenGLShaderProgram> buildProgram(const QString &name, const QByteArray &defines = {})
{
    auto program = std::make_unique<QOpenGLShaderProgram>();
    const QString path = QStringLiteral(":/kavira/renderer/shaders/") + name;
    const QByteArray fragment = shaderSource(path + QStringLiteral(".frag"));
    if (fragment.isEmpty() || !program->addShaderFromSourceFile(QOpenGLShader::Vertex, path + QStringLiteral(".vert"))
        || !program->addShaderFromSourceCode(QOpenGLShader::Fragment, defines + fragment) || !program->link())
        return nullptr;
    return program;
}

} // namespace

PanoramaCanvas::PanoramaCanvas(QWidget *inputTarget, std::function<void(QPainter &)> overlay)
    : m_inputTarget(inputTarget), m_overlay(std::move(overlay))
{
    // QPainter fills curved outlines (the loading ring) through the stencil buffer
    QSurfaceFormat surfaceFormat = format();
    surfaceFormat.setStencilBufferSize(8);
    setFormat(surfaceFormat);

    m_rest.setSingleShot(true);
    m_rest.setInterval(kRestMs);
    connect(&m_rest, &QTimer::timeout, this, [this] {
        m_inMotion = false;
        update();
    });
}

bool PanoramaCanvas::event(QEvent *event)
{
    // input belongs to the panorama view around this surface
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
        if (m_inputTarget)
            return QCoreApplication::sendEvent(m_inputTarget, event);
        return false;
    default:
        return QOpenGLWindow::event(event);
    }
}

PanoramaCanvas::~PanoramaCanvas()
{
    // the context outlives this class's members, so it must not call back into them
    if (context())
        disconnect(context(), nullptr, this, nullptr);
    makeCurrent();
    releaseGl();
    doneCurrent();
}

QImage PanoramaCanvas::grabFrame()
{
    if (!isExposed())
        return {};
    makeCurrent();
    m_grabbing = true;
    paintGL();
    m_grabbing = false;
    // reads the back buffer, which now holds what was just drawn
    return grabFramebuffer();
}

void PanoramaCanvas::setProjection(const ViewProjection &projection)
{
    m_forward = projection.forward();
    m_right = projection.right();
    m_up = projection.up();
    update();
}

void PanoramaCanvas::showPanorama(quint64 id, DecodedPanorama panorama)
{
    m_fade = 0.0;
    dropLayer(m_layers[1 - m_current]);
    dropLayer(m_layers[m_current]);
    m_layers[m_current].id = id;
    m_layers[m_current].panorama = std::move(panorama);
    update();
}

void PanoramaCanvas::beginFade(quint64 id, DecodedPanorama panorama)
{
    m_fade = 0.0;
    Layer &incoming = m_layers[1 - m_current];
    dropLayer(incoming);
    incoming.id = id;
    incoming.panorama = std::move(panorama);
    update();
}

void PanoramaCanvas::refine(quint64 id, DecodedPanorama panorama)
{
    for (Layer &layer : m_layers) {
        if (layer.id == id && !layer.panorama.image.isNull()) {
            layer.sharper = std::move(panorama);
            layer.sharperRows = 0;
            update();
            return;
        }
    }
}

void PanoramaCanvas::setFade(double amount)
{
    m_fade = amount;
    update();
}

void PanoramaCanvas::setInMotion()
{
    m_inMotion = true;
    m_rest.start();
    update();
}

void PanoramaCanvas::finishFade()
{
    Layer &incoming = m_layers[1 - m_current];
    if (incoming.panorama.image.isNull())
        return;
    dropLayer(m_layers[m_current]);
    m_current = 1 - m_current;
    m_fade = 0.0;
    update();
}

void PanoramaCanvas::dropLayer(Layer &layer)
{
    if ((layer.texture != 0 || layer.sharperTexture != 0) && context()) {
        makeCurrent();
        glDeleteTextures(1, &layer.texture);
        glDeleteTextures(1, &layer.sharperTexture);
        doneCurrent();
    }
    layer = Layer();
}

void PanoramaCanvas::releaseGl()
{
    for (Layer &layer : m_layers) {
        if (context()) {
            glDeleteTextures(1, &layer.texture);
            glDeleteTextures(1, &layer.sharperTexture);
        }
        layer.texture = 0;
        layer.uploaded = false;
        layer.sharperTexture = 0;
        layer.sharperRows = 0;
    }
    m_program.reset();
    m_motionProgram.reset();
    m_upscale.reset();
    m_reduced.reset();
    if (m_quad.isCreated())
        m_quad.destroy();
}

void PanoramaCanvas::initializeGL()
{
    initializeOpenGLFunctions();
    // The context goes away when the widget moves to another window; the
    // images stay and are uploaded again into the next one.
    connect(context(), &QOpenGLContext::aboutToBeDestroyed, this, [this] {
        makeCurrent();
        releaseGl();
        doneCurrent();
    });

    m_program = buildProgram(QStringLiteral("panorama"));
    m_motionProgram = buildProgram(QStringLiteral("panorama"), QByteArrayLiteral("#define INTERPOLATED_RAY\n"));
    m_upscale = buildProgram(QStringLiteral("upscale"));
    if (!m_program || !m_motionProgram || !m_upscale) {
        m_program.reset();
        m_motionProgram.reset();
        m_upscale.reset();
        emit renderingFailed();
        return;
    }
    m_quad.create();
    m_quad.bind();
    m_quad.allocate(kQuad, sizeof kQuad);
    m_quad.release();
}

void PanoramaCanvas::configureTexture(GLuint texture, const PanoramaPlacement &placement)
{
    glBindTexture(GL_TEXTURE_2D, texture);
    // A full-circle image repeats across the seam so filtering there is seamless.
    const GLint wrap = placement.coversFullCircle() ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // No mipmaps: building them for an 8K image costs more than the decode
    // budget of the first frame allows.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
}

void PanoramaCanvas::upload(Layer &layer)
{
    const QImage &image = layer.panorama.image;
    if (layer.texture == 0)
        glGenTextures(1, &layer.texture);
    configureTexture(layer.texture, layer.panorama.placement);
    // RGB32 is BGRA in memory on little-endian machines, the texture layout
    // the driver keeps, so the upload is a straight copy.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width(), image.height(), 0, GL_BGRA, GL_UNSIGNED_BYTE,
                 image.constBits());
    layer.uploaded = true;
}

bool PanoramaCanvas::continueSharpening(Layer &layer)
{
    const QImage &image = layer.sharper.image;
    if (layer.sharperTexture == 0)
        glGenTextures(1, &layer.sharperTexture);
    configureTexture(layer.sharperTexture, layer.sharper.placement);
    if (layer.sharperRows == 0)
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width(), image.height(), 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
    const int band = int(std::max<qsizetype>(1, kSharpenBytesPerFrame / image.bytesPerLine()));
    const int rows = std::min(band, image.height() - layer.sharperRows);
    // RGB32 rows follow one another without padding, so a band is one block
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, layer.sharperRows, image.width(), rows, GL_BGRA, GL_UNSIGNED_BYTE,
                    image.constScanLine(layer.sharperRows));
    layer.sharperRows += rows;
    if (layer.sharperRows < image.height())
        return true;
    glDeleteTextures(1, &layer.texture);
    layer.texture = std::exchange(layer.sharperTexture, 0);
    layer.panorama = std::exchange(layer.sharper, {});
    layer.sharperRows = 0;
    layer.uploaded = true;
    return false;
}

void PanoramaCanvas::bindLayer(QOpenGLShaderProgram &program, Layer &layer, int unit, const char *samplerName,
                               const char *placementName)
{
    if (!layer.uploaded)
        upload(layer);
    glActiveTexture(GL_TEXTURE0 + unit);
    glBindTexture(GL_TEXTURE_2D, layer.texture);
    const PanoramaPlacement &placement = layer.panorama.placement;
    program.setUniformValue(samplerName, unit);
    program.setUniformValue(placementName, QVector4D(float(placement.left), float(placement.top),
                                                     float(placement.width), float(placement.height)));
}

void PanoramaCanvas::paintGL()
{
    Layer &current = m_layers[m_current];
    const bool reduced = m_inMotion && !m_grabbing;
    bool sharpening = false;
    // In motion the frame is too soft to show a sharper image, while its
    // upload would lengthen every frame; it goes up once the view rests.
    if (m_program && !reduced) {
        for (Layer &layer : m_layers) {
            if (layer.sharper.image.isNull())
                continue;
            // a layer not uploaded yet goes up below; its sharper image follows next frame
            sharpening = (layer.uploaded ? continueSharpening(layer) : true) || sharpening;
        }
    }
    // the next band goes up with the next frame
    if (sharpening)
        update();

    const qreal ratio = devicePixelRatio();
    const QSize pixels = size() * ratio;
    if (m_program && !current.panorama.image.isNull()) {
        // the quad covers every pixel, so no clear
        if (reduced)
            drawPanoramaReduced(pixels);
        else
            drawPanorama(*m_program, pixels);
    } else {
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
    }

    QOpenGLPaintDevice device(pixels);
    device.setDevicePixelRatio(ratio);
    QPainter painter(&device);
    m_overlay(painter);
}

void PanoramaCanvas::drawPanoramaReduced(QSize pixels)
{
    const QSize reduced(std::max(1, int(std::ceil(pixels.width() * kMotionScale))),
                        std::max(1, int(std::ceil(pixels.height() * kMotionScale))));
    if (!m_reduced || m_reduced->size() != reduced) {
        m_reduced = std::make_unique<QOpenGLFramebufferObject>(reduced);
        // scaled up smoothed rather than blocky
        glBindTexture(GL_TEXTURE_2D, m_reduced->texture());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    }
    m_reduced->bind();
    glViewport(0, 0, reduced.width(), reduced.height());
    drawPanorama(*m_motionProgram, reduced);
    m_reduced->release();
    glViewport(0, 0, pixels.width(), pixels.height());
    // A textured quad rather than glBlitFramebuffer: on the software
    // renderer a scaling blit costs as much as the reduced draw itself.
    glBindTexture(GL_TEXTURE_2D, m_reduced->texture());
    m_upscale->bind();
    m_upscale->setUniformValue("frame", 0);
    drawQuad(*m_upscale);
    m_upscale->release();
    glBindTexture(GL_TEXTURE_2D, 0);
}

void PanoramaCanvas::drawQuad(QOpenGLShaderProgram &program)
{
    m_quad.bind();
    program.enableAttributeArray("position");
    program.setAttributeBuffer("position", GL_FLOAT, 0, 2);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    program.disableAttributeArray("position");
    m_quad.release();
}

void PanoramaCanvas::drawPanorama(QOpenGLShaderProgram &program, QSize pixels)
{
    program.bind();
    bindLayer(program, m_layers[m_current], 0, "current", "currentPlacement");
    Layer &incoming = m_layers[1 - m_current];
    const bool fading = !incoming.panorama.image.isNull();
    if (fading)
        bindLayer(program, incoming, 1, "incoming", "incomingPlacement");
    else
        program.setUniformValue("incoming", 0);
    program.setUniformValue("fade", fading ? float(m_fade) : 0.0f);
    program.setUniformValue("forward", m_forward);
    program.setUniformValue("right", m_right);
    program.setUniformValue("up", m_up);
    program.setUniformValue("viewport", QVector2D(float(pixels.width()), float(pixels.height())));

    drawQuad(program);
    program.release();
    // hands QPainter the state it expects
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, 0);
}

} // namespace kavira

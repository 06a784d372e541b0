#include "viewer/renderer/PanoramaRenderer.h"

#include "ui/GraphicsSetup.h"

#include <QFile>
#include <QOpenGLContext>

#include <algorithm>
#include <cmath>
#include <utility>

namespace kavira {

namespace {

// two triangles covering the viewport
constexpr GLfloat kQuad[] = {-1, -1, 1, -1, -1, 1, 1, 1};
// A full image goes up only while the view rests, so a band may take a few
// frames' worth of copying: an 8K panorama in four bands is sharp a dozen
// frames sooner than in sixteen, and only a drag started during a band waits
// for it.
constexpr qsizetype kSharpenBytesPerFrame = 32 * 1024 * 1024;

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

// The state the scene graph had when it handed over, put back afterwards.
class SavedGlState {
public:
    explicit SavedGlState(QOpenGLFunctions &gl) : m_gl(gl)
    {
        m_desktop = !QOpenGLContext::currentContext()->isOpenGLES();
        gl.glGetIntegerv(GL_FRAMEBUFFER_BINDING, &m_framebuffer);
        gl.glGetIntegerv(GL_VIEWPORT, m_viewport);
        gl.glGetIntegerv(GL_CURRENT_PROGRAM, &m_program);
        gl.glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &m_arrayBuffer);
        gl.glGetIntegerv(GL_ACTIVE_TEXTURE, &m_activeTexture);
        for (int unit = 0; unit < 2; ++unit) {
            gl.glActiveTexture(GL_TEXTURE0 + unit);
            gl.glGetIntegerv(GL_TEXTURE_BINDING_2D, &m_textures[unit]);
        }
        gl.glGetIntegerv(GL_UNPACK_ALIGNMENT, &m_unpackAlignment);
        if (m_desktop)
            gl.glGetIntegerv(GL_UNPACK_ROW_LENGTH, &m_unpackRowLength);
        for (std::size_t i = 0; i < std::size(kCapabilities); ++i)
            m_enabled[i] = gl.glIsEnabled(kCapabilities[i]);

        for (GLenum capability : kCapabilities)
            gl.glDisable(capability);
        if (m_desktop)
            gl.glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    }

    ~SavedGlState()
    {
        for (std::size_t i = 0; i < std::size(kCapabilities); ++i)
            m_enabled[i] ? m_gl.glEnable(kCapabilities[i]) : m_gl.glDisable(kCapabilities[i]);
        m_gl.glPixelStorei(GL_UNPACK_ALIGNMENT, m_unpackAlignment);
        if (m_desktop)
            m_gl.glPixelStorei(GL_UNPACK_ROW_LENGTH, m_unpackRowLength);
        for (int unit = 0; unit < 2; ++unit) {
            m_gl.glActiveTexture(GL_TEXTURE0 + unit);
            m_gl.glBindTexture(GL_TEXTURE_2D, GLuint(m_textures[unit]));
        }
        m_gl.glActiveTexture(GLenum(m_activeTexture));
        m_gl.glBindBuffer(GL_ARRAY_BUFFER, GLuint(m_arrayBuffer));
        m_gl.glUseProgram(GLuint(m_program));
        m_gl.glViewport(m_viewport[0], m_viewport[1], m_viewport[2], m_viewport[3]);
        m_gl.glBindFramebuffer(GL_FRAMEBUFFER, GLuint(m_framebuffer));
    }

    GLuint framebuffer() const { return GLuint(m_framebuffer); }

private:
    static constexpr GLenum kCapabilities[] = {GL_BLEND, GL_DEPTH_TEST, GL_SCISSOR_TEST, GL_STENCIL_TEST,
                                               GL_CULL_FACE};
    QOpenGLFunctions &m_gl;
    bool m_desktop = true;
    GLint m_framebuffer = 0;
    GLint m_viewport[4] = {};
    GLint m_program = 0;
    GLint m_arrayBuffer = 0;
    GLint m_activeTexture = GL_TEXTURE0;
    GLint m_textures[2] = {};
    GLint m_unpackAlignment = 4;
    GLint m_unpackRowLength = 0;
    GLboolean m_enabled[std::size(kCapabilities)] = {};
};

} // namespace

PanoramaRenderer::PanoramaRenderer() = default;

PanoramaRenderer::~PanoramaRenderer()
{
    // made and destroyed with the scene graph's context current
    if (!m_program)
        return;
    for (GpuLayer &layer : m_layers)
        release(layer);
    release(m_reducedFrame);
    release(m_keptFrame);
    for (const SpareTexture &spare : m_spares)
        glDeleteTextures(1, &spare.texture);
    m_quad.destroy();
}

bool PanoramaRenderer::initialise()
{
    initializeOpenGLFunctions();
    m_program = buildProgram(QStringLiteral("panorama"));
    m_motionProgram = buildProgram(QStringLiteral("panorama"), QByteArrayLiteral("#define INTERPOLATED_RAY\n"));
    m_upscale = buildProgram(QStringLiteral("upscale"));
    if (!m_program || !m_motionProgram || !m_upscale) {
        m_program.reset();
        m_motionProgram.reset();
        m_upscale.reset();
        return false;
    }
    m_onCpu = isRasterisedOnCpu(reinterpret_cast<const char *>(glGetString(GL_RENDERER)));
    GLint arrayBuffer = 0;
    glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &arrayBuffer);
    m_quad.create();
    m_quad.bind();
    m_quad.allocate(kQuad, sizeof kQuad);
    glBindBuffer(GL_ARRAY_BUFFER, GLuint(arrayBuffer));
    return true;
}

void PanoramaRenderer::take(PanoramaFrame &frame, QRect viewport, quint64 serial)
{
    m_serial = serial;
    // A layer keeps its textures when its panorama moves between the two
    // places: at the end of a fade the incoming one becomes the current one.
    std::array<GpuLayer, 2> previous = std::move(m_layers);
    m_layers = {};
    for (int i = 0; i < 2; ++i) {
        PanoramaLayer &wanted = frame.layers[i];
        if (wanted.isEmpty())
            continue;
        GpuLayer &layer = m_layers[i];
        const auto kept = std::find_if(previous.begin(), previous.end(),
                                       [&](const GpuLayer &gpu) { return gpu.id == wanted.id; });
        if (kept != previous.end()) {
            layer = std::exchange(*kept, GpuLayer());
        } else {
            layer.id = wanted.id;
            layer.panorama = wanted.panorama;
        }
        if (layer.sharpened) {
            wanted.panorama = std::move(wanted.sharper);
            wanted.sharper = {};
            layer.sharpened = false;
        } else if (layer.sharper.image.isNull() && !wanted.sharper.image.isNull()) {
            layer.sharper = wanted.sharper;
            layer.sharperRows = 0;
        }
    }
    for (GpuLayer &dropped : previous)
        release(dropped);
    m_fade = frame.fade;
    m_forward = frame.forward;
    m_right = frame.right;
    m_up = frame.up;
    m_reduced = frame.reduced;
    m_viewport = viewport;
}

void PanoramaRenderer::release(GpuLayer &layer)
{
    if (m_program) {
        keepTexture(layer.texture, layer.panorama.image.size());
        // a band-by-band upload cut short still has its whole storage
        keepTexture(layer.sharperTexture, layer.sharper.image.size());
    }
    layer = GpuLayer();
}

std::pair<GLuint, bool> PanoramaRenderer::takeTexture(QSize size)
{
    const auto spare = std::find_if(m_spares.begin(), m_spares.end(),
                                    [size](const SpareTexture &kept) { return kept.size == size; });
    if (spare != m_spares.end()) {
        const GLuint texture = spare->texture;
        m_spares.erase(spare);
        return {texture, false};
    }
    GLuint texture = 0;
    glGenTextures(1, &texture);
    return {texture, true};
}

void PanoramaRenderer::keepTexture(GLuint texture, QSize size)
{
    if (texture == 0)
        return;
    m_spares.push_back({texture, size});
    if (m_spares.size() > kSpareTextures) {
        glDeleteTextures(1, &m_spares.front().texture);
        m_spares.erase(m_spares.begin());
    }
}

bool PanoramaRenderer::render()
{
    GpuLayer &current = m_layers[PanoramaFrame::kCurrent];
    if (!m_program || current.panorama.image.isNull() || m_viewport.isEmpty())
        return false;
    const SavedGlState saved(*this);

    bool sharpening = false;
    // In motion the frame is too soft to show a sharper image, while its
    // upload would lengthen every frame; it goes up once the view rests.
    if (!m_reduced) {
        for (GpuLayer &layer : m_layers) {
            if (layer.sharper.image.isNull() || layer.sharpened)
                continue;
            // a layer not uploaded yet goes up below; its sharper image follows next frame
            sharpening = (layer.uploaded ? continueSharpening(layer) : true) || sharpening;
        }
    }

    const bool unchanged = m_serial == m_drawnSerial;
    m_drewInMotion = m_reduced;
    if (m_reduced) {
        drawReduced(saved.framebuffer());
    } else if (unchanged && m_keptSerial == m_serial && m_keptFrame.size == m_viewport.size()) {
        present(m_keptFrame, saved.framebuffer());
    } else if (unchanged) {
        // the second frame alike: from now on only the scene above changes
        drawKept(saved.framebuffer());
    } else {
        glViewport(m_viewport.x(), m_viewport.y(), m_viewport.width(), m_viewport.height());
        drawPanorama(*m_program, m_viewport);
    }
    m_drawnSerial = m_serial;
    return sharpening;
}

void PanoramaRenderer::frameSwapped(double milliseconds)
{
    if (std::exchange(m_drewInMotion, false) && m_onCpu)
        m_motionResolution.frameTook(milliseconds);
}

void PanoramaRenderer::configureTexture(GLuint texture, const PanoramaPlacement &placement)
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

void PanoramaRenderer::upload(GpuLayer &layer)
{
    const QImage &image = layer.panorama.image;
    bool allocate = true;
    if (layer.texture == 0)
        std::tie(layer.texture, allocate) = takeTexture(image.size());
    configureTexture(layer.texture, layer.panorama.placement);
    // RGB32 is BGRA in memory on little-endian machines; with the format left
    // to the driver, it keeps that layout and the upload is a straight copy.
    if (allocate)
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, image.width(), image.height(), 0, GL_BGRA, GL_UNSIGNED_BYTE,
                     image.constBits());
    else
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, image.width(), image.height(), GL_BGRA, GL_UNSIGNED_BYTE,
                        image.constBits());
    layer.uploaded = true;
}

bool PanoramaRenderer::continueSharpening(GpuLayer &layer)
{
    const QImage &image = layer.sharper.image;
    bool allocate = false;
    if (layer.sharperTexture == 0)
        std::tie(layer.sharperTexture, allocate) = takeTexture(image.size());
    configureTexture(layer.sharperTexture, layer.sharper.placement);
    if (allocate)
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, image.width(), image.height(), 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
    const int band = int(std::max<qsizetype>(1, kSharpenBytesPerFrame / image.bytesPerLine()));
    const int rows = std::min(band, image.height() - layer.sharperRows);
    // RGB32 rows follow one another without padding, so a band is one block
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, layer.sharperRows, image.width(), rows, GL_BGRA, GL_UNSIGNED_BYTE,
                    image.constScanLine(layer.sharperRows));
    layer.sharperRows += rows;
    if (layer.sharperRows < image.height())
        return true;
    keepTexture(layer.texture, layer.panorama.image.size());
    layer.texture = std::exchange(layer.sharperTexture, 0);
    layer.panorama = std::exchange(layer.sharper, {});
    layer.sharperRows = 0;
    layer.uploaded = true;
    layer.sharpened = true;
    m_lastSharpened = layer.id;
    // the picture changed without the view knowing
    m_drawnSerial = 0;
    m_keptSerial = 0;
    return false;
}

void PanoramaRenderer::bindLayer(QOpenGLShaderProgram &program, GpuLayer &layer, int unit, const char *samplerName,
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

void PanoramaRenderer::prepare(Offscreen &offscreen, QSize size)
{
    if (offscreen.framebuffer != 0 && offscreen.size == size)
        return;
    if (offscreen.texture == 0)
        glGenTextures(1, &offscreen.texture);
    glBindTexture(GL_TEXTURE_2D, offscreen.texture);
    // scaled up smoothed rather than blocky
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.width(), size.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    if (offscreen.framebuffer == 0)
        glGenFramebuffers(1, &offscreen.framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, offscreen.framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, offscreen.texture, 0);
    offscreen.size = size;
}

void PanoramaRenderer::release(Offscreen &offscreen)
{
    if (m_program) {
        glDeleteFramebuffers(1, &offscreen.framebuffer);
        glDeleteTextures(1, &offscreen.texture);
    }
    offscreen = Offscreen();
}

void PanoramaRenderer::present(const Offscreen &offscreen, GLuint target)
{
    glBindFramebuffer(GL_FRAMEBUFFER, target);
    glViewport(m_viewport.x(), m_viewport.y(), m_viewport.width(), m_viewport.height());
    // A textured quad rather than glBlitFramebuffer: on the software
    // renderer a scaling blit costs as much as the reduced draw itself.
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, offscreen.texture);
    m_upscale->bind();
    m_upscale->setUniformValue("frame", 0);
    drawQuad(*m_upscale);
    m_upscale->release();
}

void PanoramaRenderer::drawReduced(GLuint target)
{
    // A software renderer's frame time grows with the pixels the ray-casting
    // shader fills, and the eye does not see the softness while the view moves.
    const double scale = m_motionResolution.scale();
    const QSize reduced(std::max(1, int(std::ceil(m_viewport.width() * scale))),
                        std::max(1, int(std::ceil(m_viewport.height() * scale))));
    prepare(m_reducedFrame, reduced);
    glBindFramebuffer(GL_FRAMEBUFFER, m_reducedFrame.framebuffer);
    glViewport(0, 0, reduced.width(), reduced.height());
    drawPanorama(*m_motionProgram, QRect(QPoint(0, 0), reduced));
    present(m_reducedFrame, target);
}

void PanoramaRenderer::drawKept(GLuint target)
{
    prepare(m_keptFrame, m_viewport.size());
    glBindFramebuffer(GL_FRAMEBUFFER, m_keptFrame.framebuffer);
    glViewport(0, 0, m_viewport.width(), m_viewport.height());
    drawPanorama(*m_program, QRect(QPoint(0, 0), m_viewport.size()));
    m_keptSerial = m_serial;
    present(m_keptFrame, target);
}

void PanoramaRenderer::drawQuad(QOpenGLShaderProgram &program)
{
    m_quad.bind();
    program.enableAttributeArray("position");
    program.setAttributeBuffer("position", GL_FLOAT, 0, 2);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    program.disableAttributeArray("position");
    m_quad.release();
}

void PanoramaRenderer::drawPanorama(QOpenGLShaderProgram &program, QRect pixels)
{
    program.bind();
    bindLayer(program, m_layers[PanoramaFrame::kCurrent], 0, "current", "currentPlacement");
    GpuLayer &incoming = m_layers[PanoramaFrame::kIncoming];
    const bool fading = !incoming.panorama.image.isNull();
    if (fading)
        bindLayer(program, incoming, 1, "incoming", "incomingPlacement");
    else
        program.setUniformValue("incoming", 0);
    program.setUniformValue("fade", fading ? float(m_fade) : 0.0f);
    program.setUniformValue("forward", m_forward);
    program.setUniformValue("right", m_right);
    program.setUniformValue("up", m_up);
    program.setUniformValue("viewportOrigin", QVector2D(float(pixels.x()), float(pixels.y())));
    program.setUniformValue("viewport", QVector2D(float(pixels.width()), float(pixels.height())));
    drawQuad(program);
    program.release();
}

} // namespace kavira

/*
 * Probes the GL device once per process and picks Qt Quick's backend from the result: OpenGL when
 * a context can be made and its texture limit read, software otherwise.
 */
#include "viewer/renderer/GraphicsSetup.h"

#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QQuickWindow>

namespace kavira {

namespace {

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

} // namespace

int maxTextureSize()
{
    // A function-local static runs the probe on the first call only, and every later call reuses
    // that value, a 0 included.
    static const int size = probeMaxTextureSize();
    return size;
}

void chooseGraphicsApi()
{
    QQuickWindow::setGraphicsApi(maxTextureSize() > 0 ? QSGRendererInterface::OpenGL
                                                      : QSGRendererInterface::Software);
}

bool isPanoramaRenderingAvailable()
{
    return maxTextureSize() > 0 && QQuickWindow::graphicsApi() == QSGRendererInterface::OpenGL;
}

} // namespace kavira

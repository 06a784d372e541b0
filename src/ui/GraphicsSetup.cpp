#include "ui/GraphicsSetup.h"

#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QQuickWindow>
#include <QtGlobal>

namespace kavira {

namespace {

struct GlDevice {
    int maxTextureSize = 0;
    bool onCpu = false;
};

GlDevice probeGlDevice()
{
    QOpenGLContext context;
    if (!context.create())
        return {};
    QOffscreenSurface surface;
    surface.setFormat(context.format());
    surface.create();
    if (!surface.isValid() || !context.makeCurrent(&surface))
        return {};
    GlDevice device;
    QOpenGLFunctions *gl = context.functions();
    gl->glGetIntegerv(GL_MAX_TEXTURE_SIZE, &device.maxTextureSize);
    device.onCpu = isRasterisedOnCpu(reinterpret_cast<const char *>(gl->glGetString(GL_RENDERER)));
    context.doneCurrent();
    return device;
}

const GlDevice &glDevice()
{
    static const GlDevice device = probeGlDevice();
    return device;
}

} // namespace

bool isRasterisedOnCpu(const char *renderer)
{
    const QByteArray name = QByteArray(renderer).toLower();
    return name.contains("llvmpipe") || name.contains("softpipe") || name.contains("swiftshader");
}

int maxTextureSize()
{
    return glDevice().maxTextureSize;
}

void chooseGraphicsApi()
{
    QQuickWindow::setGraphicsApi(maxTextureSize() > 0 ? QSGRendererInterface::OpenGL
                                                      : QSGRendererInterface::Software);
    // Qt Quick draws the same 2-D scene without a depth buffer, its opaque
    // items back to front instead of sorted by depth. A processor pays for
    // clearing a window-sized depth and stencil buffer every frame (about a
    // tenth of a motion frame's time on llvmpipe), where a GPU gains from the
    // sorting. Clips stay rectangular here, so no stencil is needed either.
    if (glDevice().onCpu && !qEnvironmentVariableIsSet("QSG_NO_DEPTH_BUFFER"))
        qputenv("QSG_NO_DEPTH_BUFFER", "1");
}

bool isPanoramaRenderingAvailable()
{
    return maxTextureSize() > 0 && QQuickWindow::graphicsApi() == QSGRendererInterface::OpenGL;
}

} // namespace kavira

#pragma once

namespace kavira {

// Chooses how Qt Quick draws; call it once after the application object
// exists and before the first window. The panorama is drawn with OpenGL
// beneath the scene, so OpenGL is forced where a context can be made.
// Elsewhere Qt Quick draws in software, so that every screen still works and
// the panorama view says that 3-D rendering is unavailable. On an OpenGL
// that draws on the processor the scene goes without a depth buffer.
void chooseGraphicsApi();

// Whether the OpenGL implementation named `renderer` (GL_RENDERER) draws on
// the processor: Mesa's llvmpipe and softpipe (also Qt's opengl32sw on
// Windows) and SwiftShader.
bool isRasterisedOnCpu(const char *renderer);

// The largest texture side the GL device takes, probed once per process;
// 0 when no GL context can be made.
int maxTextureSize();

// Whether panoramas can be drawn in the windows of this process.
bool isPanoramaRenderingAvailable();

} // namespace kavira

#pragma once

namespace kavira {

// Chooses how Qt Quick draws; call it once after the application object
// exists and before the first window. The panorama is drawn with OpenGL
// beneath the scene, so OpenGL is forced where a context can be made.
// Elsewhere Qt Quick draws in software, so that every screen still works and
// the panorama view says that 3-D rendering is unavailable.
void chooseGraphicsApi();

// The largest texture side the GL device takes, probed once per process;
// 0 when no GL context can be made.
int maxTextureSize();

// Whether panoramas can be drawn in the windows of this process.
bool isPanoramaRenderingAvailable();

} // namespace kavira

#pragma once

// Include in exactly one source file of an executable that shows the tour
// viewer without the main window (tests, tools): it links the static plugins
// of the Kavira.Viewer module and the panorama view's module beneath it.
// The application itself imports every module in host/QmlPlugins.h.
#include "viewer/renderer/RendererQmlPlugin.h"

Q_IMPORT_QML_PLUGIN(Kavira_ViewerPlugin)

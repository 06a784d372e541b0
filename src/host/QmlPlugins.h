#pragma once

// Include in exactly one source file of an executable that shows the main
// window: it links the static plugins of every QML module it loads.
#include "viewer/renderer/RendererQmlPlugin.h"

Q_IMPORT_QML_PLUGIN(Kavira_ViewerPlugin)
Q_IMPORT_QML_PLUGIN(Kavira_AppPlugin)
Q_IMPORT_QML_PLUGIN(Kavira_HostPlugin)

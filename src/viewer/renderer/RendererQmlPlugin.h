#pragma once

// Include in exactly one source file of an executable that shows the
// panorama view: it links the static plugins of the Kavira.Renderer module
// and of the look beneath every module (Kavira.Ui).
#include "ui/UiQmlPlugin.h"

Q_IMPORT_QML_PLUGIN(Kavira_RendererPlugin)

#pragma once

// Include in exactly one source file of an executable that shows the
// panorama view: it links the Kavira.Renderer module's static plugin in.
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(Kavira_RendererPlugin)

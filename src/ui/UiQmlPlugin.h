#pragma once

// Include in exactly one source file of an executable that loads QML of this
// application: it links the static plugin of the look beneath every module
// (Kavira.Ui). The headers of the modules above it include this one.
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(Kavira_UiPlugin)

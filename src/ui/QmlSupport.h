#pragma once

#include <QUrl>
#include <QVariantMap>

class QObject;
class QQmlContext;
class QQmlEngine;

namespace kavira {

// The application's QML modules (Kavira.Ui and the screens above it) live
// in the resources under qrc:/qt/qml; an engine that loads them looks there.
// Each executable also imports the modules' static plugins once
// (Q_IMPORT_QML_PLUGIN, see ui/UiQmlPlugin.h and host/QmlPlugins.h).
void addQmlImportPath(QQmlEngine &engine);

// Makes the object a QML file describes, with its required properties set;
// the caller owns it. Throws kavira::Error naming `what` and QML's own
// errors when the file cannot be loaded.
QObject *createFromQml(QQmlEngine &engine, const QUrl &file, const QVariantMap &properties, const QString &what,
                       QQmlContext *context = nullptr);

} // namespace kavira

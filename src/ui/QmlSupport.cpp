/*
 * Points an engine at the resources' QML modules, and makes an object from a QML file, turning any
 * failure to load or create it into a kavira::Error that names what was being made.
 */
#include "ui/QmlSupport.h"

#include "core/Error.h"

#include <QQmlComponent>
#include <QQmlEngine>

namespace kavira {

void addQmlImportPath(QQmlEngine &engine)
{
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
}

QObject *createFromQml(QQmlEngine &engine, const QUrl &file, const QVariantMap &properties, const QString &what,
                       QQmlContext *context)
{
    QQmlComponent component(&engine, file);
    // (creating from a component that is not ready crashes in Qt 6.4)
    QObject *object = component.isReady() ? component.createWithInitialProperties(properties, context) : nullptr;
    // A null object covers both a component that never became ready and a creation that failed;
    // errorString gives QML's reasons in both cases.
    if (!object)
        throw Error(QStringLiteral("%1 cannot be made: %2").arg(what, component.errorString().trimmed()));
    return object;
}

} // namespace kavira

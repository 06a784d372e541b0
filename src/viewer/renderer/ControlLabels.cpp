#include "viewer/renderer/ControlLabels.h"

namespace kavira {

const QHash<QString, QString> &ControlLabels::builtIn()
{
    static const QHash<QString, QString> labels{
        {QStringLiteral("zoom"), QStringLiteral("Zoom")},
        {QStringLiteral("zoomOut"), QStringLiteral("Zoom out")},
        {QStringLiteral("zoomIn"), QStringLiteral("Zoom in")},
        {QStringLiteral("moveUp"), QStringLiteral("Move up")},
        {QStringLiteral("moveDown"), QStringLiteral("Move down")},
        {QStringLiteral("moveLeft"), QStringLiteral("Move left")},
        {QStringLiteral("moveRight"), QStringLiteral("Move right")},
        {QStringLiteral("description"), QStringLiteral("Description")},
        {QStringLiteral("download"), QStringLiteral("Download")},
        {QStringLiteral("fullscreen"), QStringLiteral("Fullscreen")},
        {QStringLiteral("menu"), QStringLiteral("Menu")},
        {QStringLiteral("close"), QStringLiteral("Close")},
        {QStringLiteral("twoFingers"), QStringLiteral("Use two fingers to navigate")},
        {QStringLiteral("ctrlZoom"), QStringLiteral("Use ctrl + scroll to zoom the image")},
        {QStringLiteral("loadError"), QStringLiteral("The panorama cannot be loaded")},
        {QStringLiteral("loading"), QStringLiteral("Loading...")},
    };
    return labels;
}

ControlLabels::ControlLabels(const QHash<QString, QString> &overrides) : m_texts(builtIn())
{
    for (auto it = overrides.cbegin(); it != overrides.cend(); ++it)
        m_texts.insert(it.key(), it.value());
}

QString ControlLabels::text(const QString &key) const
{
    return m_texts.value(key);
}

QVariantMap ControlLabels::textMap() const
{
    QVariantMap texts;
    for (auto it = m_texts.cbegin(); it != m_texts.cend(); ++it)
        texts.insert(it.key(), it.value());
    return texts;
}

} // namespace kavira

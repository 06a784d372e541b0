/*
 * Builds the panorama view's control texts by copying the built-in labels and letting each
 * override replace its key; an unknown key reads as an empty string.
 */
#include "viewer/renderer/ControlLabels.h"

#include "i18n/ViewerStrings.h"

namespace kavira {

const QHash<QString, QString> &ControlLabels::builtIn()
{
    return builtInRendererLabels();
}

ControlLabels::ControlLabels(const QHash<QString, QString> &overrides) : m_texts(builtIn())
{
    // insert replaces an existing key, and also adds keys that the built-in table lacks.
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

#pragma once

#include <QHash>
#include <QString>
#include <QVariantMap>

namespace kavira {

// The texts of the panorama view's own controls, by key: the English labels
// of the viewer's string table, of which labels given at start replace only
// the keys they have.
class ControlLabels {
public:
    explicit ControlLabels(const QHash<QString, QString> &overrides = {});

    static const QHash<QString, QString> &builtIn();

    QString text(const QString &key) const;
    QVariantMap textMap() const;

private:
    QHash<QString, QString> m_texts;
};

} // namespace kavira

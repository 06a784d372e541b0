#pragma once

#include <QHash>
#include <QString>

namespace kavira {

// The glyph of every arrow bubble; it points up on screen whatever the arrow's direction.
inline const QString kArrowGlyph = QStringLiteral("⬆");

// The glyph of a hotspot bubble by hotspot type.
const QHash<QString, QString> &hotspotTypeIcons();

// The hotspot's own icon when it has one, else its type's glyph, else "ℹ️".
QString hotspotGlyph(const QString &icon, const QString &type);

} // namespace kavira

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

// Whether a hotspot's glyph, drawn as a marker draws it (the colour emoji
// font, white where the glyph has no colours of its own), is mostly dark
// ink, which vanishes on the bubble's dark glass: the receiver of "📞" is
// black. Such a glyph gets a light disc behind it. Found by drawing the
// glyph once, so it holds for any icon a publisher chooses; the answer is
// kept per glyph. On the GUI thread only.
bool isDarkGlyph(const QString &glyph);

} // namespace kavira

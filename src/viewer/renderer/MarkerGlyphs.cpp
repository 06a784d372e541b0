#include "viewer/renderer/MarkerGlyphs.h"

namespace kavira {

const QHash<QString, QString> &hotspotTypeIcons()
{
    static const QHash<QString, QString> icons{
        {QStringLiteral("text"), QStringLiteral("ℹ️")},
        {QStringLiteral("image"), QStringLiteral("🖼️")},
        {QStringLiteral("video"), QStringLiteral("🎬")},
        {QStringLiteral("externalLink"), QStringLiteral("🔗")},
        {QStringLiteral("document"), QStringLiteral("📄")},
        {QStringLiteral("callToAction"), QStringLiteral("⭐")},
        {QStringLiteral("navigation"), QStringLiteral("➡️")},
        {QStringLiteral("contact"), QStringLiteral("📞")},
    };
    return icons;
}

QString hotspotGlyph(const QString &icon, const QString &type)
{
    if (!icon.isEmpty())
        return icon;
    return hotspotTypeIcons().value(type, QStringLiteral("ℹ️"));
}

} // namespace kavira

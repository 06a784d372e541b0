#include "viewer/renderer/MarkerGlyphs.h"

#include <QFont>
#include <QImage>
#include <QPainter>

namespace kavira {

namespace {

// Drawn at the size a marker draws it, on a square with room around it.
constexpr int kGlyphPixelSize = 20;
constexpr int kCanvas = 48;
// Below this mean grey (0 black, 255 white) of its ink a glyph reads as a
// dark shape: the bubble's glass is about 30.
constexpr int kDarkInk = 90;

} // namespace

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

bool isDarkGlyph(const QString &glyph)
{
    static QHash<QString, bool> known;
    if (const auto found = known.constFind(glyph); found != known.cend())
        return *found;
    QImage canvas(kCanvas, kCanvas, QImage::Format_ARGB32);
    canvas.fill(Qt::transparent);
    {
        QPainter painter(&canvas);
        QFont font(QStringLiteral("Noto Color Emoji"));
        font.setPixelSize(kGlyphPixelSize);
        painter.setFont(font);
        painter.setPen(Qt::white);
        painter.drawText(canvas.rect(), Qt::AlignCenter, glyph);
    }
    // the grey of the ink, each pixel weighed by how much of it there is
    double ink = 0;
    double weight = 0;
    for (int y = 0; y < canvas.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(canvas.constScanLine(y));
        for (int x = 0; x < canvas.width(); ++x) {
            const double alpha = qAlpha(line[x]) / 255.0;
            ink += alpha * qGray(line[x]);
            weight += alpha;
        }
    }
    const bool dark = weight > 0 && ink / weight < kDarkInk;
    known.insert(glyph, dark);
    return dark;
}

} // namespace kavira

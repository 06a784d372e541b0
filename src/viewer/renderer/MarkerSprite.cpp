/*
 * Renders one marker into a cached image at construction (shadow, bordered bubble, glyph and
 * optional label pill) and afterwards only moves and blits that image. The label size is measured
 * first because render() and blockSize() depend on it. The image extends kMargin beyond the
 * bubble-and-label block on every side to hold the shadow. contentGeometry and bubbleGeometry
 * strip that margin off again, so the geometry the view takes as the marker covers only the drawn
 * content.
 */
#include "viewer/renderer/MarkerSprite.h"

#include <QFontMetrics>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>

namespace kavira {

namespace {

constexpr int kBubbleSize = 44;
constexpr int kBubbleBorder = 3;
const QColor kBubbleBorderColour(255, 255, 255, int(0.95 * 255));
const QColor kArrowTop(0x25, 0x63, 0xeb);
const QColor kArrowBottom(0x1d, 0x4e, 0xd8);
const QColor kHotspotFill(15, 23, 42, int(0.85 * 255));
constexpr int kGlyphPixelSize = 20;
constexpr int kShadowOffsetY = 4;
constexpr int kShadowBlur = 14;
const QColor kShadowColour(0, 0, 0, int(0.5 * 255));
constexpr int kLabelGap = 4;
const QColor kLabelFill(15, 23, 42, int(0.85 * 255));
const QColor kLabelText(0xf1, 0xf5, 0xf9);
constexpr int kLabelRadius = 8;
constexpr int kLabelPaddingX = 10;
constexpr int kLabelPaddingY = 3;
constexpr int kLabelPixelSize = 12;
// room round the block for the bubble's shadow
constexpr int kMargin = kShadowBlur + kShadowOffsetY;

// Hotspot glyphs are emoji. The arrow is drawn as a plain white symbol: the
// emoji font would draw "⬆" as a blue tile on the blue bubble.
QFont glyphFont(MarkerContent::Style style)
{
    QFont font;
    const QString emoji = QStringLiteral("Noto Color Emoji");
    const QString symbols = QStringLiteral("Noto Sans Symbols2");
    // The family order decides which font is tried first for the glyph: the symbols font for
    // arrows and the colour emoji font for hotspots, each falling back to the other.
    font.setFamilies(style == MarkerContent::Style::Arrow ? QStringList{symbols, emoji} : QStringList{emoji, symbols});
    font.setPixelSize(kGlyphPixelSize);
    return font;
}

QFont labelFont()
{
    QFont font;
    font.setPixelSize(kLabelPixelSize);
    font.setWeight(QFont::DemiBold);
    return font;
}

} // namespace

MarkerSprite::MarkerSprite(const PanoramaMarker &marker) : m_marker(marker)
{
    const QFontMetrics metrics(labelFont());
    // The pill is the text's advance plus padding on both sides, so a label 80 pixels wide gives a
    // pill 100 pixels wide.
    m_labelSize = QSize(metrics.horizontalAdvance(m_marker.content.label) + 2 * kLabelPaddingX,
                        metrics.height() + 2 * kLabelPaddingY);
    m_image = render();
}

QSize MarkerSprite::blockSize() const
{
    const bool hasLabel = !m_marker.content.label.isEmpty();
    // The block is as wide as the wider of bubble and pill; with no label it is just the 44-pixel
    // bubble square.
    return {std::max(kBubbleSize, hasLabel ? m_labelSize.width() : 0),
            kBubbleSize + (hasLabel ? kLabelGap + m_labelSize.height() : 0)};
}

void MarkerSprite::placeAt(QPointF anchor)
{
    // Centres the whole image, margin included, on the anchor; the margin is equal on every side,
    // so the block's centre lands there too. An 80-pixel-wide image at anchor x 100.4 gets its
    // left edge at lround(60.4) = 60.
    m_topLeft = QPoint(int(std::lround(anchor.x() - m_image.width() / 2.0)),
                       int(std::lround(anchor.y() - m_image.height() / 2.0)));
    m_visible = true;
}

QRect MarkerSprite::contentGeometry() const
{
    return QRect(m_topLeft, m_image.size()).adjusted(kMargin, kMargin, -kMargin, -kMargin);
}

QRect MarkerSprite::bubbleGeometry() const
{
    // The bubble is centred horizontally in the image and sits kMargin below its top, where
    // render() draws it.
    return {m_topLeft.x() + (m_image.width() - kBubbleSize) / 2, m_topLeft.y() + kMargin, kBubbleSize, kBubbleSize};
}

void MarkerSprite::paint(QPainter &painter) const
{
    if (m_visible)
        painter.drawImage(m_topLeft, m_image);
}

QImage MarkerSprite::render() const
{
    const QSize block = blockSize();
    QImage image(block.width() + 2 * kMargin, block.height() + 2 * kMargin, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    const int width = image.width();
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bubble((width - kBubbleSize) / 2.0, kMargin, kBubbleSize, kBubbleSize);

    QRadialGradient shadow(bubble.center() + QPointF(0, kShadowOffsetY), kBubbleSize / 2.0 + kShadowBlur);
    // edge is the bubble's rim as a fraction of the shadow radius, 22 / (22 + 14) ≈ 0.61. The
    // shadow stays full to about 0.43, is halved at the rim and fades out 14 pixels beyond it.
    const double edge = (kBubbleSize / 2.0) / (kBubbleSize / 2.0 + kShadowBlur);
    shadow.setColorAt(0.0, kShadowColour);
    shadow.setColorAt(edge * 0.7, kShadowColour);
    shadow.setColorAt(edge, QColor(0, 0, 0, kShadowColour.alpha() / 2));
    shadow.setColorAt(1.0, Qt::transparent);
    painter.setPen(Qt::NoPen);
    painter.setBrush(shadow);
    painter.drawEllipse(bubble.center() + QPointF(0, kShadowOffsetY), bubble.width() / 2 + kShadowBlur,
                        bubble.height() / 2 + kShadowBlur);

    // The whole bubble is filled white first; the inner disc drawn over it leaves a 3-pixel ring
    // as the border.
    painter.setBrush(kBubbleBorderColour);
    painter.drawEllipse(bubble);
    const QRectF inner = bubble.adjusted(kBubbleBorder, kBubbleBorder, -kBubbleBorder, -kBubbleBorder);
    if (m_marker.content.style == MarkerContent::Style::Arrow) {
        QLinearGradient fill(inner.topLeft(), inner.bottomLeft());
        fill.setColorAt(0.0, kArrowTop);
        fill.setColorAt(1.0, kArrowBottom);
        painter.setBrush(fill);
    } else {
        // the translucent fill must not let the white border's disc show through
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.setBrush(kHotspotFill);
    }
    painter.drawEllipse(inner);
    // Composition is restored so that the glyph and the label blend over what lies beneath them.
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);

    painter.setFont(glyphFont(m_marker.content.style));
    painter.setPen(Qt::white);
    painter.drawText(bubble, Qt::AlignCenter, m_marker.content.glyph);

    if (m_marker.content.label.isEmpty())
        return image;
    const QRectF label((width - m_labelSize.width()) / 2.0, kMargin + kBubbleSize + kLabelGap, m_labelSize.width(),
                       m_labelSize.height());
    painter.setPen(Qt::NoPen);
    painter.setBrush(kLabelFill);
    painter.drawRoundedRect(label, kLabelRadius, kLabelRadius);
    painter.setFont(labelFont());
    painter.setPen(kLabelText);
    // drawn as plain text: markup characters show as typed
    painter.drawText(label, Qt::AlignCenter | Qt::TextSingleLine, m_marker.content.label);
    return image;
}

} // namespace kavira

/*
 * Draws a blurred rounded-box shadow into a cached image. The setters drop the cache and repaint.
 * paint rebuilds the image only when its pixel size differs from the cached one. render draws the
 * offset box as an alpha mask, blurs it with box-blur passes over rows then columns, tints it with
 * the colour and clears the area of the box itself.
 */
#include "ui/BoxShadow.h"

#include <QPainter>
#include <QQuickWindow>

#include <algorithm>
#include <cmath>

namespace kavira {

namespace {

// Three box blurs in a row come within a few per cent of a Gaussian.
constexpr int kBoxPasses = 3;

// A running-sum box blur of one row or column, read with stride. The source is copied first so the
// sums use unblurred values. Each output is the rounded average over 2·radius+1 pixels, counting
// pixels off the ends as zero: radius 1 turns 0,255,0 into 85,85,85.
void blurLine(uchar *line, int length, qsizetype stride, int radius, std::vector<uchar> &copy)
{
    copy.resize(std::size_t(length));
    for (int i = 0; i < length; ++i)
        copy[std::size_t(i)] = line[i * stride];
    const int width = 2 * radius + 1;
    int sum = 0;
    // pixels beyond the edges count as empty
    for (int i = 0; i <= std::min(radius, length - 1); ++i)
        sum += copy[std::size_t(i)];
    for (int i = 0; i < length; ++i) {
        line[i * stride] = uchar((sum + width / 2) / width);
        if (i + radius + 1 < length)
            sum += copy[std::size_t(i + radius + 1)];
        if (i - radius >= 0)
            sum -= copy[std::size_t(i - radius)];
    }
}

void boxBlur(QImage &mask, int radius)
{
    std::vector<uchar> copy;
    for (int y = 0; y < mask.height(); ++y)
        blurLine(mask.scanLine(y), mask.width(), 1, radius, copy);
    for (int x = 0; x < mask.width(); ++x)
        blurLine(mask.bits() + x, mask.height(), mask.bytesPerLine(), radius, copy);
}

} // namespace

BoxShadow::BoxShadow(QQuickItem *parent) : QQuickPaintedItem(parent)
{
}

void BoxShadow::setRadius(double radius)
{
    if (radius != m_radius) {
        m_radius = radius;
        changed();
    }
}

void BoxShadow::setBlur(double blur)
{
    if (blur != m_blur) {
        m_blur = blur;
        changed();
    }
}

void BoxShadow::setOffsetY(double offset)
{
    if (offset != m_offsetY) {
        m_offsetY = offset;
        changed();
    }
}

void BoxShadow::setColor(const QColor &color)
{
    if (color != m_color) {
        m_color = color;
        changed();
    }
}

double BoxShadow::extent() const
{
    return m_blur + std::abs(m_offsetY);
}

void BoxShadow::changed()
{
    m_shadow = {};
    emit shapeChanged();
    update();
}

void BoxShadow::paint(QPainter *painter)
{
    const qreal ratio = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    // Sized in device pixels, so at ratio 2 a 100×40 item gets a 200×80 image.
    const QSize pixels = (boundingRect().size() * ratio).toSize();
    if (pixels.isEmpty())
        return;
    // After changed() the cache is null with an empty size, so it is rebuilt here too.
    if (m_shadow.size() != pixels)
        m_shadow = render(pixels, ratio);
    painter->drawImage(boundingRect(), m_shadow);
}

QImage BoxShadow::render(QSize pixels, qreal ratio) const
{
    // The box is inset by the extent on every side, which leaves room for the blur and the
    // vertical offset.
    const double spare = extent() * ratio;
    const QRectF box = QRectF(QPointF(0, 0), QSizeF(pixels)).adjusted(spare, spare, -spare, -spare);
    const double radius = m_radius * ratio;
    if (box.isEmpty())
        return QImage(pixels, QImage::Format_ARGB32_Premultiplied);

    QImage mask(pixels, QImage::Format_Alpha8);
    mask.fill(0);
    {
        QPainter painter(&mask);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::black);
        painter.drawRoundedRect(box.translated(0, m_offsetY * ratio), radius, radius);
    }
    // box widths w with kBoxPasses · (w² − 1) / 12 = σ², σ being half the blur
    const double sigma = m_blur * ratio / 2;
    // For blur 8 at ratio 1, sigma is 4, sqrt(12·16/3+1) is about 8.06, and (8.06−1)/2 rounds to a
    // radius of 4. When blur·ratio is under about 1.7 the radius rounds to 0 and no pass runs.
    const int boxRadius = int(std::lround((std::sqrt(12 * sigma * sigma / kBoxPasses + 1) - 1) / 2));
    for (int pass = 0; pass < kBoxPasses && boxRadius > 0; ++pass)
        boxBlur(mask, boxRadius);

    QImage shadow(pixels, QImage::Format_ARGB32_Premultiplied);
    const QRgb colour = m_color.rgba();
    for (int y = 0; y < pixels.height(); ++y) {
        const uchar *in = mask.constScanLine(y);
        auto *out = reinterpret_cast<QRgb *>(shadow.scanLine(y));
        for (int x = 0; x < pixels.width(); ++x) {
            // Mask coverage scales the colour's own alpha: coverage 128 with alpha 115 gives 57.
            const int alpha = in[x] * qAlpha(colour) / 255;
            out[x] = qPremultiply(qRgba(qRed(colour), qGreen(colour), qBlue(colour), alpha));
        }
    }
    // nothing under the box itself
    QPainter painter(&shadow);
    painter.setRenderHint(QPainter::Antialiasing);
    // Clear mode makes the unshifted box shape fully transparent, even where the blurred mask
    // covered it.
    painter.setCompositionMode(QPainter::CompositionMode_Clear);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    painter.drawRoundedRect(box, radius, radius);
    return shadow;
}

} // namespace kavira

/*
 * Draws a ring with a turning arc and optional text beneath it. A timer advances the arc and emits
 * changed() on each step so the owner repaints. start() and stop() emit changed() only when they
 * actually toggle the timer.
 */
#include "viewer/renderer/LoadingIndicator.h"

#include <QFontMetrics>
#include <QPainter>

namespace kavira {

namespace {

constexpr int kRingSize = 56;
constexpr int kRingWidth = 5;
constexpr int kTextGap = 12;
// Each step redraws the whole GL surface, which a software renderer pays for
// with the decoder's CPU: spin in a few coarse steps.
constexpr int kSpinIntervalMs = 125;
constexpr int kSpinStepDegrees = 45;
constexpr int kArcDegrees = 100;
const QColor kRingTrack(255, 255, 255, 60);
const QColor kRingArc(255, 255, 255, 230);
const QColor kTextColour(255, 255, 255);
constexpr int kTextPixelSize = 14;

QFont textFont()
{
    QFont font;
    font.setPixelSize(kTextPixelSize);
    return font;
}

} // namespace

LoadingIndicator::LoadingIndicator(const QString &text, QObject *parent) : QObject(parent), m_text(text)
{
    m_spin.setInterval(kSpinIntervalMs);
    connect(&m_spin, &QTimer::timeout, this, [this] {
        // Steps 45 degrees per tick, so the arc cycles through eight positions, and the modulo
        // keeps the angle within 0 to 315.
        m_angle = (m_angle + kSpinStepDegrees) % 360;
        emit changed();
    });
}

void LoadingIndicator::start()
{
    if (m_spin.isActive())
        return;
    m_spin.start();
    emit changed();
}

void LoadingIndicator::stop()
{
    if (!m_spin.isActive())
        return;
    m_spin.stop();
    emit changed();
}

void LoadingIndicator::paint(QPainter &painter, const QRect &area) const
{
    const QFontMetrics metrics(textFont());
    // Ring and text are stacked as one block that is centred vertically. With a font 17 pixels
    // high the block is 56 + 12 + 17 = 85 pixels, so the ring's top sits 42.5 above the area's
    // centre.
    const int height = kRingSize + (m_text.isEmpty() ? 0 : kTextGap + metrics.height());
    const QRectF ring(area.center().x() - kRingSize / 2.0, area.center().y() - height / 2.0, kRingSize, kRingSize);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(kRingTrack, kRingWidth));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(ring);
    painter.setPen(QPen(kRingArc, kRingWidth, Qt::SolidLine, Qt::RoundCap));
    // Qt arcs take sixteenths of a degree and run anticlockwise for positive angles, so negating
    // the start makes the arc turn clockwise as m_angle grows.
    painter.drawArc(ring, -m_angle * 16, kArcDegrees * 16);
    if (!m_text.isEmpty()) {
        painter.setFont(textFont());
        painter.setPen(kTextColour);
        painter.drawText(QRectF(area.left(), ring.bottom() + kTextGap, area.width(), metrics.height() + 2),
                         Qt::AlignHCenter | Qt::AlignTop, m_text);
    }
    painter.restore();
}

} // namespace kavira

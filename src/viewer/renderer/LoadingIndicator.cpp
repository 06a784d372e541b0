#include "viewer/renderer/LoadingIndicator.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

namespace kavira {

namespace {

constexpr int kRingSize = 56;
constexpr int kRingWidth = 5;
constexpr int kTextGap = 12;
// Every repaint over the GL surface recomposes the whole window, which on a
// software renderer costs the decoder a good share of the CPU: spin slowly.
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

LoadingIndicator::LoadingIndicator(const QString &text, QWidget *parent) : QWidget(parent), m_text(text)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    const QFontMetrics metrics(textFont());
    const int textWidth = m_text.isEmpty() ? 0 : metrics.horizontalAdvance(m_text);
    resize(std::max(kRingSize, textWidth) + 2 * kRingWidth,
           kRingSize + (m_text.isEmpty() ? 0 : kTextGap + metrics.height()) + 2 * kRingWidth);
    m_spin.setInterval(kSpinIntervalMs);
    connect(&m_spin, &QTimer::timeout, this, [this] {
        m_angle = (m_angle + kSpinStepDegrees) % 360;
        update();
    });
}

void LoadingIndicator::showEvent(QShowEvent *)
{
    m_spin.start();
}

void LoadingIndicator::hideEvent(QHideEvent *)
{
    m_spin.stop();
}

void LoadingIndicator::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF ring((width() - kRingSize) / 2.0, kRingWidth, kRingSize, kRingSize);
    painter.setPen(QPen(kRingTrack, kRingWidth));
    painter.drawEllipse(ring);
    painter.setPen(QPen(kRingArc, kRingWidth, Qt::SolidLine, Qt::RoundCap));
    painter.drawArc(ring, -m_angle * 16, kArcDegrees * 16);
    if (m_text.isEmpty())
        return;
    painter.setFont(textFont());
    painter.setPen(kTextColour);
    painter.drawText(QRectF(0, ring.bottom() + kTextGap, width(), height() - ring.bottom() - kTextGap),
                     Qt::AlignHCenter | Qt::AlignTop, m_text);
}

} // namespace kavira

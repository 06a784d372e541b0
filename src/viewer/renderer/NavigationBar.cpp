/*
 * Builds the bar's controls from a list of item names, skipping names it does not know, and
 * re-emits their clicks and slider actions as the bar's own zoom, move and full-screen signals.
 * The caption label shows escaped markup, and the plain text is kept beside it. Each caption
 * change and each resize checks whether that text fits; when it does not, an info button appears
 * that pops up the whole caption as a tooltip. setZoomLevel feeds the view's zoom back into the
 * slider.
 */
#include "viewer/renderer/NavigationBar.h"

#include "viewer/renderer/EscapeMarkup.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QSlider>
#include <QStyleOption>
#include <QToolButton>
#include <QToolTip>

namespace kavira {

namespace {

constexpr int kSliderWidth = 110;
// While a move button is held, clicked fires again every this many milliseconds, each time one
// more move step.
constexpr int kMoveRepeatIntervalMs = 50;
constexpr int kSpacing = 2;
constexpr int kSideMargin = 6;

} // namespace

NavigationBar::NavigationBar(const QStringList &items, const ControlLabels &labels, QWidget *parent)
    : QWidget(parent), m_labels(labels)
{
    setObjectName(QStringLiteral("panoramaNavigationBar"));
    setFixedHeight(kHeight);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(kSideMargin, 0, kSideMargin, 0);
    layout->setSpacing(kSpacing);
    // Set once something takes the spare width: the caption label or an explicit stretch.
    // Otherwise a trailing stretch packs every item to the left.
    bool hasStretch = false;

    for (const QString &item : items) {
        if (item == QLatin1String("zoom")) {
            connect(addButton(QStringLiteral("−"), QStringLiteral("zoomOut"), "zoomOut"), &QToolButton::clicked, this,
                    [this] { emit zoomStepRequested(-1); });
            m_zoomSlider = new QSlider(Qt::Horizontal, this);
            m_zoomSlider->setObjectName(QStringLiteral("zoomSlider"));
            m_zoomSlider->setRange(0, 100);
            m_zoomSlider->setFixedWidth(kSliderWidth);
            m_zoomSlider->setAccessibleName(m_labels.text(QStringLiteral("zoom")));
            m_zoomSlider->setFocusPolicy(Qt::NoFocus);
            connect(m_zoomSlider, &QSlider::sliderMoved, this, [this](int value) { emit zoomLevelChosen(value); });
            // actionTriggered also covers page clicks and arrow or wheel steps. Drags are already
            // reported by sliderMoved, so SliderMove is skipped to avoid emitting twice.
            // sliderPosition is read because the value has not yet been updated when this fires.
            connect(m_zoomSlider, &QSlider::actionTriggered, this, [this](int action) {
                if (action != QAbstractSlider::SliderMove)
                    emit zoomLevelChosen(m_zoomSlider->sliderPosition());
            });
            layout->addWidget(m_zoomSlider);
            connect(addButton(QStringLiteral("+"), QStringLiteral("zoomIn"), "zoomIn"), &QToolButton::clicked, this,
                    [this] { emit zoomStepRequested(1); });
        } else if (item == QLatin1String("move")) {
            const struct {
                const char *glyph;
                const char *key;
                int horizontal;
                int vertical;
            } moves[] = {{"◀", "moveLeft", -1, 0}, {"▶", "moveRight", 1, 0}, {"▲", "moveUp", 0, 1}, {"▼", "moveDown", 0, -1}};
            for (const auto &move : moves) {
                QToolButton *button = addButton(QString::fromUtf8(move.glyph), QString::fromLatin1(move.key), move.key);
                button->setAutoRepeat(true);
                button->setAutoRepeatInterval(kMoveRepeatIntervalMs);
                connect(button, &QToolButton::clicked, this,
                        [this, move] { emit moveRequested(move.horizontal, move.vertical); });
            }
        } else if (item == QLatin1String("caption")) {
            m_caption = new QLabel(this);
            m_caption->setObjectName(QStringLiteral("caption"));
            m_caption->setTextFormat(Qt::RichText);
            m_caption->setAlignment(Qt::AlignCenter);
            // Ignored horizontally, so a long caption cannot widen the bar; it gets only the width
            // the layout leaves, which updateDescriptionButton then measures.
            m_caption->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
            layout->addWidget(m_caption, 1);
            hasStretch = true;
            m_description = addButton(QStringLiteral("ℹ"), QStringLiteral("description"), "description");
            m_description->hide();
            connect(m_description, &QToolButton::clicked, this, [this] {
                // Pops up one bar height above the button, showing the escaped plain caption
                // rather than the label's markup.
                QToolTip::showText(m_description->mapToGlobal(QPoint(0, -kHeight)),
                                   QStringLiteral("<p>%1</p>").arg(escapeMarkup(m_plainCaption)), m_description);
            });
        } else if (item == QLatin1String("fullscreen")) {
            // With no caption before it, this stretch pushes the full-screen button and anything
            // after it to the right edge.
            if (!hasStretch) {
                layout->addStretch(1);
                hasStretch = true;
            }
            connect(addButton(QStringLiteral("⛶"), QStringLiteral("fullscreen"), "fullscreen"), &QToolButton::clicked,
                    this, &NavigationBar::fullScreenToggled);
        }
    }
    if (!hasStretch)
        layout->addStretch(1);
}

QToolButton *NavigationBar::addButton(const QString &glyph, const QString &labelKey, const char *objectName)
{
    auto *button = new QToolButton(this);
    button->setObjectName(QString::fromLatin1(objectName));
    button->setText(glyph);
    button->setToolTip(m_labels.text(labelKey));
    button->setAccessibleName(m_labels.text(labelKey));
    button->setFocusPolicy(Qt::NoFocus);
    button->setAutoRaise(true);
    layout()->addWidget(button);
    return button;
}

void NavigationBar::setZoomLevel(double level)
{
    // While the user holds the slider, the view's level is ignored so the handle does not jump
    // under the pointer. The level is rounded to the slider's 0 to 100 integer steps.
    if (m_zoomSlider && !m_zoomSlider->isSliderDown())
        m_zoomSlider->setValue(qRound(level));
}

void NavigationBar::showCaption(const QString &caption)
{
    setCaptionMarkup(escapeMarkup(caption), caption);
}

void NavigationBar::showLoading()
{
    const QString loading = m_labels.text(QStringLiteral("loading"));
    setCaptionMarkup(QStringLiteral("<i>%1</i>").arg(escapeMarkup(loading)), loading);
}

void NavigationBar::clearCaption()
{
    setCaptionMarkup({}, {});
}

void NavigationBar::setCaptionMarkup(const QString &markup, const QString &plain)
{
    // The plain text is what the fit check measures and the tooltip shows; the markup is only for
    // the label.
    m_plainCaption = plain;
    if (!m_caption)
        return;
    m_caption->setText(markup);
    updateDescriptionButton();
}

void NavigationBar::updateDescriptionButton()
{
    if (!m_caption)
        return;
    // Measures the plain text, so tags and entities in the markup add no width.
    const int needed = m_caption->fontMetrics().horizontalAdvance(m_plainCaption);
    // the button takes room from the caption, so judge against the width without it
    const int available = m_caption->width() + (m_description->isVisible() ? m_description->width() + kSpacing : 0);
    // For example, with text 300 px wide, a label 250 px wide and a visible 30 px button,
    // available is 250 + 30 + 2 = 282 px. Since 300 > 282, the button stays visible.
    m_description->setVisible(!m_plainCaption.isEmpty() && needed > available);
}

void NavigationBar::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The caption label's width follows the bar's width, so the fit is judged again after every
    // resize.
    updateDescriptionButton();
}

void NavigationBar::paintEvent(QPaintEvent *)
{
    // lets the style sheet's background show on a plain QWidget subclass
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}

} // namespace kavira

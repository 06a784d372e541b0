#pragma once

#include "viewer/renderer/ControlLabels.h"

#include <QWidget>

class QLabel;
class QSlider;
class QToolButton;

namespace kavira {

// The bar along the bottom of the panorama view: zoom out, zoom slider, zoom
// in; move left, right, up, down; the caption with its description button;
// full screen. Items appear in the order given and only when named.
class NavigationBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 40;

    NavigationBar(const QStringList &items, const ControlLabels &labels, QWidget *parent);

    void setZoomLevel(double level);
    void showCaption(const QString &caption);
    // The loading label in italics, while a panorama loads.
    void showLoading();
    void clearCaption();

signals:
    void zoomStepRequested(int direction);
    void zoomLevelChosen(double level);
    void moveRequested(int horizontal, int vertical);
    void fullScreenToggled();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QToolButton *addButton(const QString &glyph, const QString &labelKey, const char *objectName);
    void setCaptionMarkup(const QString &markup, const QString &plain);
    void updateDescriptionButton();

    const ControlLabels &m_labels;
    QSlider *m_zoomSlider = nullptr;
    QLabel *m_caption = nullptr;
    QToolButton *m_description = nullptr;
    QString m_plainCaption;
};

} // namespace kavira

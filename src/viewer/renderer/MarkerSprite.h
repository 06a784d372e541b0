#pragma once

#include "viewer/renderer/PanoramaMarker.h"

#include <QWidget>

namespace kavira {

// Draws one marker's content: the round bubble with its glyph and the label
// pill under it. The panorama view places it and handles its input.
class MarkerWidget : public QWidget {
    Q_OBJECT
public:
    MarkerWidget(const PanoramaMarker &marker, QWidget *parent);

    const PanoramaMarker &marker() const { return m_marker; }
    // Moves the widget so that the centre of bubble and label lies on `anchor`.
    void placeAt(QPointF anchor);
    // The bubble and label, in the parent's coordinates (the shadow left out).
    QRect contentGeometry() const;
    QRect bubbleGeometry() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QSize blockSize() const;

    PanoramaMarker m_marker;
    QSize m_labelSize;
};

} // namespace kavira

#pragma once

#include "viewer/renderer/PanoramaMarker.h"

#include <QImage>
#include <QRect>

class QPainter;

namespace kavira {

// One marker's content, the round bubble with its glyph and the label pill
// under it, drawn once into an image that the GL surface paints over the
// panorama at the marker's place. The panorama view places it and handles
// its input.
class MarkerSprite {
public:
    explicit MarkerSprite(const PanoramaMarker &marker);

    const PanoramaMarker &marker() const { return m_marker; }
    // Puts the centre of bubble and label on `anchor` and shows the marker.
    void placeAt(QPointF anchor);
    void hide() { m_visible = false; }
    bool isVisible() const { return m_visible; }
    // The bubble and label, in the view's coordinates (the shadow left out).
    QRect contentGeometry() const;
    QRect bubbleGeometry() const;

    void paint(QPainter &painter) const;

private:
    QImage render() const;
    QSize blockSize() const;

    PanoramaMarker m_marker;
    QSize m_labelSize;
    QImage m_image;
    QPoint m_topLeft;
    bool m_visible = false;
};

} // namespace kavira

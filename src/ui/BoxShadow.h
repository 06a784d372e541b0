#pragma once

#include <QColor>
#include <QImage>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace kavira {

// The soft shadow of a rounded box, as a style sheet's box-shadow draws it:
// the box moved down by offsetY, blurred by `blur` (a Gaussian of half that
// deviation) and drawn only outside the box itself, so that a translucent box
// over it stays as clear as it is. Placed over the box with `extent` to
// spare on every side: anchors.fill: box; anchors.margins: -extent.
class BoxShadow : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double radius READ radius WRITE setRadius NOTIFY shapeChanged)
    Q_PROPERTY(double blur READ blur WRITE setBlur NOTIFY shapeChanged)
    Q_PROPERTY(double offsetY READ offsetY WRITE setOffsetY NOTIFY shapeChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY shapeChanged)
    Q_PROPERTY(double extent READ extent NOTIFY shapeChanged)
public:
    explicit BoxShadow(QQuickItem *parent = nullptr);

    double radius() const { return m_radius; }
    void setRadius(double radius);
    double blur() const { return m_blur; }
    void setBlur(double blur);
    double offsetY() const { return m_offsetY; }
    void setOffsetY(double offset);
    QColor color() const { return m_color; }
    void setColor(const QColor &color);
    // how far the shadow reaches past the box
    double extent() const;

    void paint(QPainter *painter) override;

signals:
    void shapeChanged();

private:
    void changed();
    QImage render(QSize pixels, qreal ratio) const;

    double m_radius = 0;
    double m_blur = 0;
    double m_offsetY = 0;
    QColor m_color = QColor(0, 0, 0, 115);
    QImage m_shadow; // made again when the size or the shape changes
};

} // namespace kavira

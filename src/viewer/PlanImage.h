#pragma once

#include <QColor>
#include <QImage>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroTask>

namespace kavira {

// A floor plan on the mini-map: the image at a locator, read and decoded on
// a worker thread, drawn into the item's rectangle on a background colour
// with rounded corners. Its natural size is known once it is ready; a plan
// that cannot be read or decoded ends in the status Error, which the mini-map
// answers with the plan's alternative text.
class PlanImage : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString source READ source WRITE setSource NOTIFY sourceChanged)
    Q_PROPERTY(Status status READ status NOTIFY statusChanged)
    Q_PROPERTY(QSize naturalSize READ naturalSize NOTIFY statusChanged)
    Q_PROPERTY(double radius READ radius WRITE setRadius NOTIFY radiusChanged)
    Q_PROPERTY(QColor background READ background WRITE setBackground NOTIFY backgroundChanged)
public:
    enum class Status { Null, Loading, Ready, Error };
    Q_ENUM(Status)

    explicit PlanImage(QQuickItem *parent = nullptr);

    QString source() const { return m_source; }
    void setSource(const QString &source);
    Status status() const { return m_status; }
    QSize naturalSize() const { return m_naturalSize; }
    double radius() const { return m_radius; }
    void setRadius(double radius);
    QColor background() const { return m_background; }
    void setBackground(const QColor &background);

    void paint(QPainter *painter) override;

signals:
    void sourceChanged();
    void statusChanged();
    void radiusChanged();
    void backgroundChanged();

private:
    QCoro::Task<> load(QString source, quint64 generation);
    void setStatus(Status status);

    QString m_source;
    Status m_status = Status::Null;
    QSize m_naturalSize;
    double m_radius = 0;
    QColor m_background = Qt::white;
    quint64 m_generation = 0;
    QImage m_image;
    // m_image at the size last drawn, smoothed once rather than every paint
    QImage m_scaled;
};

} // namespace kavira

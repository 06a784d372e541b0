#pragma once

#include <QObject>
#include <QTimer>

class QPainter;

namespace kavira {

// The circular progress indicator shown while a panorama loads, with the
// loading text under it; the GL surface paints it over the panorama. It
// asks for a new frame at each step of its spin, and only while running.
class LoadingIndicator : public QObject {
    Q_OBJECT
public:
    explicit LoadingIndicator(const QString &text, QObject *parent = nullptr);

    void start();
    void stop();
    bool isRunning() const { return m_spin.isActive(); }
    // Centred in `area`.
    void paint(QPainter &painter, const QRect &area) const;

signals:
    void changed();

private:
    QString m_text;
    QTimer m_spin;
    int m_angle = 0;
};

} // namespace kavira

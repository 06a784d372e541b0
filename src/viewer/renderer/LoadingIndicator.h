#pragma once

#include <QTimer>
#include <QWidget>

namespace kavira {

// The circular progress indicator shown while a panorama loads, with the
// loading text under it. It spins only while visible.
class LoadingIndicator : public QWidget {
    Q_OBJECT
public:
    LoadingIndicator(const QString &text, QWidget *parent);

    QString text() const { return m_text; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    QString m_text;
    QTimer m_spin;
    int m_angle = 0;
};

} // namespace kavira

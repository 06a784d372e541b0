#pragma once

#include <QQuickItem>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

namespace kavira {

// One key pressed anywhere in the window, wherever the keyboard focus is.
// Every enabled WindowKey of that key hears each press, so several open
// layers (dialogs, the presentation) each act on it on their own; the press
// still goes on to the focused item. An item without size: place it inside
// the layer it serves.
class WindowKey : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int key READ key WRITE setKey NOTIFY keyChanged)
public:
    explicit WindowKey(QQuickItem *parent = nullptr);
    ~WindowKey() override;

    int key() const { return m_key; }
    void setKey(int key);

signals:
    void keyChanged();
    void pressed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void itemChange(ItemChange change, const ItemChangeData &data) override;

private:
    void watch(QQuickWindow *window);

    int m_key = 0;
    QPointer<QQuickWindow> m_watched;
};

} // namespace kavira

#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRect>
#include <QtQml/qqmlregistration.h>

namespace kavira {

// The full-screen state of a window, held by whoever owns the window (the
// main window, after the application's screen state; the panorama preview's
// stage): a panorama view only asks for it. Covers the screen by hand as
// well as asking the window system, which helps where no window manager
// handles the full-screen state, and gives back the window's place when it
// ends: when asked, when the item it was asked for goes, or when this goes.
class WindowFullScreen : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickWindow *window READ window WRITE setWindow NOTIFY windowChanged)
    Q_PROPERTY(bool active READ isActive WRITE setActive NOTIFY activeChanged)
public:
    using QObject::QObject;
    ~WindowFullScreen() override;

    QQuickWindow *window() const { return m_window; }
    void setWindow(QQuickWindow *window);
    bool isActive() const { return m_active; }
    void setActive(bool active);
    // Full screen on or off for `item`, whose end also ends it.
    Q_INVOKABLE void hold(QQuickItem *item, bool on);

signals:
    void windowChanged();
    void activeChanged();

private:
    QPointer<QQuickWindow> m_window;
    QMetaObject::Connection m_itemGone;
    bool m_active = false;
    QRect m_normalGeometry;
    Qt::WindowStates m_normalStates;
};

} // namespace kavira

#pragma once

#include <QMetaObject>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>

#include <optional>

class QKeyEvent;

namespace kavira {

// Puts an object's event filter on the window of an item, and moves it with
// the item from window to window, for helpers that must hear a key before
// the focused control acts on it (a focused button moves the focus on Tab
// itself, before any item around it hears the key).
class WindowKeyWatch {
public:
    explicit WindowKeyWatch(QObject *filter) : m_filter(filter) {}
    ~WindowKeyWatch();
    WindowKeyWatch(const WindowKeyWatch &) = delete;
    WindowKeyWatch &operator=(const WindowKeyWatch &) = delete;

    // The item's window now and later; none without an item.
    void follow(QQuickItem *item);
    QQuickWindow *window() const { return m_window; }

private:
    void watch(QQuickWindow *window);

    QObject *m_filter;
    QPointer<QQuickWindow> m_window;
    QMetaObject::Connection m_windowChange;
};

// Whether the press moves the keyboard along the Tab chain: forward (Tab),
// backward (Shift+Tab), or not at all (any other key, or Tab with Ctrl or Alt).
std::optional<bool> tabForward(const QKeyEvent &key);

// Whether `item` is `outer` or lies inside it.
bool itemHolds(const QQuickItem *outer, const QQuickItem *item);

} // namespace kavira

/*
 * Holds one window's full-screen state. setActive saves the window's geometry and states before
 * covering its screen, and puts them back when full screen ends. hold ties that state to an item's
 * lifetime. Changing the window, or destroying this object, first ends full screen on the old
 * window.
 */
#include "ui/WindowFullScreen.h"

#include <QGuiApplication>
#include <QScreen>

namespace kavira {

WindowFullScreen::~WindowFullScreen()
{
    setActive(false);
}

void WindowFullScreen::hold(QQuickItem *item, bool on)
{
    // Only one item holds the state at a time, so the previous item's destroyed connection is
    // dropped before a new one is made.
    disconnect(m_itemGone);
    if (on && item)
        m_itemGone = connect(item, &QObject::destroyed, this, [this] { setActive(false); });
    setActive(on && item);
}

void WindowFullScreen::setWindow(QQuickWindow *window)
{
    if (window == m_window)
        return;
    setActive(false);
    m_window = window;
    emit windowChanged();
}

void WindowFullScreen::setActive(bool active)
{
    // Asking for full screen with no window does nothing and emits no signal.
    if (active == m_active || (active && !m_window))
        return;
    m_active = active;
    if (m_window) {
        // Falls back to the primary screen when the window has no screen yet.
        const QScreen *screen = m_window->screen() ? m_window->screen() : QGuiApplication::primaryScreen();
        if (active) {
            m_normalGeometry = m_window->geometry();
            m_normalStates = m_window->windowStates();
            m_window->setGeometry(screen->geometry());
            m_window->showFullScreen();
        } else {
            // The saved states come back without full screen, so ending always leaves full screen,
            // even for a window that was already full screen when it began.
            m_window->setWindowStates(m_normalStates & ~Qt::WindowFullScreen);
            m_window->setGeometry(m_normalGeometry);
        }
    }
    emit activeChanged();
}

} // namespace kavira

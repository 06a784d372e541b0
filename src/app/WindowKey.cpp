/*
 * Lets a sizeless QML item hear one key pressed anywhere in its window. It installs itself as an
 * event filter on the window it sits in, moves the filter whenever the item changes scene, and
 * removes it when destroyed.
 */
#include "app/WindowKey.h"

#include <QKeyEvent>
#include <QQuickWindow>

namespace kavira {

WindowKey::WindowKey(QQuickItem *parent) : QQuickItem(parent) {}

WindowKey::~WindowKey()
{
    // Removes the filter, so the window never calls into a destroyed object.
    watch(nullptr);
}

void WindowKey::setKey(int key)
{
    if (key == m_key)
        return;
    m_key = key;
    emit keyChanged();
}

bool WindowKey::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_watched && event->type() == QEvent::KeyPress && isEnabled() && isVisible()) {
        const auto *press = static_cast<QKeyEvent *>(event);
        // Return and the keypad's Enter are one key to the user.
        const int pressedKey = press->key() == Qt::Key_Enter ? int(Qt::Key_Return) : press->key();
        // Both sides map Enter to Return, so a key set to either fires on either; key 0 means
        // unset and never fires.
        const int wanted = m_key == Qt::Key_Enter ? int(Qt::Key_Return) : m_key;
        if (pressedKey == wanted && m_key != 0)
            emit pressed();
    }
    // never consumed: every other layer that listens hears it too
    return false;
}

void WindowKey::itemChange(ItemChange change, const ItemChangeData &data)
{
    // data.window is null when the item leaves its window, which removes the filter.
    if (change == ItemSceneChange)
        watch(data.window);
    QQuickItem::itemChange(change, data);
}

void WindowKey::watch(QQuickWindow *window)
{
    if (m_watched == window)
        return;
    if (m_watched)
        m_watched->removeEventFilter(this);
    m_watched = window;
    if (m_watched)
        m_watched->installEventFilter(this);
}

} // namespace kavira

/*
 * Watches a window's key presses through an event filter and, while active, turns Escape into a
 * queued pressed signal. It keeps the key from going further only when exclusive. Activation
 * reinstalls the filter so that this one is asked before those installed earlier.
 */
#include "ui/DialogEscapeKey.h"

#include <QKeyEvent>

namespace kavira {

DialogEscapeKey::DialogEscapeKey(QObject *parent) : QObject(parent) {}

DialogEscapeKey::~DialogEscapeKey()
{
    // A QPointer, so a window already destroyed is null here and skipped.
    if (m_window)
        m_window->removeEventFilter(this);
}

void DialogEscapeKey::setWindow(QWindow *window)
{
    if (m_window == window)
        return;
    if (m_window)
        m_window->removeEventFilter(this);
    m_window = window;
    if (m_window)
        m_window->installEventFilter(this);
    emit windowChanged();
}

void DialogEscapeKey::setActive(bool active)
{
    if (m_active == active)
        return;
    m_active = active;
    // the window asks the filter installed last first: the dialog opened last
    if (m_active && m_window) {
        m_window->removeEventFilter(this);
        m_window->installEventFilter(this);
    }
    emit activeChanged();
}

void DialogEscapeKey::setExclusive(bool exclusive)
{
    if (m_exclusive == exclusive)
        return;
    m_exclusive = exclusive;
    emit exclusiveChanged();
}

bool DialogEscapeKey::eventFilter(QObject *watched, QEvent *event)
{
    if (!m_active || watched != m_window || event->type() != QEvent::KeyPress
        || static_cast<QKeyEvent *>(event)->key() != Qt::Key_Escape)
        return false;
    // Queued so the receiver runs after filtering is done and may safely destroy this object.
    QMetaObject::invokeMethod(this, &DialogEscapeKey::pressed, Qt::QueuedConnection);
    // Returning false lets earlier filters and the focused item still see Escape; returning true
    // consumes it.
    return m_exclusive;
}

} // namespace kavira

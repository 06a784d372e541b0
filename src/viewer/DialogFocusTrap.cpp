/*
 * Keeps Tab and Shift+Tab inside a scope item while active. It filters key presses on the scope's
 * window and follows the scope from window to window. When the focused item lies in the scope, it
 * moves focus to the next item along the window's focus chain that is also in the scope, and
 * swallows the key.
 */
#include "viewer/DialogFocusTrap.h"

#include <QKeyEvent>
#include <QQuickWindow>

namespace kavira {

DialogFocusTrap::DialogFocusTrap(QObject *parent) : QObject(parent) {}

DialogFocusTrap::~DialogFocusTrap()
{
    if (m_window)
        m_window->removeEventFilter(this);
}

void DialogFocusTrap::setScope(QQuickItem *scope)
{
    if (m_scope == scope)
        return;
    // The old scope's connection is dropped first; otherwise a former scope changing window would
    // move the filter to its new window.
    disconnect(m_windowChange);
    m_scope = scope;
    watch(scope ? scope->window() : nullptr);
    if (scope)
        m_windowChange = connect(scope, &QQuickItem::windowChanged, this, &DialogFocusTrap::watch);
    emit scopeChanged();
}

void DialogFocusTrap::setActive(bool active)
{
    if (m_active == active)
        return;
    m_active = active;
    emit activeChanged();
}

void DialogFocusTrap::watch(QQuickWindow *window)
{
    if (m_window == window)
        return;
    if (m_window)
        m_window->removeEventFilter(this);
    m_window = window;
    if (m_window)
        m_window->installEventFilter(this);
}

bool DialogFocusTrap::holds(const QQuickItem *item) const
{
    // An item counts as inside itself, so the scope holds itself.
    for (const QQuickItem *inside = item; inside; inside = inside->parentItem()) {
        if (inside == m_scope)
            return true;
    }
    return false;
}

bool DialogFocusTrap::moveFocus(QQuickItem *from, bool forward) const
{
    // The window's chain is a ring, so the walk ends where it began at the
    // latest; the bound only guards against a chain that never comes back.
    constexpr int kMostSteps = 100000;
    QQuickItem *next = from;
    for (int step = 0; step < kMostSteps; ++step) {
        next = next->nextItemInFocusChain(forward);
        // Coming back to the starting item, or reaching a chain end, means no other item in the
        // scope can take focus.
        if (!next || next == from)
            return false;
        // The scope itself is skipped, so only items inside it receive focus.
        if (next != m_scope && holds(next)) {
            next->forceActiveFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
    }
    return false;
}

bool DialogFocusTrap::eventFilter(QObject *watched, QEvent *event)
{
    // The filter may stay installed while inactive; it then lets every event through.
    if (!m_active || !m_scope || watched != m_window || event->type() != QEvent::KeyPress)
        return false;
    const auto *key = static_cast<QKeyEvent *>(event);
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
        return false;
    const bool backward = key->key() == Qt::Key_Backtab
                          || (key->key() == Qt::Key_Tab && (key->modifiers() & Qt::ShiftModifier));
    if (!backward && key->key() != Qt::Key_Tab)
        return false;
    QQuickItem *focused = m_window->activeFocusItem();
    if (!focused || !holds(focused))
        return false;
    // a dialog without a control keeps the keyboard where it is
    moveFocus(focused, !backward);
    // The key is consumed even when no move happened, so Tab never takes focus out of the scope.
    return true;
}

} // namespace kavira

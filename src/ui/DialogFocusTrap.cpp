#include "ui/DialogFocusTrap.h"

#include <QKeyEvent>
#include <QQuickWindow>

namespace kavira {

DialogFocusTrap::DialogFocusTrap(QObject *parent) : QObject(parent) {}

void DialogFocusTrap::setScope(QQuickItem *scope)
{
    if (m_scope == scope)
        return;
    m_scope = scope;
    m_watch.follow(scope);
    emit scopeChanged();
}

void DialogFocusTrap::setActive(bool active)
{
    if (m_active == active)
        return;
    m_active = active;
    emit activeChanged();
}

bool DialogFocusTrap::holds(const QQuickItem *item) const
{
    return itemHolds(m_scope, item);
}

bool DialogFocusTrap::moveFocus(QQuickItem *from, bool forward) const
{
    // The window's chain is a ring, so the walk ends where it began at the
    // latest; the bound only guards against a chain that never comes back.
    constexpr int kMostSteps = 100000;
    QQuickItem *next = from;
    for (int step = 0; step < kMostSteps; ++step) {
        next = next->nextItemInFocusChain(forward);
        if (!next || next == from)
            return false;
        if (next != m_scope && holds(next)) {
            next->forceActiveFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
    }
    return false;
}

bool DialogFocusTrap::eventFilter(QObject *watched, QEvent *event)
{
    if (!m_active || !m_scope || watched != m_watch.window() || event->type() != QEvent::KeyPress)
        return false;
    const std::optional<bool> forward = tabForward(*static_cast<QKeyEvent *>(event));
    if (!forward)
        return false;
    QQuickItem *focused = m_watch.window()->activeFocusItem();
    if (!focused || !holds(focused))
        return false;
    // a dialog without a control keeps the keyboard where it is
    moveFocus(focused, *forward);
    return true;
}

} // namespace kavira

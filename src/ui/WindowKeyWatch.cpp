/*
 * Keeps one object's event filter on whichever window an item is in, and moves the filter when the
 * item changes window. Also holds two helpers for Tab handling: one reads a key press as a Tab
 * direction, the other tests whether one item lies inside another.
 */
#include "ui/WindowKeyWatch.h"

#include <QKeyEvent>

namespace kavira {

WindowKeyWatch::~WindowKeyWatch()
{
    QObject::disconnect(m_windowChange);
    if (m_window)
        m_window->removeEventFilter(m_filter);
}

void WindowKeyWatch::follow(QQuickItem *item)
{
    QObject::disconnect(m_windowChange);
    watch(item ? item->window() : nullptr);
    // The filter object is the connection's context, so the lambda is no longer called once that
    // object is destroyed.
    if (item)
        m_windowChange = QObject::connect(item, &QQuickItem::windowChanged, m_filter,
                                          [this](QQuickWindow *window) { watch(window); });
}

void WindowKeyWatch::watch(QQuickWindow *window)
{
    if (m_window == window)
        return;
    if (m_window)
        m_window->removeEventFilter(m_filter);
    m_window = window;
    if (m_window)
        m_window->installEventFilter(m_filter);
}

std::optional<bool> tabForward(const QKeyEvent &key)
{
    // Tab with Ctrl or Alt is left alone, so shortcuts such as Ctrl+Tab are not read as focus
    // moves.
    if (key.modifiers() & (Qt::ControlModifier | Qt::AltModifier))
        return std::nullopt;
    // Shift+Tab may arrive as Key_Backtab or as Key_Tab with Shift held; both mean backward.
    if (key.key() == Qt::Key_Backtab || (key.key() == Qt::Key_Tab && (key.modifiers() & Qt::ShiftModifier)))
        return false;
    if (key.key() == Qt::Key_Tab)
        return true;
    return std::nullopt;
}

bool itemHolds(const QQuickItem *outer, const QQuickItem *item)
{
    // An item counts as inside itself, and a null item lies inside nothing.
    for (const QQuickItem *inside = item; inside; inside = inside->parentItem()) {
        if (inside == outer)
            return true;
    }
    return false;
}

} // namespace kavira

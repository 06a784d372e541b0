/*
 * Moves the keyboard among a GridView's cards in model order when Tab or Shift+Tab is pressed in
 * the window that m_watch follows. The view is reached through its QML properties and methods by
 * name (contentItem, indexAt, itemAtIndex, positionViewAtIndex). eventFilter asks target for the
 * next item. target keeps the window's chain inside a card or among items outside the cards;
 * otherwise it walks the indices, making each card by positioning the view at it. The resize
 * connections are kept so they can be removed when the view changes.
 */
#include "app/GridTabOrder.h"

#include <QKeyEvent>
#include <QQuickWindow>

namespace kavira {

namespace {

// GridView.Contain: scrolls no further than needed to show the whole card
constexpr int kContain = 4;
// The window's chain is a ring, so a walk ends where it began at the latest;
// the bound only guards against a chain that never comes back.
constexpr int kMostSteps = 100000;

} // namespace

GridTabOrder::GridTabOrder(QObject *parent) : QObject(parent) {}

void GridTabOrder::setView(QQuickItem *view)
{
    if (m_view == view)
        return;
    // Drops the old view's resize connections first, so a replaced view no longer calls
    // keepFocusInView.
    for (const QMetaObject::Connection &resize : std::as_const(m_resizes))
        disconnect(resize);
    m_resizes.clear();
    m_view = view;
    m_watch.follow(view);
    if (view) {
        // queued: the rows are laid out for the new size by then
        for (auto change : {&QQuickItem::widthChanged, &QQuickItem::heightChanged})
            m_resizes << connect(view, change, this, &GridTabOrder::keepFocusInView, Qt::QueuedConnection);
    }
    emit viewChanged();
}

QQuickItem *GridTabOrder::content() const
{
    // Null when there is no view or the property holds no item.
    return m_view ? m_view->property("contentItem").value<QQuickItem *>() : nullptr;
}

int GridTabOrder::cardIndex(const QQuickItem *item) const
{
    const QQuickItem *contentItem = content();
    if (!contentItem)
        return -1;
    const QQuickItem *cell = item;
    // Climbs to the direct child of the content item: a card's cell, or else the header or footer.
    while (cell && cell->parentItem() != contentItem)
        cell = cell->parentItem();
    // The header and footer are children of the content item too, so they are ruled out as cards
    // here.
    if (!cell || cell == m_view->property("headerItem").value<QQuickItem *>()
        || cell == m_view->property("footerItem").value<QQuickItem *>())
        return -1;
    int index = -1;
    // Asks for the index at the cell's centre; indexAt gives -1 where no card lies.
    QMetaObject::invokeMethod(m_view, "indexAt", Q_RETURN_ARG(int, index),
                              Q_ARG(qreal, cell->x() + cell->width() / 2),
                              Q_ARG(qreal, cell->y() + cell->height() / 2));
    return index;
}

QQuickItem *GridTabOrder::cardCell(int index) const
{
    QQuickItem *cell = nullptr;
    QMetaObject::invokeMethod(m_view, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, cell), Q_ARG(int, index));
    return cell;
}

QList<QQuickItem *> GridTabOrder::cardControls(int index) const
{
    // positioning makes the card if it was out of the view's reach
    QMetaObject::invokeMethod(m_view, "positionViewAtIndex", Q_ARG(int, index), Q_ARG(int, kContain));
    QQuickItem *cell = cardCell(index);
    QList<QQuickItem *> controls;
    // Follows the window's chain forward from the cell while itemHolds(cell, item) is true. It
    // stops at the first item outside the cell, at a repeat, or after kMostSteps controls.
    for (QQuickItem *item = cell; item && controls.size() < kMostSteps;) {
        item = item->nextItemInFocusChain(true);
        if (!item || !itemHolds(cell, item) || controls.contains(item))
            break;
        controls.append(item);
    }
    return controls;
}

QQuickItem *GridTabOrder::beyondCards(QQuickItem *from, bool forward) const
{
    QQuickItem *item = from;
    for (int step = 0; step < kMostSteps; ++step) {
        // Stops with null when the chain ends or comes back to where it started.
        item = item->nextItemInFocusChain(forward);
        if (!item || item == from)
            return nullptr;
        if (cardIndex(item) < 0)
            return item;
    }
    return nullptr;
}

QQuickItem *GridTabOrder::target(QQuickItem *focused, bool forward) const
{
    // Returning null lets the key go on to the window's own handling.
    if (!m_view || !m_view->isVisible() || !itemHolds(m_view, focused))
        return nullptr;
    QQuickItem *next = focused->nextItemInFocusChain(forward);
    if (!next)
        return nullptr;
    const int from = cardIndex(focused);
    const int to = cardIndex(next);
    // Within one card, the window's chain is kept.
    if (from >= 0 && to == from)
        return next;
    // Between two items outside the cards, the chain is kept too.
    if (from < 0 && to < 0)
        return nullptr;
    const int count = m_view->property("count").toInt();
    // from the controls around the cards to the first card, or backwards to
    // the last; from a card to the next one in the model's order
    const int step = forward ? 1 : -1;
    // For example, with 5 cards, Tab from the header (from = -1) starts at index 0, and Shift+Tab
    // from card 3 tries 2, then 1, then 0. A card without controls is skipped.
    for (int index = from < 0 ? (forward ? 0 : count - 1) : from + step; index >= 0 && index < count;
         index += step) {
        const QList<QQuickItem *> controls = cardControls(index);
        if (!controls.isEmpty())
            return forward ? controls.first() : controls.last();
    }
    // Past the last card, or before the first, from a card, the chain's next item outside the
    // cards is taken; from outside the cards, null.
    return from < 0 ? nullptr : beyondCards(focused, forward);
}

void GridTabOrder::bringIntoView(QQuickItem *item) const
{
    const int index = cardIndex(item);
    // A control in the header scrolls the view back to its beginning so the header shows.
    if (index >= 0)
        QMetaObject::invokeMethod(m_view, "positionViewAtIndex", Q_ARG(int, index), Q_ARG(int, kContain));
    else if (itemHolds(m_view->property("headerItem").value<QQuickItem *>(), item))
        QMetaObject::invokeMethod(m_view, "positionViewAtBeginning");
}

void GridTabOrder::keepFocusInView() const
{
    QQuickItem *focused = m_watch.window() ? m_watch.window()->activeFocusItem() : nullptr;
    // Only a card that holds the keyboard is kept in view; focus elsewhere is left alone.
    if (!m_view || !m_view->isVisible() || !focused || cardIndex(focused) < 0)
        return;
    // the cards still stand where the old size put them until the next frame
    QMetaObject::invokeMethod(m_view, "forceLayout");
    bringIntoView(focused);
}

int GridTabOrder::controlPlace(QQuickItem *control) const
{
    const int index = control && m_view ? cardIndex(control) : -1;
    // Also -1 when the control is not among the controls walked in its card.
    return index < 0 ? -1 : int(cardControls(index).indexOf(control));
}

bool GridTabOrder::focusCard(int index, int place, int reason)
{
    if (!m_view || index < 0 || index >= m_view->property("count").toInt())
        return false;
    const QList<QQuickItem *> controls = cardControls(index);
    if (controls.isEmpty())
        return false;
    // QList::value falls back to the first control when place is out of range, such as the -1 from
    // controlPlace.
    QQuickItem *chosen = controls.value(place, controls.first());
    chosen->forceActiveFocus(Qt::FocusReason(reason));
    bringIntoView(chosen);
    return true;
}

bool GridTabOrder::eventFilter(QObject *watched, QEvent *event)
{
    // Only key presses on the watched window are handled; every other event passes untouched.
    if (!m_view || watched != m_watch.window() || event->type() != QEvent::KeyPress)
        return false;
    const std::optional<bool> forward = tabForward(*static_cast<QKeyEvent *>(event));
    QQuickItem *focused = m_watch.window()->activeFocusItem();
    // When tabForward gives no direction, next stays null and the key passes on.
    QQuickItem *next = forward && focused ? target(focused, *forward) : nullptr;
    if (!next)
        return false;
    next->forceActiveFocus(*forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    bringIntoView(next);
    // Returning true consumes the key, so the window does not also move the focus along its own
    // chain.
    return true;
}

} // namespace kavira

#pragma once

#include "ui/WindowKeyWatch.h"

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace kavira {

// Tab and Shift+Tab through the cards of a GridView in the order of its
// model, bringing each card the keyboard reaches into view. The view keeps
// only the cards near the visible ones alive, and reuses them out of order,
// so the window's own chain would miss the cards out of sight and jump about
// among the others. Inside a card, and among the controls around the cards
// (the view's header), the window's chain holds; the keyboard leaves the
// last card for what follows the cards, and comes to the cards backwards at
// the last one. A card that holds the keyboard stays in view when the view
// is resized and its rows move.
class GridTabOrder : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickItem *view READ view WRITE setView NOTIFY viewChanged)
public:
    explicit GridTabOrder(QObject *parent = nullptr);

    QQuickItem *view() const { return m_view; }
    void setView(QQuickItem *view);

    // Where the control stands in its card's Tab order, or -1 outside every
    // card: how a control is named again once the card has been remade.
    Q_INVOKABLE int controlPlace(QQuickItem *control) const;
    // Gives the keyboard to the card's control at that place in its Tab
    // order (the card's first control when it has no such place), the card
    // scrolled into view; false when the view has no such card.
    Q_INVOKABLE bool focusCard(int index, int place, int reason);

signals:
    void viewChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QQuickItem *content() const;
    // The index of the card that holds the item, or -1 outside every card.
    int cardIndex(const QQuickItem *item) const;
    QQuickItem *cardCell(int index) const;
    // The card's controls in the window's chain order, the card made and in view.
    QList<QQuickItem *> cardControls(int index) const;
    // The first control along the chain that lies in no card.
    QQuickItem *beyondCards(QQuickItem *from, bool forward) const;
    QQuickItem *target(QQuickItem *focused, bool forward) const;
    void bringIntoView(QQuickItem *item) const;
    void keepFocusInView() const;

    QPointer<QQuickItem> m_view;
    WindowKeyWatch m_watch{this};
    QList<QMetaObject::Connection> m_resizes;
};

} // namespace kavira

#pragma once

#include "ui/WindowKeyWatch.h"

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace kavira {

// Tab and Shift+Tab inside an open dialog: while the keyboard is in `scope`,
// they move it to the next (or previous) control of the scope and wrap round
// at its ends, never to what the dialog covers. Watches the key presses of
// the scope's window, since a focused button moves the focus on Tab itself,
// before any item around it hears the key. With the keyboard elsewhere (in a
// dialog opened over this one, say) it lets the key go on.
class DialogFocusTrap : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickItem *scope READ scope WRITE setScope NOTIFY scopeChanged)
    Q_PROPERTY(bool active READ active WRITE setActive NOTIFY activeChanged)
public:
    explicit DialogFocusTrap(QObject *parent = nullptr);

    QQuickItem *scope() const { return m_scope; }
    void setScope(QQuickItem *scope);
    bool active() const { return m_active; }
    void setActive(bool active);

signals:
    void scopeChanged();
    void activeChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool holds(const QQuickItem *item) const;
    // Moves the keyboard on inside the scope; false when it holds none.
    bool moveFocus(QQuickItem *from, bool forward) const;

    QPointer<QQuickItem> m_scope;
    WindowKeyWatch m_watch{this};
    bool m_active = true;
};

} // namespace kavira

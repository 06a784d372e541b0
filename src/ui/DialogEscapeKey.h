#pragma once

#include <QObject>
#include <QPointer>
#include <QWindow>
#include <QtQml/qqmlregistration.h>

namespace kavira {

// The Escape key anywhere in a window, for a dialog while it is open: it
// watches the window's key presses whatever item has the focus (a text
// field included) and leaves them to go on, so every open dialog hears the
// same key. Unlike a Shortcut, two of them never make the key ambiguous.
// An exclusive one keeps the key instead: the dialog opened last hears it
// first, so one press closes that dialog and nothing under it.
class DialogEscapeKey : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QWindow *window READ window WRITE setWindow NOTIFY windowChanged)
    Q_PROPERTY(bool active READ active WRITE setActive NOTIFY activeChanged)
    Q_PROPERTY(bool exclusive READ exclusive WRITE setExclusive NOTIFY exclusiveChanged)
public:
    explicit DialogEscapeKey(QObject *parent = nullptr);
    ~DialogEscapeKey() override;

    QWindow *window() const { return m_window; }
    void setWindow(QWindow *window);
    bool active() const { return m_active; }
    void setActive(bool active);
    bool exclusive() const { return m_exclusive; }
    void setExclusive(bool exclusive);

signals:
    void windowChanged();
    void activeChanged();
    void exclusiveChanged();
    // Comes on the next turn of the event loop: whoever closes the dialog
    // may then destroy it, and this with it.
    void pressed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<QWindow> m_window;
    bool m_active = true;
    bool m_exclusive = false;
};

} // namespace kavira

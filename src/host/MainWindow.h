#pragma once

#include "library/HostServices.h"

#include <QObject>
#include <QPointer>
#include <QSize>

#include <memory>

class QQmlEngine;
class QQuickWindow;

namespace kavira {

class DesktopExternalOpener;
class LibraryApp;

// The one main window ("main"): a Qt Quick ApplicationWindow from
// MainWindow.qml that shows the library application, with the product's
// title, sizes and icon. Drag-and-drop on it becomes DropEvents with
// absolute paths, wherever over the window they happen.
class MainWindow : public QObject {
    Q_OBJECT
public:
    static constexpr QSize kInitialSize{1280, 840};
    static constexpr QSize kMinimumSize{900, 600};

    // Throws kavira::Error when the window cannot be made. `app` may be
    // null, which leaves the window empty; the opener's documents open in
    // windows beside this one and close with it.
    MainWindow(QQmlEngine &engine, LibraryApp *app, DesktopExternalOpener *opener = nullptr);
    ~MainWindow() override;

    QQuickWindow *window() const { return m_window.get(); }
    void show();

    // Brings the window to the front and activates it, unless it is hidden or
    // minimised: a minimised window stays minimised.
    void bringToFront();

signals:
    void dropEventOccurred(const kavira::DropEvent &event);
    // The window was closed, which ends the run.
    void closed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::unique_ptr<QQuickWindow> m_window;
};

} // namespace kavira

#pragma once

#include "library/HostServices.h"

#include <QWidget>

namespace kavira {

// The one main window ("main"): it holds the user interface's root widget and
// turns drag-and-drop on the window into DropEvents with absolute paths.
class MainWindow : public QWidget {
    Q_OBJECT
public:
    static constexpr QSize kInitialSize{1280, 840};
    static constexpr QSize kMinimumSize{900, 600};

    explicit MainWindow(QWidget *content);

    // Brings the window to the front and activates it, unless it is hidden or
    // minimised: a minimised window stays minimised.
    void bringToFront();

signals:
    void dropEventOccurred(const kavira::DropEvent &event);

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
};

} // namespace kavira

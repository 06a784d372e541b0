#pragma once

#include <QQmlEngine>
#include <QSize>

#include <memory>

class QQuickItem;
class QQuickWindow;

namespace kavira {

class TourViewer;

// A window of its own that shows one tour viewer through TourViewerView,
// filling it, the way the library screen shows it: for the preview tool, the
// tour benchmark and the viewer's tests. It chooses the graphics API first,
// as the application's start-up does. The viewer must outlive the stage.
class TourStage {
public:
    TourStage(TourViewer &viewer, QSize size);
    ~TourStage();

    QQuickWindow *window() const { return m_window.get(); }
    // the TourViewerView
    QQuickItem *view() const { return m_view; }
    void show();

private:
    QQmlEngine m_engine;
    std::unique_ptr<QQuickWindow> m_window;
    QQuickItem *m_view = nullptr;
};

} // namespace kavira

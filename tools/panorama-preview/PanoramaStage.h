#pragma once

#include "viewer/renderer/PanoramaSettings.h"

#include <QQmlEngine>
#include <QSize>

#include <memory>

class QQuickWindow;

namespace kavira {

class PanoramaView;

// A window of its own that holds one panorama view filling it, the way the
// tour viewer holds it: for the preview tool, the benchmark and the tests.
// It chooses the graphics API first, as the viewer's start-up does.
class PanoramaStage {
public:
    PanoramaStage(const PanoramaSettings &settings, QSize size);
    ~PanoramaStage();

    QQuickWindow *window() const { return m_window.get(); }
    // null once destroyView() ran
    PanoramaView *view() const { return m_view; }
    void show();
    void destroyView();

private:
    QQmlEngine m_engine;
    std::unique_ptr<QQuickWindow> m_window;
    PanoramaView *m_view = nullptr;
};

} // namespace kavira

/*
 * Builds a window of its own from the inline QML stage and takes its PanoramaView through the
 * window's "view" property, then starts it with the given settings. The engine and window are
 * members, so they live exactly as long as the stage; the engine is declared first, so the window
 * is destroyed before it. In the stage, the view's full-screen requests go to a WindowFullScreen
 * element, and the view's fullScreen follows that element's state. destroyView lets a caller
 * delete the view while the window remains, and the destructor calls it too.
 */
#include "PanoramaStage.h"

#include "core/Error.h"
#include "ui/GraphicsSetup.h"
#include "viewer/renderer/PanoramaView.h"
#include "ui/QmlSupport.h"
#include "viewer/renderer/RendererQmlPlugin.h"

#include <QQmlComponent>
#include <QQuickWindow>

namespace kavira {

namespace {

// the view as a screen declares it, the window holding its full screen
const QByteArray kStage = "import QtQuick\n"
                          "import Kavira.Renderer\n"
                          "import Kavira.Ui\n"
                          "Window {\n"
                          "    id: stage\n"
                          "    readonly property PanoramaView view: panorama\n"
                          "    color: \"black\"\n"
                          "    WindowFullScreen { id: windowFullScreen; window: stage }\n"
                          "    PanoramaView {\n"
                          "        id: panorama\n"
                          "        anchors.fill: parent\n"
                          "        fullScreen: windowFullScreen.active\n"
                          "        onFullScreenRequested: on => windowFullScreen.hold(panorama, on)\n"
                          "        PanoramaOverlay { view: panorama }\n"
                          "    }\n"
                          "}\n";

} // namespace

PanoramaStage::PanoramaStage(const PanoramaSettings &settings, QSize size)
{
    // The graphics API is chosen before the component creates the window.
    chooseGraphicsApi();
    addQmlImportPath(m_engine);
    QQmlComponent component(&m_engine);
    component.setData(kStage, QUrl(QStringLiteral("stage.qml")));
    m_window.reset(qobject_cast<QQuickWindow *>(component.create()));
    if (!m_window)
        throw Error(QStringLiteral("The panorama window cannot be made: %1").arg(component.errorString()));
    m_window->setTitle(QStringLiteral("Panorama"));
    m_window->resize(size);
    // Reading the window's "view" property finds the view directly, with no search by objectName.
    m_view = m_window->property("view").value<PanoramaView *>();
    m_view->start(settings);
}

PanoramaStage::~PanoramaStage()
{
    destroyView();
}

void PanoramaStage::show()
{
    m_window->show();
}

void PanoramaStage::destroyView()
{
    // After this call, view() returns null. A second call deletes a null pointer, which does
    // nothing.
    delete m_view;
    m_view = nullptr;
}

} // namespace kavira

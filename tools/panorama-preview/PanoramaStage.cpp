#include "PanoramaStage.h"

#include "core/Error.h"
#include "viewer/renderer/GraphicsSetup.h"
#include "viewer/renderer/PanoramaView.h"
#include "viewer/renderer/QmlSupport.h"
#include "viewer/renderer/RendererQmlPlugin.h"

#include <QQmlComponent>
#include <QQuickWindow>

namespace kavira {

namespace {

const QByteArray kStage = "import QtQuick\n"
                          "Window {\n"
                          "    color: \"black\"\n"
                          "    Item { objectName: \"stage\"; anchors.fill: parent }\n"
                          "}\n";

} // namespace

PanoramaStage::PanoramaStage(const PanoramaSettings &settings, QSize size)
{
    chooseGraphicsApi();
    addQmlImportPath(m_engine);
    QQmlComponent component(&m_engine);
    component.setData(kStage, QUrl(QStringLiteral("stage.qml")));
    m_window.reset(qobject_cast<QQuickWindow *>(component.create()));
    if (!m_window)
        throw Error(QStringLiteral("The panorama window cannot be made: %1").arg(component.errorString()));
    m_window->setTitle(QStringLiteral("Panorama"));
    m_window->resize(size);
    m_area = m_window->findChild<QQuickItem *>(QStringLiteral("stage"));
    m_view = new PanoramaView(settings, m_area);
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
    delete m_view;
    m_view = nullptr;
}

} // namespace kavira

/*
 * Builds a window from an inline QML document whose root is a black Window filled by a
 * TourViewerView, with the given viewer passed in as its required tourViewer property. The
 * constructor adds the QML import path to its own engine before compiling, takes ownership of the
 * created window, then finds the view by its object name.
 */
#include "TourStage.h"

#include "core/Error.h"
#include "viewer/TourViewer.h"
#include "viewer/ViewerQmlPlugin.h"
#include "ui/GraphicsSetup.h"
#include "ui/QmlSupport.h"

#include <QQmlComponent>
#include <QQuickWindow>

namespace kavira {

namespace {

const QByteArray kStage = "import QtQuick\n"
                          "import Kavira.Viewer\n"
                          "Window {\n"
                          "    id: stage\n"
                          "    required property TourViewer tourViewer\n"
                          "    color: \"black\"\n"
                          "    TourViewerView { objectName: \"tourViewerView\"; viewer: stage.tourViewer }\n"
                          "}\n";

} // namespace

TourStage::TourStage(TourViewer &viewer, QSize size)
{
    chooseGraphicsApi();
    addQmlImportPath(m_engine);
    QQmlComponent component(&m_engine);
    component.setData(kStage, QUrl(QStringLiteral("tour-stage.qml")));
    QObject *made = component.isReady()
                        ? component.createWithInitialProperties({{QStringLiteral("tourViewer"), QVariant::fromValue(&viewer)}})
                        : nullptr;
    // A component that is not ready and a root that is not a QQuickWindow both leave this null.
    m_window.reset(qobject_cast<QQuickWindow *>(made));
    if (!m_window)
        throw Error(QStringLiteral("The tour window cannot be made: %1").arg(component.errorString()));
    m_window->setTitle(viewer.data().projectName);
    m_window->resize(size);
    // Found by the objectName set in kStage.
    m_view = m_window->findChild<QQuickItem *>(QStringLiteral("tourViewerView"));
}

TourStage::~TourStage() = default;

void TourStage::show()
{
    m_window->show();
}

} // namespace kavira

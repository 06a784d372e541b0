#include "viewer/DesktopExternalOpener.h"

#include "core/Error.h"
#include "i18n/OverlayTexts.h"
#include "i18n/ViewerStrings.h"
#include "viewer/PdfPageProvider.h"
#include "viewer/renderer/QmlSupport.h"

#include <QDesktopServices>
#include <QQuickWindow>

namespace kavira {

DesktopExternalOpener::DesktopExternalOpener(QQmlEngine &engine, QObject *parent)
    : ExternalOpener(parent), m_engine(engine)
{
    if (!m_engine.imageProvider(QLatin1String(PdfPageProvider::kId)))
        m_engine.addImageProvider(QLatin1String(PdfPageProvider::kId), new PdfPageProvider);
}

DesktopExternalOpener::~DesktopExternalOpener()
{
    for (const QPointer<QQuickWindow> &window : std::as_const(m_documentWindows))
        delete window.data();
}

void DesktopExternalOpener::openOutside(const QUrl &target)
{
    // What cannot be opened is the system's concern: nothing is reported.
    QDesktopServices::openUrl(target);
}

void DesktopExternalOpener::showPdf(const QUrl &document, const QString &title, const QString &locale)
{
    QObject *made = createFromQml(m_engine, QUrl(QStringLiteral("qrc:/qt/qml/Kavira/Viewer/PdfWindow.qml")),
                                  {{QStringLiteral("source"), document},
                                   {QStringLiteral("documentTitle"), title},
                                   {QStringLiteral("texts"), overlayTexts(locale).textMap()},
                                   {QStringLiteral("locale"), viewerStrings(locale).locale},
                                   {QStringLiteral("dir"), viewerStrings(locale).dir}},
                                  QStringLiteral("The document window"));
    auto *window = qobject_cast<QQuickWindow *>(made);
    if (!window) {
        delete made;
        throw Error(QStringLiteral("The document window is not a window"));
    }
    m_documentWindows.removeAll(nullptr);
    m_documentWindows.append(window);
    connect(window, &QWindow::visibleChanged, window, [window](bool visible) {
        if (!visible)
            window->deleteLater();
    });
    window->show();
    window->requestActivate();
}

} // namespace kavira

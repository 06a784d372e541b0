#include "viewer/DesktopExternalOpener.h"

#include "i18n/OverlayTexts.h"
#include "i18n/ViewerStrings.h"
#include "viewer/PdfPageProvider.h"

#include <QDesktopServices>
#include <QQmlEngine>

namespace kavira {

DesktopExternalOpener::DesktopExternalOpener(QQmlEngine &engine, QObject *parent)
    : ExternalOpener(parent)
{
    if (!engine.imageProvider(QLatin1String(PdfPageProvider::kId)))
        engine.addImageProvider(QLatin1String(PdfPageProvider::kId), new PdfPageProvider);
}

DesktopExternalOpener::~DesktopExternalOpener()
{
    // Emptied while the model still stands, so the windows made from it go
    // before it does.
    m_documents.closeAll();
}

void DesktopExternalOpener::openOutside(const QUrl &target)
{
    // What cannot be opened is the system's concern: nothing is reported.
    QDesktopServices::openUrl(target);
}

void DesktopExternalOpener::showPdf(const QUrl &document, const QString &title, const QString &locale)
{
    m_documents.open({document, title, overlayTexts(locale).textMap(), viewerStrings(locale).locale,
                      viewerStrings(locale).dir});
}

} // namespace kavira

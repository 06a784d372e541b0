#include "viewer/DesktopExternalOpener.h"

#include "i18n/OverlayTexts.h"
#include "i18n/ViewerStrings.h"
#include "library/MemoryLocators.h"
#include "viewer/PdfPageProvider.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QQmlEngine>
#include <QUuid>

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
    QDesktopServices::openUrl(MemoryLocators::isMemoryLocator(target) ? handOver(target) : target);
}

QUrl DesktopExternalOpener::handOver(const QUrl &document)
{
    // A program outside reads files, not this process's memory: it gets a
    // copy under the document's own name, in a folder of this run's that
    // goes when the run ends.
    const std::optional<QByteArray> bytes = MemoryLocators::bytes(document);
    if (!bytes)
        return {};
    if (!m_handedOver)
        m_handedOver = std::make_unique<QTemporaryDir>();
    const QString folder = m_handedOver->filePath(QUuid::createUuid().toString(QUuid::WithoutBraces));
    QFile file(folder + QLatin1Char('/') + document.fileName());
    if (!m_handedOver->isValid() || !QDir().mkpath(folder) || !file.open(QIODevice::WriteOnly)
        || file.write(*bytes) != bytes->size())
        return {};
    return QUrl::fromLocalFile(file.fileName());
}

void DesktopExternalOpener::showPdf(const QUrl &document, const QString &title, const QString &locale)
{
    m_documents.open({document, title, overlayTexts(locale).textMap(), viewerStrings(locale).locale,
                      viewerStrings(locale).dir});
}

} // namespace kavira

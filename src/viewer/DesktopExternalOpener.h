#pragma once

#include "viewer/ExternalOpener.h"
#include "viewer/OpenDocuments.h"

#include <QTemporaryDir>

#include <memory>

class QQmlEngine;

namespace kavira {

// The desktop's opener: the system's handlers through QDesktopServices, and
// PDF files in document windows of the application's own. The windows are
// declared in QML (DocumentWindows.qml) over `documents`; a document stays
// open until its window is closed or the opener goes.
class DesktopExternalOpener : public ExternalOpener {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The host makes the desktop's opener.")
    Q_PROPERTY(kavira::OpenDocuments *documents READ documents CONSTANT)
public:
    // The engine is where the document windows draw their pages from.
    explicit DesktopExternalOpener(QQmlEngine &engine, QObject *parent = nullptr);
    ~DesktopExternalOpener() override;

    void openOutside(const QUrl &target) override;
    void showPdf(const QUrl &document, const QString &title, const QString &locale) override;

    OpenDocuments *documents() { return &m_documents; }

private:
    // A file the system's handler can open for an in-memory document.
    QUrl handOver(const QUrl &document);

    OpenDocuments m_documents;
    // the copies handed over, made only when one is needed
    std::unique_ptr<QTemporaryDir> m_handedOver;
};

} // namespace kavira

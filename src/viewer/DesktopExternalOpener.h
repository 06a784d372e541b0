#pragma once

#include "viewer/ExternalOpener.h"

#include <QList>
#include <QPointer>

class QQmlEngine;
class QQuickWindow;

namespace kavira {

// The desktop's opener: the system's handlers through QDesktopServices, and
// PDF files in document windows (PdfWindow.qml) made in the given engine.
// A document window lives until it is closed or the opener goes.
class DesktopExternalOpener : public ExternalOpener {
    Q_OBJECT
public:
    explicit DesktopExternalOpener(QQmlEngine &engine, QObject *parent = nullptr);
    ~DesktopExternalOpener() override;

    void openOutside(const QUrl &target) override;
    // Throws kavira::Error when the window cannot be made.
    void showPdf(const QUrl &document, const QString &title, const QString &locale) override;

private:
    QQmlEngine &m_engine;
    QList<QPointer<QQuickWindow>> m_documentWindows;
};

} // namespace kavira

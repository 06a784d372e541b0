#pragma once

#include <QObject>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

namespace kavira {

// Where a tour's links and documents go when a visitor opens them: always
// out of the tour, which stays as it was. The overlays decide what may go
// (LinkTargets.h) and hand only that to the opener; the host gives the
// viewer the desktop's opener, tests one they can watch.
class ExternalOpener : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The host hands the viewer its opener.")
public:
    using QObject::QObject;

    // A web, e-mail or telephone address, or a stored document file (on
    // disk or in memory), to the system's handler for it (browser, mail
    // program, dialler, office suite).
    virtual void openOutside(const QUrl &target) = 0;
    // A stored PDF file in a document window of the application's own,
    // labelled in the language `locale` ("en" or "he").
    virtual void showPdf(const QUrl &document, const QString &title, const QString &locale) = 0;
};

} // namespace kavira

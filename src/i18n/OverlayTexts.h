#pragma once

#include <QObject>
#include <QString>
#include <QStringView>
#include <QVariantMap>

namespace kavira {

// The texts the overlays need beyond the viewer table: why a link or a
// document is not opened, the notice on an e-mail field that holds no
// address, and the labels of the video controls and of the document window,
// which a browser would take from its own platform.
struct OverlayTexts {
    Q_GADGET
public:
    Q_PROPERTY(QString linkRefused MEMBER linkRefused CONSTANT)
    QString linkRefused;
    Q_PROPERTY(QString documentRefused MEMBER documentRefused CONSTANT)
    QString documentRefused;
    Q_PROPERTY(QString invalidEmail MEMBER invalidEmail CONSTANT)
    QString invalidEmail;
    Q_PROPERTY(QString play MEMBER play CONSTANT)
    QString play;
    Q_PROPERTY(QString pause MEMBER pause CONSTANT)
    QString pause;
    Q_PROPERTY(QString videoPosition MEMBER videoPosition CONSTANT)
    QString videoPosition;
    Q_PROPERTY(QString previousPage MEMBER previousPage CONSTANT)
    QString previousPage;
    Q_PROPERTY(QString nextPage MEMBER nextPage CONSTANT)
    QString nextPage;
    Q_PROPERTY(QString zoomIn MEMBER zoomIn CONSTANT)
    QString zoomIn;
    Q_PROPERTY(QString zoomOut MEMBER zoomOut CONSTANT)
    QString zoomOut;
    Q_PROPERTY(QString pageOf MEMBER pageOf CONSTANT)
    QString pageOf;
    Q_PROPERTY(QString documentError MEMBER documentError CONSTANT)
    QString documentError;

    // `pageOf` with both numbers filled in.
    QString pageOfCount(int page, int count) const;
    // Every text by key, `pageOf` unfilled, for QML.
    QVariantMap textMap() const;
};

// The texts of a language code: "he" gives Hebrew, any other code English.
const OverlayTexts &overlayTexts(QStringView language);

} // namespace kavira

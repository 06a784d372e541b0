#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringView>
#include <QVariantMap>

namespace kavira {

// Every text of the tour viewer, the mini-map, the hotspot, details and lead
// overlays, exactly as the language gives it; placeholders such as {name}
// are filled by the functions of ViewerStrings. Each text is a property named
// by its key, so the table can be listed and handed to QML whole.
struct ViewerTexts {
    Q_GADGET
public:
    // viewer and mini-map
    Q_PROPERTY(QString loading MEMBER loading CONSTANT)
    QString loading;
    Q_PROPERTY(QString panoramaError MEMBER panoramaError CONSTANT)
    QString panoramaError;
    Q_PROPERTY(QString movingTo MEMBER movingTo CONSTANT)
    QString movingTo;
    Q_PROPERTY(QString noPositions MEMBER noPositions CONSTANT)
    QString noPositions;
    Q_PROPERTY(QString showMap MEMBER showMap CONSTANT)
    QString showMap;
    Q_PROPERTY(QString mapButton MEMBER mapButton CONSTANT)
    QString mapButton;
    Q_PROPERTY(QString enlargeMap MEMBER enlargeMap CONSTANT)
    QString enlargeMap;
    Q_PROPERTY(QString shrinkMap MEMBER shrinkMap CONSTANT)
    QString shrinkMap;
    Q_PROPERTY(QString fullscreenMap MEMBER fullscreenMap CONSTANT)
    QString fullscreenMap;
    Q_PROPERTY(QString exitFullscreenMap MEMBER exitFullscreenMap CONSTANT)
    QString exitFullscreenMap;
    Q_PROPERTY(QString closeFullscreenMap MEMBER closeFullscreenMap CONSTANT)
    QString closeFullscreenMap;
    Q_PROPERTY(QString hideMap MEMBER hideMap CONSTANT)
    QString hideMap;
    Q_PROPERTY(QString close MEMBER close CONSTANT)
    QString close;
    Q_PROPERTY(QString tourMap MEMBER tourMap CONSTANT)
    QString tourMap;
    Q_PROPERTY(QString floorPlanAlt MEMBER floorPlanAlt CONSTANT)
    QString floorPlanAlt;
    Q_PROPERTY(QString goTo MEMBER goTo CONSTANT)
    QString goTo;

    // hotspot dialog, branding panel and lead form
    Q_PROPERTY(QString openDocument MEMBER openDocument CONSTANT)
    QString openDocument;
    Q_PROPERTY(QString openLink MEMBER openLink CONSTANT)
    QString openLink;
    Q_PROPERTY(QString logoAlt MEMBER logoAlt CONSTANT)
    QString logoAlt;
    Q_PROPERTY(QString details MEMBER details CONSTANT)
    QString details;
    Q_PROPERTY(QString about MEMBER about CONSTANT)
    QString about;
    Q_PROPERTY(QString price MEMBER price CONSTANT)
    QString price;
    Q_PROPERTY(QString area MEMBER area CONSTANT)
    QString area;
    Q_PROPERTY(QString rooms MEMBER rooms CONSTANT)
    QString rooms;
    Q_PROPERTY(QString areaValue MEMBER areaValue CONSTANT)
    QString areaValue;
    Q_PROPERTY(QString whatsapp MEMBER whatsapp CONSTANT)
    QString whatsapp;
    Q_PROPERTY(QString whatsappGreeting MEMBER whatsappGreeting CONSTANT)
    QString whatsappGreeting;
    Q_PROPERTY(QString emailAction MEMBER emailAction CONSTANT)
    QString emailAction;
    Q_PROPERTY(QString scheduleVisit MEMBER scheduleVisit CONSTANT)
    QString scheduleVisit;
    Q_PROPERTY(QString fullName MEMBER fullName CONSTANT)
    QString fullName;
    Q_PROPERTY(QString phone MEMBER phone CONSTANT)
    QString phone;
    Q_PROPERTY(QString email MEMBER email CONSTANT)
    QString email;
    Q_PROPERTY(QString message MEMBER message CONSTANT)
    QString message;
    Q_PROPERTY(QString sending MEMBER sending CONSTANT)
    QString sending;
    Q_PROPERTY(QString requestVisit MEMBER requestVisit CONSTANT)
    QString requestVisit;
    Q_PROPERTY(QString sendFailed MEMBER sendFailed CONSTANT)
    QString sendFailed;
    Q_PROPERTY(QString leadSuccessDefault MEMBER leadSuccessDefault CONSTANT)
    QString leadSuccessDefault;
};

// The viewer string table of one language.
struct ViewerStrings {
    QString locale; // "en" or "he"
    QString dir;    // "ltr" or "rtl"
    ViewerTexts text;
    // Laid over the panorama view's own English control labels
    // (builtInRendererLabels): Hebrew replaces them, English keeps them (so
    // this is empty for English). Keys it lacks keep their English text.
    QHash<QString, QString> rendererLabels;
    // What the panorama view says where 3-D rendering cannot start.
    QString renderingUnavailable;

    // The texts built from arguments.
    QString movingTo(const QString &name) const;
    QString floorPlanAlt(const QString &name) const;
    QString goTo(const QString &name) const;
    QString about(const QString &name) const;
    // `area` is the number already written in its shortest decimal form.
    QString areaValue(const QString &area) const;
    QString whatsappGreeting(const QString &name) const;

    // `locale`, `dir` and every text by key, placeholders unfilled: what QML
    // binds to. The renderer labels go to the panorama view, not to QML.
    QVariantMap textMap() const;
};

// The table of a language code: "he" gives Hebrew, any other code (or none)
// English.
const ViewerStrings &viewerStrings(QStringView language);

// The panorama view's control labels by key, in English: what it shows
// where a language lays no label of its own over them.
const QHash<QString, QString> &builtInRendererLabels();

} // namespace kavira

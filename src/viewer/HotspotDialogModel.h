#pragma once

#include "viewer/ExternalOpener.h"
#include "viewer/LinkTargets.h"
#include "viewer/OverlayValues.h"

#include <QObject>
#include <QPointer>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace kavira {

struct ViewerStrings;

// What the hotspot dialog shows for the open hotspot, and where its link
// button leads. HotspotDialog.qml binds to it.
class HotspotDialogModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // inputs: the viewer's text map (ViewerStrings::textMap), an OpenHotspot,
    // and where links and documents go
    Q_PROPERTY(QVariantMap strings READ strings WRITE setStrings NOTIFY changed)
    Q_PROPERTY(QVariant hotspot READ hotspot WRITE setHotspot NOTIFY changed)
    Q_PROPERTY(kavira::ExternalOpener *opener READ opener WRITE setOpener NOTIFY changed)

    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString icon READ icon NOTIFY changed) // empty: none
    Q_PROPERTY(QString description READ description NOTIFY changed) // empty: none
    Q_PROPERTY(Content content READ content NOTIFY changed)
    Q_PROPERTY(QString mediaUrl READ mediaUrl NOTIFY changed) // the image or the film
    Q_PROPERTY(QString linkGlyph READ linkGlyph NOTIFY changed)
    Q_PROPERTY(QString linkText READ linkText NOTIFY changed)
    Q_PROPERTY(bool linkOpens READ linkOpens NOTIFY changed)
    // why the link button is disabled; empty when it opens
    Q_PROPERTY(QString linkRefusal READ linkRefusal NOTIFY changed)
    // the video controls' labels and the like, in the strings' language
    Q_PROPERTY(QVariantMap overlayTexts READ overlayTexts NOTIFY changed)

public:
    // What follows the description. A type whose condition fails (an image
    // without media, a link without a target) shows nothing more.
    enum class Content { Nothing, Image, Video, Link };
    Q_ENUM(Content)

    explicit HotspotDialogModel(QObject *parent = nullptr);

    QVariantMap strings() const { return m_strings; }
    void setStrings(const QVariantMap &strings);
    QVariant hotspot() const;
    void setHotspot(const QVariant &hotspot);
    ExternalOpener *opener() const { return m_opener; }
    void setOpener(ExternalOpener *opener);

    QString title() const;
    QString icon() const;
    QString description() const;
    Content content() const;
    QString mediaUrl() const;
    QString linkGlyph() const;
    QString linkText() const;
    bool linkOpens() const;
    QString linkRefusal() const;
    QVariantMap overlayTexts() const;

    // Sends the link button's target where it goes; a refused target, or no
    // link at all, does nothing.
    Q_INVOKABLE void openLink();

signals:
    void changed();

private:
    const ViewerStrings &texts() const;
    QString locale() const;
    // the link button's target; refused when there is no link
    LinkTarget target() const;

    QVariantMap m_strings;
    std::optional<TourHotspot> m_hotspot;
    QPointer<ExternalOpener> m_opener;
};

} // namespace kavira

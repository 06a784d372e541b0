#pragma once

#include "i18n/ViewerStrings.h"

#include <QHash>
#include <QString>
#include <QStringList>

namespace kavira {

// What a panorama view is created with; read once, never changed later.
struct PanoramaSettings {
    QString panorama;          // locator of the first panorama
    QString thumbnail;         // locator of its thumbnail; empty: none
    QString caption;
    double openingYawDegrees = 0.0;
    double openingPitchDegrees = 0.0;
    // the navigation bar's items in order: "zoom", "move", "caption", "fullscreen"
    QStringList navigation{QStringLiteral("zoom"), QStringLiteral("move"), QStringLiteral("caption"),
                           QStringLiteral("fullscreen")};
    QString loadingText;
    // laid over the built-in English control labels, key by key
    QHash<QString, QString> labels;
    // shown in place of the panorama where 3-D rendering cannot start
    QString unavailableText = viewerStrings(u"en").renderingUnavailable;
};

} // namespace kavira

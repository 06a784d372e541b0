#pragma once

#include <QHash>
#include <QString>
#include <QStringView>

namespace kavira {

// The labels a language lays over the panorama view's built-in English
// control labels: the Hebrew table for "he", none for English. Keys it lacks
// keep their English text (the loading caption stays "Loading...").
const QHash<QString, QString> &rendererLabels(QStringView locale);

} // namespace kavira

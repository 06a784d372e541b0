#pragma once

#include <QString>

namespace kavira {

// Fixed product settings shared by the viewer and the command-line tool, so
// both find the same data directory and single-instance lock.
inline const QString kProductName = QStringLiteral("Kavira Viewer");
inline const QString kProductVersion = QStringLiteral(KAVIRA_VERSION);
// Names the per-user data directory and the single-instance lock.
inline const QString kApplicationId = QStringLiteral("app.kavira.viewer");
inline const QString kLinkScheme = QStringLiteral("kavira");

// The per-user application-data directory: roaming AppData on Windows,
// $XDG_DATA_HOME (or ~/.local/share) elsewhere, followed by the identifier.
QString perUserDataDirectory();

} // namespace kavira

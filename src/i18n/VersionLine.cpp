/*
 * Builds the one-line summary of a published version by joining its present parts with " · ". The
 * version, date and size are each wrapped in their own left-to-right isolate, while the file count
 * and the installed tag come from the language table as they are.
 */
#include "i18n/VersionLine.h"

#include "i18n/FormatSize.h"
#include "i18n/LibraryStrings.h"
#include "i18n/ShortDate.h"
#include "i18n/ShownText.h"

#include <QStringList>

namespace kavira {

QString versionLine(const VersionLineParts &parts, const LibraryStrings &strings)
{
    // The "v" sits inside the isolate together with the number. For example, version 7 becomes an
    // isolate of "v7", so the letter never drifts away from its number in a right-to-left line.
    QStringList shown{isolated(QStringLiteral("v%1").arg(parts.version), ArgumentDirection::LeftToRight)};
    if (parts.publishedAt && !parts.publishedAt->isEmpty())
        shown << isolated(shortDate(*parts.publishedAt), ArgumentDirection::LeftToRight);
    // Presence is what decides, not the value: an assetCount or fileSize of 0 is still shown.
    if (parts.assetCount)
        shown << strings.filesCount(*parts.assetCount);
    if (parts.fileSize)
        shown << isolated(formatSize(*parts.fileSize), ArgumentDirection::LeftToRight);
    if (parts.installed)
        shown << strings.text.installedTag;
    return shown.join(QStringLiteral(" · "));
}

} // namespace kavira

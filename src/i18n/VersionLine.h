#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

namespace kavira {

struct LibraryStrings;

// What the line of one published version shows. Each optional part is left
// out of the line when it is absent.
struct VersionLineParts {
    qint64 version = 0;
    std::optional<QString> publishedAt; // a timestamp text; left out when empty too
    std::optional<qint64> assetCount;
    std::optional<qint64> fileSize; // bytes
    bool installed = false;
};

// One published version as the update dialog lists it, in the language of
// `strings`: "v{version} · {date} · {n} files · {size} · installed". The line
// takes the screen's direction; its version, date and size are left-to-right
// isolates.
QString versionLine(const VersionLineParts &parts, const LibraryStrings &strings);

} // namespace kavira

#pragma once

#include "package/Json.h"

#include <QList>
#include <QString>

#include <optional>

namespace kavira {

// One published version of a tour, as the office lists it.
struct PackageVersionInfo {
    qint64 version = 0;
    // Each of these is absent when the office left it out, sent null, or
    // sent something of another kind.
    std::optional<QString> publishedAt; // a timestamp text
    std::optional<qint64> assetCount;
    std::optional<qint64> fileSize; // bytes

    friend bool operator==(const PackageVersionInfo &, const PackageVersionInfo &) = default;
};

// What the office publishes about a tour: the `data` of its package-info answer.
struct PackageInfo {
    // The newest published version; absent when the answer has no integral
    // number there, which never counts as newer than anything installed.
    std::optional<qint64> latestVersion;
    // In the order the office gave them; entries without an integral
    // `version` are left out, since the version is what names a line.
    QList<PackageVersionInfo> versions;

    friend bool operator==(const PackageInfo &, const PackageInfo &) = default;
};

// Reads the `data` object of a package-info answer. Unknown fields are ignored.
PackageInfo packageInfoFromJson(const Json &data);

} // namespace kavira

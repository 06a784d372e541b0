#pragma once

#include "package/Json.h"

#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

namespace kavira {

// The format version this application reads.
inline constexpr QStringView kSupportedFormatVersion = u"1.1.0";

// The content of manifest.json, unlisted fields dropped.
struct PackageManifest {
    QString formatName;           // "kavira"
    QString formatVersion;        // digits.digits.digits, supported
    QString projectId;
    qint64 projectVersion = 1;    // > 0
    QString projectName;
    QString createdAt;            // document timestamp
    QString minimumViewerVersion; // digits.digits.digits, form only
    QString entryFile;            // archive path of the project document
    qint64 totalSize = 0;         // >= 0
    qint64 assetCount = 0;        // >= 0, equals the checksum list's size
    QString checksumAlgorithm;    // "sha256"

    bool operator==(const PackageManifest &) const = default;
};

// validateManifest's result: a manifest, or the messages (without the
// "manifest: " prefix that verifyPackage adds), in the order of the fields in
// PackageManifest; the format version's support is judged only when every
// field is valid.
struct ManifestValidation {
    std::optional<PackageManifest> manifest;
    QStringList errors;

    bool ok() const { return manifest.has_value(); }
};

ManifestValidation validateManifest(const Json &value);

// isFormatSupported: same major, and a lower minor or the same minor
// with a patch not higher than the supported one.
bool isFormatSupported(QStringView version, QStringView supported = kSupportedFormatVersion);

} // namespace kavira

#pragma once

#include "package/Json.h"
#include "support/ZipBuilder.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

namespace kavira::test {

// A tour package built in code. It starts valid (validTour) and a test
// changes what makes its case special: a file, a listed digest, the list's
// order, a manifest field, the raw text of manifest.json or checksums.json.
//
// Archive order: manifest.json, checksums.json, then `files` in order, then
// whatever the test adds through zip().
struct PackageBuilder {
    using File = std::pair<QString, QByteArray>;
    using Listed = std::pair<QString, QString>; // path, digest

    // The content files, in archive order.
    QList<File> files;
    // The checksum list; when unset, every file of `files` in that order with its right digest.
    std::optional<QList<Listed>> checksumList;
    // Manifest fields set over the computed manifest (assetCount = list size,
    // totalSize = sum of file sizes), and fields taken out of it.
    Json manifestFields = Json::object();
    QStringList manifestRemovals;
    // Raw replacements for the two special files, byte for byte.
    std::optional<QByteArray> manifestText;
    std::optional<QByteArray> checksumsText;
    bool includeManifest = true;
    bool includeChecksums = true;

    // project.json, floors/ground.json, media/pano-1.jpg, media/pano-2.jpg.
    static PackageBuilder validTour();
    // An empty package: no files, an empty list, a manifest asking for project.json.
    static PackageBuilder empty();

    // Replaces the file of that path in place, or appends it.
    PackageBuilder &setFile(const QString &path, const QByteArray &bytes);
    PackageBuilder &setJsonFile(const QString &path, const Json &value);
    PackageBuilder &removeFile(const QString &path);
    PackageBuilder &setManifestField(const QString &key, const Json &value);
    // The project's published version, in project.json and in the manifest.
    PackageBuilder &setProjectVersion(qint64 version);
    PackageBuilder &removeManifestField(const QString &key);

    // The content files by path, as an installed property's folder holds them.
    QMap<QString, QByteArray> filesByPath() const;
    // The list as it will be written (explicit or computed).
    QList<Listed> effectiveChecksumList() const;
    // The manifest as it will be written.
    Json manifest() const;

    // The archive with every entry, for tests that add hostile entries.
    ZipBuilder zip() const;
    QByteArray build() const { return zip().build(); }
};

} // namespace kavira::test

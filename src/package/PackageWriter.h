#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace kavira {

// One file of a package to be written: archive path and bytes.
struct PackageSourceFile {
    QString path;
    QByteArray bytes;
};

struct PackOptions {
    // The manifest's createdAt; empty: the project's publishedAt, so the same
    // files always give the same package.
    QString createdAt;
};

// Builds a valid package from project.json, the floor files and the media:
// the checksum list (project.json, then the floor files in floorFiles order,
// then every other file by path), a manifest filled from project.json (format
// 1.1.0, sha256, totalSize the sum of the file sizes, assetCount the number of
// files), documents deflated, already compressed media (JPEG, PNG, MP4, ...)
// stored. Deterministic. Throws kavira::Error when project.json is missing or
// not a valid project document, a path is unsafe, or createdAt is not a
// document timestamp. Does not verify its output: callers run verifyPackage.
QByteArray writePackage(const QList<PackageSourceFile> &files, const PackOptions &options = {});

// Reads every regular file under dir (recursively, hidden files included) as
// package files with `/`-separated relative paths; a manifest.json or
// checksums.json at the top is left out, as writePackage makes its own.
// Throws kavira::Error when the folder or a file cannot be read.
QList<PackageSourceFile> readPackageFolder(const QString &dir);

} // namespace kavira

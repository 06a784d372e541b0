#pragma once

#include "package/FloorDocument.h"
#include "package/PackageFiles.h"
#include "package/PackageSource.h"
#include "package/ProjectDocument.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QList>
#include <QStringList>

#include <optional>

namespace kavira {

// The success result of loadPackage.
struct PackageContents {
    ProjectDocument project;      // from the manifest's entry file
    QList<FloorDocument> floors;  // one per project.floorFiles element, in that order
    PackageFiles files;           // the verified files, in checksum-list order
    qint64 assetCount = 0;        // the manifest's
    qint64 totalSize = 0;         // the manifest's
};

// loadPackage's result: the contents, or the messages (never both).
struct LoadResult {
    std::optional<PackageContents> contents;
    QStringList errors;

    bool ok() const { return contents.has_value(); }
};

// loadPackage: the four loading steps (verifyPackage first) on a worker thread.
// What the import pipeline calls. Fails with kavira::Error carrying the
// underlying reader's message when an entry cannot be read or inflated, or the
// entry file or a floor file is not JSON.
QCoro::Task<LoadResult> loadPackage(PackageSource source);

// The same on the calling thread. For worker threads and tools; code on the
// UI thread awaits loadPackage.
LoadResult loadPackageBlocking(const PackageSource &source);

} // namespace kavira

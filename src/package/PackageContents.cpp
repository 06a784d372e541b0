/*
 * Loads a package in stages: verification first, then the entry file's project document, then each
 * floor file the project lists. Each stage stops at its first failure with one message. A success
 * moves the project, the floors and the verified files into PackageContents. loadPackage runs the
 * same blocking path on a worker thread and resumes the awaiting coroutine with its result.
 */
#include "package/PackageContents.h"

#include "core/Error.h"
#include "package/VerifiedPackage.h"
#include "package/WorkerThread.h"

#include <QCoro/QCoroFuture>

namespace kavira {

namespace {

LoadResult failure(QStringList errors)
{
    LoadResult result;
    result.errors = std::move(errors);
    return result;
}

} // namespace

LoadResult loadPackageBlocking(const PackageSource &source)
{
    // Nothing of a package is parsed before its files are known to be intact.
    VerificationResult verification = verifyPackageBlocking(source);
    if (!verification.ok())
        return failure(verification.errors);
    VerifiedPackage &package = *verification.package;

    // The project document (verification guarantees it is in files).
    const QString &entryFile = package.manifest.entryFile;
    // parseDocumentBytes throws kavira::Error on non-JSON, and that error leaves this function
    // rather than becoming a LoadResult message. Only a structure the rules reject becomes a
    // message.
    std::optional<ProjectDocument> project = parseProjectDocument(parseDocumentBytes(entryFile, package.files.find(entryFile).value()));
    if (!project)
        return failure({QStringLiteral("project.json has an unsupported structure")});

    // The floor documents, in the project's order; the first failure ends the load.
    QList<FloorDocument> floors;
    floors.reserve(project->floorFiles.size());
    for (const QString &path : std::as_const(project->floorFiles)) {
        const std::optional<QByteArray> floorBytes = package.files.find(path);
        // The project can name a floor file that is absent from the verified files; this is
        // reported by path.
        if (!floorBytes)
            return failure({QStringLiteral("floor file missing: %1").arg(path)});
        std::optional<FloorDocument> floor = parseFloorDocument(parseDocumentBytes(path, *floorBytes));
        if (!floor)
            return failure({QStringLiteral("%1 has an unsupported structure").arg(path)});
        floors.append(std::move(*floor));
    }

    // 4.
    LoadResult result;
    result.contents = PackageContents{std::move(*project), std::move(floors), std::move(package.files),
                                      package.manifest.assetCount, package.manifest.totalSize};
    return result;
}

QCoro::Task<LoadResult> loadPackage(PackageSource source)
{
    // The source is moved into the capture, so it lives for as long as the worker runs.
    QFuture<LoadResult> work = detail::onWorkerThread([source = std::move(source)] { return loadPackageBlocking(source); });
    co_return co_await work;
}

} // namespace kavira

#include "acquisition/ImportPackage.h"

#include "acquisition/ImportQueue.h"
#include "core/Error.h"
#include "library/Stamps.h"
#include "package/WorkerThread.h"

#include <QCoro/QCoroFuture>

namespace kavira {

namespace {

int countPositions(const QList<FloorDocument> &floors)
{
    int count = 0;
    for (const FloorDocument &floor : floors)
        count += int(floor.positions.size());
    return count;
}

// Only the first panorama's thumbnail can be the cover.
std::optional<QString> coverFile(const ProjectDocument &project)
{
    if (project.panoramas.isEmpty())
        return std::nullopt;
    return project.panoramas.first().thumbnailFile;
}

PropertyRecord buildRecord(const PackageContents &contents, const std::optional<QString> &sourceUrl,
                           const std::optional<QString> &collection)
{
    const ProjectInfo &project = contents.project.project;
    PropertyRecord record;
    record.projectId = project.id;
    record.name = project.name;
    record.address = project.address;
    record.version = project.version;
    record.assetCount = contents.assetCount;
    record.totalSize = contents.totalSize;
    record.floorsCount = int(contents.project.floorFiles.size());
    record.positionsCount = countPositions(contents.floors);
    record.coverFile = coverFile(contents.project);
    record.dirName = project.id;
    record.importedAt = currentTimestamp();
    record.sourceUrl = sourceUrl;
    record.collection = collection;
    return record;
}

// Best effort: the install already failed and reports that failure.
QCoro::Task<> discardStaged(Platform &platform, const QString &projectId)
{
    try {
        co_await platform.discardStagedProperty(projectId);
    } catch (const Error &) {
    }
}

QCoro::Task<ImportOutcome> replaceInstalled(std::shared_ptr<Platform> platform,
                                            std::shared_ptr<const PackageContents> contents,
                                            std::optional<QString> sourceUrl, qint64 fromVersion)
{
    ImportOutcome outcome;
    outcome.status = ImportOutcome::Status::Updated;
    outcome.record = co_await installProperty(std::move(platform), std::move(contents), std::move(sourceUrl));
    outcome.fromVersion = fromVersion;
    co_return outcome;
}

// What the user's confirmation runs, possibly long after the import that
// prepared it: it waits for its own turn.
QCoro::Task<ImportOutcome> proceedWithReplacement(std::shared_ptr<Platform> platform,
                                                  std::shared_ptr<const PackageContents> contents,
                                                  std::optional<QString> sourceUrl, qint64 fromVersion)
{
    const ImportTurn turn = co_await waitForImportTurn();
    co_return co_await replaceInstalled(std::move(platform), std::move(contents), std::move(sourceUrl),
                                        fromVersion);
}

} // namespace

QCoro::Task<PropertyRecord> installProperty(std::shared_ptr<Platform> platform,
                                            std::shared_ptr<const PackageContents> contents,
                                            std::optional<QString> sourceUrl)
{
    const QString projectId = contents->project.project.id;
    // A fresh start. The desktop store refuses an unsafe directory name
    // here, before anything is written.
    co_await platform->discardStagedProperty(projectId);

    // The installed copy stays untouched until every new file is written.
    // Each file is read from the package into one buffer, used again for
    // the next once the store has written it: no file's bytes are held
    // longer than its write, and none lands in fresh memory.
    const PackageFiles &files = contents->files;
    QByteArray buffer;
    std::optional<Error> readFailure;
    std::optional<Error> writeFailure;
    for (qsizetype i = 0; i < files.size() && !readFailure && !writeFailure; ++i) {
        try {
            QFuture<void> reading = detail::onWorkerThread([&files, i, &buffer] { files.readInto(i, buffer); });
            co_await reading;
        } catch (const Error &error) {
            readFailure = error;
            break;
        }
        try {
            co_await platform->stagePropertyFile(projectId, files.path(i), buffer);
        } catch (const Error &error) {
            writeFailure = error;
        }
    }
    if (readFailure || writeFailure) {
        co_await discardStaged(*platform, projectId);
        if (readFailure)
            throw *readFailure;
        throw Error(kSavingFailedMessage, *writeFailure);
    }

    std::optional<Error> lookupFailure;
    std::optional<PropertyRecord> stored;
    try {
        stored = co_await platform->getProperty(projectId);
    } catch (const Error &error) {
        lookupFailure = error;
    }
    if (lookupFailure) {
        co_await discardStaged(*platform, projectId);
        throw *lookupFailure;
    }
    PropertyRecord record = buildRecord(*contents, sourceUrl, stored ? stored->collection : std::nullopt);
    // Swaps the files in and stores the record; the store undoes its own
    // failure, so the installed copy and its record survive it.
    co_await platform->commitStagedProperty(record);
    co_return record;
}

QCoro::Task<ImportOutcome> importPackage(std::shared_ptr<Platform> platform, PackageSource package,
                                         ImportOptions options)
{
    const ImportTurn turn = co_await waitForImportTurn();

    LoadResult loaded = co_await loadPackage(std::move(package));
    if (!loaded.ok()) {
        ImportOutcome invalid;
        invalid.status = ImportOutcome::Status::Invalid;
        invalid.errors = loaded.errors;
        co_return invalid;
    }
    auto contents = std::make_shared<const PackageContents>(std::move(*loaded.contents));
    const ProjectInfo &project = contents->project.project;

    const std::optional<PropertyRecord> installed = co_await platform->getProperty(project.id);
    if (!installed) {
        ImportOutcome imported;
        imported.status = ImportOutcome::Status::Imported;
        imported.record = co_await installProperty(platform, contents, options.sourceUrl);
        co_return imported;
    }
    if (options.autoReplace)
        co_return co_await replaceInstalled(platform, contents, options.sourceUrl, installed->version);

    ImportOutcome ask;
    ask.status = ImportOutcome::Status::NeedsConfirmation;
    ask.reason = installed->version == project.version ? ImportOutcome::Reason::SameVersion
                                                       : ImportOutcome::Reason::VersionChange;
    ask.installed = installed;
    ask.incomingVersion = project.version;
    // The closure holds the loaded package; the coroutine copies what it
    // needs into its own frame, so dropping the outcome mid-run is safe.
    ask.proceed = [platform, contents, sourceUrl = options.sourceUrl, fromVersion = installed->version] {
        return proceedWithReplacement(platform, contents, sourceUrl, fromVersion);
    };
    co_return ask;
}

} // namespace kavira

/*
 * Builds a TourData from an installed property. It reads project.json and then each listed floor
 * file, awaiting every read and locator request before starting the next. readDocument gets the
 * bytes through the Platform and runs the parsing and checking on a worker thread, where a parser
 * returning nothing becomes an Error naming the path. Thumbnail locators are the only failures
 * swallowed; any other failure ends the coroutine with its exception.
 */
#include "viewer/tour/LoadTour.h"

#include "core/Error.h"
#include "package/FloorDocument.h"
#include "package/Json.h"
#include "package/WorkerThread.h"

#include <QCoro/QCoroFuture>

namespace kavira {

namespace {

// The file name is fixed: the manifest's entry file is not consulted here.
const QString kProjectFile = QStringLiteral("project.json");

template<typename Document>
Document checkDocument(const QString &path, const QByteArray &bytes,
                       std::optional<Document> (*parse)(const Json &))
{
    // Runs on the worker thread. Only an empty optional is turned into an Error here.
    std::optional<Document> document = parse(parseDocumentBytes(path, bytes));
    if (!document)
        throw Error(QStringLiteral("%1 has an unsupported structure").arg(path));
    return std::move(*document);
}

// Reads one document through the store, then decodes and checks it on a
// worker thread.
template<typename Document>
QCoro::Task<Document> readDocument(Platform &platform, QString dirName, QString path,
                                   std::optional<Document> (*parse)(const Json &))
{
    QCoro::Task<QByteArray> reading = platform.readPropertyFile(dirName, path);
    const QByteArray bytes = co_await std::move(reading);
    // The lambda captures path, bytes and the parser by value, so the worker owns its copies.
    QFuture<Document> checking = detail::onWorkerThread([path, bytes, parse] { return checkDocument(path, bytes, parse); });
    co_return co_await checking;
}

QCoro::Task<std::optional<QString>> optionalUrl(Platform &platform, QString dirName, std::optional<QString> file)
{
    // An absent file costs no store request.
    if (!file)
        co_return std::nullopt;
    QCoro::Task<QString> asking = platform.fileUrl(dirName, *file);
    co_return co_await std::move(asking);
}

// A thumbnail only lets the panorama show sooner, and a package need not hold
// the files it names: one that the store cannot name is no thumbnail.
QCoro::Task<std::optional<QString>> thumbnailUrl(Platform &platform, QString dirName, std::optional<QString> file)
{
    // Only kavira::Error is caught; any other exception still propagates.
    try {
        QCoro::Task<std::optional<QString>> asking = optionalUrl(platform, dirName, std::move(file));
        co_return co_await std::move(asking);
    } catch (const Error &) {
        co_return std::nullopt;
    }
}

} // namespace

// The shared_ptr is copied into the coroutine frame, which keeps the platform alive across every
// suspension.
QCoro::Task<TourData> loadTour(std::shared_ptr<Platform> platform, PropertyRecord record)
{
    const QString dirName = record.dirName;
    TourData tour;

    QCoro::Task<ProjectDocument> readingProject = readDocument(*platform, dirName, kProjectFile, &parseProjectDocument);
    const ProjectDocument project = co_await std::move(readingProject);
    tour.projectName = project.project.name;

    // Floors follow floorFiles. Each floor's positions are appended right after it, tagged with
    // that floor document's id.
    for (const QString &path : project.floorFiles) {
        QCoro::Task<FloorDocument> readingFloor = readDocument(*platform, dirName, path, &parseFloorDocument);
        const FloorDocument floor = co_await std::move(readingFloor);
        QCoro::Task<std::optional<QString>> askingPlan = optionalUrl(*platform, dirName, floor.planFile);
        std::optional<QString> planUrl = co_await std::move(askingPlan);
        // A floor without a plan file gets a null planUrl.
        tour.floors.append(TourFloor{floor.id, floor.name, std::move(planUrl)});
        for (const PositionEntry &entry : floor.positions)
            tour.positions.append(TourPosition{entry.id, entry.panoramaId, entry.name, floor.id, entry.xNormalized,
                                               entry.yNormalized, entry.orientationDegrees, entry.isStartPosition,
                                               entry.isVisible});
    }

    for (const PanoramaEntry &entry : project.panoramas) {
        // Unlike the thumbnail, the panorama's own locator must succeed or the load fails.
        QCoro::Task<QString> asking = platform->fileUrl(dirName, entry.file);
        QString url = co_await std::move(asking);
        QCoro::Task<std::optional<QString>> askingThumbnail = thumbnailUrl(*platform, dirName, entry.thumbnailFile);
        std::optional<QString> thumbnail = co_await std::move(askingThumbnail);
        tour.panoramas.append(TourPanorama{entry.id, std::move(url), entry.initialYaw, entry.initialPitch,
                                           std::move(thumbnail)});
    }

    // Copied unchanged; no connection is checked against the positions here.
    tour.connections = project.connections;

    for (const HotspotEntry &entry : project.hotspots) {
        QCoro::Task<std::optional<QString>> asking = optionalUrl(*platform, dirName, entry.mediaFile);
        std::optional<QString> mediaUrl = co_await std::move(asking);
        tour.hotspots.append(TourHotspot{entry.id, entry.panoramaId, entry.type, entry.title, entry.description,
                                         entry.icon, entry.actionValue, entry.yaw, entry.pitch, std::move(mediaUrl),
                                         entry.isVisible});
    }

    // Without branding in the project, tour.branding stays empty.
    if (const std::optional<BrandingSettings> &branding = project.branding) {
        QCoro::Task<std::optional<QString>> asking = optionalUrl(*platform, dirName, branding->logoFile);
        std::optional<QString> logoUrl = co_await std::move(asking);
        tour.branding = TourBranding{branding->enabled, std::move(logoUrl), branding->brandColor,
                                     branding->contactName, branding->contactPhone, branding->contactEmail,
                                     branding->contactWhatsapp, branding->price, branding->areaSqm,
                                     branding->rooms, branding->marketingDescription};
    }
    tour.display = project.display;
    co_return tour;
}

} // namespace kavira

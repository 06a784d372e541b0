// libFuzzer entry point for opening a tour: loadTour over the in-memory store,
// then every geometry function over what it assembled.
//
// The input is documents separated by NUL bytes: the first is stored as
// project.json, the others under the names of its floorFiles, in order. Every
// text found in the documents is also stored as a small file, so that
// locators can be made and the load gets past them to the geometry. The
// first 16 bytes are read as two angles as well, for normalizeDegrees and
// addDegrees. A broken invariant traps.

#include "core/Error.h"
#include "library/BrowserDemoPlatform.h"
#include "package/Json.h"
#include "support/TaskOutcome.h"
#include "viewer/tour/Degrees.h"
#include "viewer/tour/LoadTour.h"
#include "viewer/tour/NavigationArrow.h"
#include "viewer/tour/RequestedLocators.h"
#include "viewer/tour/TourGeometry.h"

#include <QCoreApplication>
#include <QSet>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

using namespace kavira;

namespace {

void check(bool condition)
{
    if (!condition)
        __builtin_trap();
}

// Worker threads report back through the event loop, which needs an application.
void ensureApplication()
{
    static int argc = 1;
    static char name[] = "fuzz-load-tour";
    static char *argv[] = {name, nullptr};
    static QCoreApplication application(argc, argv);
}

std::optional<Json> leniently(QByteArrayView bytes)
{
    try {
        return parseDocumentBytes(QStringLiteral("fuzz"), bytes);
    } catch (const Error &) {
        return std::nullopt;
    }
}

void collectTexts(const Json &value, QSet<QString> &texts)
{
    constexpr qsizetype kMostTexts = 256;
    if (texts.size() >= kMostTexts)
        return;
    if (value.is_string())
        texts.insert(jsonString(value));
    else if (value.is_structured())
        for (const Json &item : value)
            collectTexts(item, texts);
}

// loadTour run to its end; nothing when it fails.
std::optional<TourData> load(std::shared_ptr<Platform> platform)
{
    PropertyRecord record;
    record.projectId = record.dirName = QStringLiteral("fuzz");
    try {
        return test::await(loadTour(std::move(platform), std::move(record)));
    } catch (const Error &) {
        return std::nullopt;
    }
}

bool inRange(double degrees)
{
    return degrees >= 0 && degrees < 360 && !std::signbit(degrees);
}

void checkAngles(const std::uint8_t *data, std::size_t size)
{
    if (size < 2 * sizeof(double))
        return;
    double a = 0;
    double b = 0;
    std::memcpy(&a, data, sizeof a);
    std::memcpy(&b, data + sizeof a, sizeof b);
    if (std::isfinite(a))
        check(inRange(normalizeDegrees(a)));
    if (std::isfinite(a) && std::isfinite(b) && std::isfinite(a + b))
        check(inRange(addDegrees(a, b)));
}

void checkGeometry(const TourData &tour)
{
    // Large tours are walked in part: the checks are per position.
    constexpr qsizetype kMostWalked = 48;
    QSet<QString> panoramaIds;
    QSet<QString> panoramaUrls;
    for (const TourPanorama &panorama : tour.panoramas) {
        panoramaIds.insert(panorama.id);
        panoramaUrls.insert(panorama.url);
    }

    const QList<TourPosition> visible = visiblePositions(tour);
    QSet<QString> visibleIds;
    for (const TourPosition &position : visible) {
        check(position.isVisible && panoramaIds.contains(position.panoramaId));
        visibleIds.insert(position.id);
    }

    const std::optional<TourPosition> start = startPosition(tour);
    check(start.has_value() == !visible.isEmpty());
    if (start) {
        const auto marked = std::find_if(visible.cbegin(), visible.cend(),
                                         [](const TourPosition &p) { return p.isStartPosition; });
        check(*start == (marked != visible.cend() ? *marked : visible.first()));
    }

    for (const TourFloor &floor : mapFloors(tour))
        check(floor.planUrl && tour.floors.contains(floor));

    RequestedLocators viewer;
    QSet<QString> requested;
    for (const TourPosition &position : visible.first(std::min(kMostWalked, visible.size()))) {
        const QList<NavigationArrow> arrows = arrowsFor(tour, position);
        check(arrows.size() <= tour.connections.size());
        for (const NavigationArrow &arrow : arrows) {
            check(visibleIds.contains(arrow.targetPositionId));
            check(std::abs(arrow.yaw) <= 360 && std::abs(arrow.pitch) <= 90);
        }
        const QStringList toLoad = viewer.preloadNeighbours(tour, position);
        check(toLoad.size() <= 3);
        for (const QString &locator : toLoad) {
            check(panoramaUrls.contains(locator) && !requested.contains(locator));
            requested.insert(locator);
        }
        for (const TourHotspot &hotspot : visibleHotspots(tour, position.panoramaId))
            check(hotspot.isVisible && hotspot.panoramaId == position.panoramaId);
        for (const TourPosition &other : visible.first(std::min(kMostWalked, visible.size()))) {
            check(inRange(planBearing(position, other)));
            check(inRange(relativeBearing(position, other)));
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    ensureApplication();
    checkAngles(data, size);

    const QByteArray input(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const QList<QByteArray> documents = input.split('\0');
    auto store = std::make_shared<BrowserDemoPlatform>();
    const QString dir = QStringLiteral("fuzz");

    QSet<QString> texts;
    QStringList floorFiles;
    for (qsizetype i = 0; i < documents.size(); ++i) {
        const std::optional<Json> document = leniently(documents.at(i));
        if (!document)
            continue;
        collectTexts(*document, texts);
        if (i == 0 && document->is_object() && document->contains("floorFiles") && (*document)["floorFiles"].is_array())
            for (const Json &file : (*document)["floorFiles"])
                if (file.is_string())
                    floorFiles << jsonString(file);
    }
    for (const QString &text : std::as_const(texts))
        test::await(store->writePropertyFile(dir, text, QByteArrayLiteral("x")));
    test::await(store->writePropertyFile(dir, QStringLiteral("project.json"), documents.value(0)));
    for (qsizetype i = 1; i < documents.size() && i - 1 < floorFiles.size(); ++i)
        test::await(store->writePropertyFile(dir, floorFiles.at(i - 1), documents.at(i)));

    if (const std::optional<TourData> tour = load(store))
        checkGeometry(*tour);
    return 0;
}

// kavira inspect [--json] FILE.kavira | PROJECT_ID
// The assembled tour as the viewer sees it, and what a publisher should fix.

#include "Commands.h"
#include "PanoramaCheck.h"
#include "TourProblems.h"

#include "acquisition/ImportPackage.h"
#include "core/Error.h"
#include "library/BrowserDemoPlatform.h"
#include "library/DesktopPlatform.h"
#include "package/Json.h"
#include "package/PackageFileName.h"
#include "viewer/tour/LoadTour.h"
#include "viewer/tour/NavigationArrow.h"
#include "viewer/tour/TourGeometry.h"

#include <QCommandLineParser>
#include <QCoro/QCoroFuture>
#include <QFileInfo>
#include <QtConcurrent/QtConcurrentRun>

namespace kavira::cli {

namespace {

const char kUsage[] =
    "usage: kavira inspect [--json] FILE.kavira | PROJECT_ID\n"
    "\n"
    "Assembles the tour as the viewer does and prints what the viewer shows:\n"
    "the start position; the visible positions with their floor, place on the\n"
    "plan (x, y) and orientation; the floors offered on the mini-map; for each\n"
    "visible position its arrows in order (connection, target, yaw, pitch,\n"
    "label; the arrows back along two-way connections are placed by the plan)\n"
    "and its visible hotspots. Then the problems: positions no arrow path from\n"
    "the start reaches, connections whose other end is not visible, hotspots\n"
    "whose panorama does not exist, floors without a plan, panoramas of\n"
    "visible positions that cannot be read or decoded (each is decoded at an\n"
    "eighth of its size).\n"
    "\n"
    "An argument that names an existing file or ends in .kavira is a package,\n"
    "loaded in memory (nothing is installed); anything else is the project id\n"
    "of a property in the viewer's library.\n"
    "\n"
    "  --json   one JSON object with the members start (a position id or null),\n"
    "           positions (id, name, floorId, x, y, orientationDegrees and the\n"
    "           ids of its visible hotspots), mapFloors (id, name), arrows (an\n"
    "           object keyed by position id: connectionId, targetPositionId,\n"
    "           yaw, pitch, label) and problems (a list of texts)\n"
    "\n"
    "Exit status: 0 no problems, 1 problems listed, 2 wrong usage or an error\n"
    "(a file that is not a valid package, a project that is not installed, a\n"
    "tour that cannot be assembled).";

// A missing path that ends in .kavira still counts as a package, so it fails as an unreadable file
// rather than as a project that is not installed.
bool namesPackageFile(const QString &argument)
{
    return QFileInfo(argument).isFile() || isPackageFileName(argument, PackageFileRule::KaviraOnly);
}

// The tour as the viewer sees it, and what a publisher should fix.
struct InspectedTour {
    TourData data;
    QStringList problems;
};

// loadTour, its failure said to be the tour's; then the problems, the
// panoramas checked while the store that serves their files still lives.
QCoro::Task<InspectedTour> assembleTour(std::shared_ptr<Platform> platform, PropertyRecord record)
{
    InspectedTour tour;
    try {
        QCoro::Task<TourData> loading = loadTour(platform, std::move(record));
        tour.data = co_await std::move(loading);
    } catch (const Error &error) {
        // The original error is passed along with the new message, which adds the prefix.
        throw Error(QStringLiteral("the tour cannot be assembled: %1").arg(error.message()), error);
    }
    tour.problems = tourProblems(tour.data);
    // The panorama problems are appended after the structural ones, so the list reads in that
    // order.
    QCoro::Task<QStringList> checking = undecodablePanoramas(tour.data);
    tour.problems << co_await std::move(checking);
    co_return tour;
}

// The package is installed into an in-memory store, which serves its files to
// loadTour as the viewer's demo mode does.
QCoro::Task<InspectedTour> tourOfFile(QString file)
{
    // The whole file is read on a thread-pool thread, so the event loop is not blocked by a large
    // package.
    QFuture<QByteArray> reading = QtConcurrent::run(readWholeFile, file);
    QByteArray bytes = co_await reading;
    auto store = std::make_shared<BrowserDemoPlatform>();
    // The import goes into the in-memory store, so nothing is written to the viewer's library.
    QCoro::Task<ImportOutcome> importing = importPackage(store, std::move(bytes));
    const ImportOutcome outcome = co_await std::move(importing);
    // An outcome with no record is treated as invalid; its first message is quoted, or an empty
    // text when there is none.
    if (!outcome.record)
        throw Error(QStringLiteral("%1 is not a valid package: %2").arg(file, outcome.errors.value(0)));
    QCoro::Task<InspectedTour> assembling = assembleTour(store, *outcome.record);
    co_return co_await std::move(assembling);
}

// Here the tour comes from the installed library, and a missing project throws, which the usage
// puts under status 2.
QCoro::Task<InspectedTour> tourOfProject(QString projectId)
{
    QCoro::Task<ViewerLibrary> opening = openViewerLibrary();
    const ViewerLibrary library = co_await std::move(opening);
    QCoro::Task<std::optional<PropertyRecord>> looking = library.platform->getProperty(projectId);
    const std::optional<PropertyRecord> record = co_await std::move(looking);
    if (!record)
        throw Error(QStringLiteral("not installed: %1").arg(projectId));
    QCoro::Task<InspectedTour> assembling = assembleTour(library.platform, *record);
    co_return co_await std::move(assembling);
}

Json text(const QString &value)
{
    return value.toStdString();
}

Json nullable(const std::optional<QString> &value)
{
    return value ? text(*value) : Json(nullptr);
}

// Lists the ids of the hotspots visibleHotspots gives for the position's panorama, in that order.
QStringList hotspotIds(const TourData &data, const TourPosition &position)
{
    QStringList ids;
    for (const TourHotspot &hotspot : visibleHotspots(data, position.panoramaId))
        ids << hotspot.id;
    return ids;
}

void printJson(const TourData &data, const QStringList &problems)
{
    // start is null in the report when startPosition finds no position to show.
    const std::optional<TourPosition> start = startPosition(data);
    Json report = Json::object();
    report["start"] = start ? text(start->id) : Json(nullptr);
    Json positions = Json::array();
    Json arrows = Json::object();
    for (const TourPosition &position : visiblePositions(data)) {
        Json hotspots = Json::array();
        for (const QString &id : hotspotIds(data, position))
            hotspots.push_back(text(id));
        positions.push_back({{"id", text(position.id)},
                             {"name", text(position.name)},
                             {"floorId", text(position.floorId)},
                             {"x", position.x},
                             {"y", position.y},
                             {"orientationDegrees", position.orientationDegrees},
                             {"hotspots", std::move(hotspots)}});
        // The arrows are listed in the order arrowsFor gives them, with a null label when an arrow
        // has none.
        Json list = Json::array();
        for (const NavigationArrow &arrow : arrowsFor(data, position))
            list.push_back({{"connectionId", text(arrow.connectionId)},
                            {"targetPositionId", text(arrow.targetPositionId)},
                            {"yaw", arrow.yaw},
                            {"pitch", arrow.pitch},
                            {"label", nullable(arrow.label)}});
        // Ids need not be unique: the first visible position of an id is the
        // one arrows lead to.
        if (!arrows.contains(position.id.toStdString()))
            arrows[position.id.toStdString()] = std::move(list);
    }
    report["positions"] = std::move(positions);
    Json floors = Json::array();
    for (const TourFloor &floor : mapFloors(data))
        floors.push_back({{"id", text(floor.id)}, {"name", text(floor.name)}});
    report["mapFloors"] = std::move(floors);
    report["arrows"] = std::move(arrows);
    Json list = Json::array();
    for (const QString &problem : problems)
        list.push_back(text(problem));
    report["problems"] = std::move(list);
    // The report is indented by two spaces, and the replace handler turns invalid UTF-8 into
    // replacement characters instead of letting dump throw.
    printOut(QString::fromStdString(report.dump(2, ' ', false, Json::error_handler_t::replace)));
}

QString degrees(double value)
{
    // Two decimals, e.g. 90 gives "90.00" and -12.5 gives "-12.50".
    return QString::number(value, 'f', 2);
}

QString named(const QString &id, const QString &name)
{
    return QStringLiteral("%1 \"%2\"").arg(id, name);
}

// Prints the project name, the start and the map floors, then one block per visible position,
// separated by blank lines, and the problems last.
void printText(const TourData &data, const QStringList &problems)
{
    printOut(data.projectName);
    const std::optional<TourPosition> start = startPosition(data);
    printOut(QStringLiteral("start: %1").arg(start ? named(start->id, start->name)
                                                   : QStringLiteral("none (no position can be shown)")));
    QStringList floors;
    for (const TourFloor &floor : mapFloors(data))
        floors << named(floor.id, floor.name);
    printOut(QStringLiteral("map floors: %1").arg(floors.isEmpty() ? QStringLiteral("none") : floors.join(QStringLiteral(", "))));

    for (const TourPosition &position : visiblePositions(data)) {
        printOut(QString());
        // x and y get three decimals, e.g. 0.5 gives "0.500", and the orientation two.
        printOut(QStringLiteral("%1  floor %2  x %3  y %4  orientation %5")
                     .arg(named(position.id, position.name), position.floorId, QString::number(position.x, 'f', 3),
                          QString::number(position.y, 'f', 3), degrees(position.orientationDegrees)));
        for (const NavigationArrow &arrow : arrowsFor(data, position)) {
            // The target is shown with its id and name, e.g. arrow c1 → living "Living room"  yaw
            // 90.00  pitch -5.00.
            QString line = QStringLiteral("  arrow %1 → %2  yaw %3  pitch %4")
                               .arg(arrow.connectionId, named(arrow.targetPositionId, arrow.targetName),
                                    degrees(arrow.yaw), degrees(arrow.pitch));
            if (arrow.label)
                line += QStringLiteral("  label \"%1\"").arg(*arrow.label);
            printOut(line);
        }
        const QStringList hotspots = hotspotIds(data, position);
        if (!hotspots.isEmpty())
            printOut(QStringLiteral("  hotspots: %1").arg(hotspots.join(QStringLiteral(", "))));
    }

    printOut(QString());
    if (problems.isEmpty()) {
        printOut(QStringLiteral("problems: none"));
        return;
    }
    printOut(QStringLiteral("problems:"));
    for (const QString &problem : problems)
        printOut(QStringLiteral("  ") + problem);
}

} // namespace

QCoro::Task<int> inspectCommand(QStringList args)
{
    const QString name = QStringLiteral("inspect");
    QCommandLineParser parser;
    const QCommandLineOption jsonOption(QStringLiteral("json"));
    parser.addOption(jsonOption);
    if (const auto done = parseArguments(parser, name, args, kUsage))
        co_return *done;
    if (parser.positionalArguments().size() != 1)
        co_return usageError(name, QStringLiteral("give exactly one package file or project id"));

    const QString argument = parser.positionalArguments().first();
    // The argument decides the source: a package file loaded in memory, or a project in the
    // viewer's library.
    QCoro::Task<InspectedTour> assembling =
        namesPackageFile(argument) ? tourOfFile(argument) : tourOfProject(argument);
    const InspectedTour tour = co_await std::move(assembling);
    if (parser.isSet(jsonOption))
        printJson(tour.data, tour.problems);
    else
        printText(tour.data, tour.problems);
    // Any listed problem, structural or panorama, gives 1.
    co_return tour.problems.isEmpty() ? 0 : 1;
}

} // namespace kavira::cli

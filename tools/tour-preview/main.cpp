// Shows a tour package in the viewer, for eyes and screenshots. The package
// is installed into a temporary library, which goes when the window closes.
// With --demo it goes into the in-memory store of demo mode instead.
//   tour-preview [--he] [--demo] [--map MODE] [--floor ID] [--yaw DEG]
//                [--hover NAME] [--move-to ID] [--size WxH] [--shot FILE] PACKAGE.kavira
#include "TourStage.h"

#include "acquisition/ImportPackage.h"
#include "core/Error.h"
#include "library/BrowserDemoPlatform.h"
#include "library/DesktopPlatform.h"
#include "library/LocalHostServices.h"
#include "support/QmlItems.h"
#include "viewer/TourViewer.h"
#include "viewer/tour/LoadTour.h"
#include "viewer/renderer/Angles.h"
#include "viewer/renderer/PanoramaView.h"

#include <QCommandLineParser>
#include <QCoro/QCoroSignal>
#include <QCoro/QCoroTimer>
#include <QFile>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>

#include <algorithm>
#include <memory>

namespace {

// Default window size, written into the --size default as "1280x840" and parsed back like any
// given value.
constexpr int kWindowWidth = 1280;
constexpr int kWindowHeight = 840;
// long enough for the full decode to replace the first one, and the plans to load
constexpr auto kSettle = std::chrono::milliseconds(3000);

using MapMode = kavira::MiniMapModel::MapMode;

// The only names --map accepts; main rejects any other before looking the mode up.
const QHash<QString, MapMode> kModes{{QStringLiteral("hidden"), MapMode::Hidden},
                                     {QStringLiteral("mini"), MapMode::Mini},
                                     {QStringLiteral("large"), MapMode::Large},
                                     {QStringLiteral("fullscreen"), MapMode::Fullscreen}};

// Settings parsed by main and handed by value to run; an empty floor, hover, move-to or shot
// string, or an unset yaw, means the step it drives is skipped.
struct Options {
    QString package;
    QString locale;
    bool demo = false;
    MapMode mode = MapMode::Mini;
    QString floor;
    std::optional<double> yaw;
    QString hover;
    QString moveTo;
    QSize size;
    QString shot;
};

// What lives while the window is open.
struct Preview {
    // Members are destroyed in reverse order, so the stage goes before the viewer it references,
    // and the platform before the temporary directory whose path the desktop platform was given.
    QTemporaryDir data;
    std::shared_ptr<kavira::Platform> platform;
    std::unique_ptr<kavira::TourViewer> viewer;
    std::unique_ptr<kavira::TourStage> stage;
};

// Sends one button-less mouse move to the window at the item's centre in scene coordinates; for a
// 40x20 item whose origin maps to (100, 50), the pointer lands at (120, 60).
void hoverOver(QQuickWindow *window, const QQuickItem *item)
{
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QMouseEvent move(QEvent::MouseMove, centre, window->mapToGlobal(centre), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(window, &move);
}

// Returns 0 on success, 1 on any failure, and -1 when no screenshot was asked for and the window
// should stay open; each step needs the previous one's result, so the order is fixed.
QCoro::Task<int> run(Options options, Preview &preview)
{
    QTextStream err(stderr);
    QFile file(options.package);
    if (!file.open(QIODevice::ReadOnly)) {
        err << "Cannot read " << options.package << ": " << file.errorString() << "\n";
        co_return 1;
    }
    if (options.demo)
        preview.platform = std::make_shared<kavira::BrowserDemoPlatform>();
    else
        preview.platform = std::make_shared<kavira::DesktopPlatform>(
            std::make_shared<kavira::LocalHostServices>(preview.data.path()));
    // Any Error thrown while initialising, importing, loading or building the stage, including
    // TourStage failing to create its window, is reported and ends the run with 1.
    try {
        QCoro::Task<> opening = preview.platform->init();
        co_await std::move(opening);
        QCoro::Task<kavira::ImportOutcome> importing = kavira::importPackage(preview.platform, file.readAll());
        const kavira::ImportOutcome outcome = co_await std::move(importing);
        if (!outcome.record) {
            err << options.package << " is not a valid package: " << outcome.errors.value(0) << "\n";
            co_return 1;
        }
        QCoro::Task<kavira::TourData> loading = kavira::loadTour(preview.platform, *outcome.record);
        kavira::TourData tour = co_await std::move(loading);
        preview.viewer = std::make_unique<kavira::TourViewer>(kavira::TourViewerOptions{
            std::move(tour), options.locale, {}, {}, {}, {}});
        // The stage keeps a reference to the viewer, so the viewer is created first and kept in
        // the same Preview.
        preview.stage = std::make_unique<kavira::TourStage>(*preview.viewer, options.size);
    } catch (const kavira::Error &error) {
        err << error.message() << "\n";
        co_return 1;
    }
    kavira::TourViewer *viewer = preview.viewer.get();
    preview.stage->show();
    // The panorama view may not exist yet right after the window is shown, so the run waits for it
    // to be announced.
    if (!viewer->panoramaView())
        co_await qCoro(viewer, &kavira::TourViewer::panoramaViewChanged);
    if (kavira::PanoramaView *view = viewer->panoramaView()) {
        // Waits at most 30 seconds for the view to become ready; after a timeout the run goes on
        // regardless.
        co_await qCoro(view, &kavira::PanoramaView::ready, std::chrono::milliseconds(30000));
        if (options.yaw)
            view->lookAt({kavira::degreesToRadians(*options.yaw), view->camera().pitch});
    }
    viewer->setMapMode(options.mode);
    if (!options.floor.isEmpty())
        viewer->setCurrentFloor(options.floor);
    // Without --shot the preview is interactive, and -1 tells the caller not to quit.
    if (options.shot.isEmpty())
        co_return -1;

    co_await QCoro::sleepFor(kSettle);
    if (!options.hover.isEmpty()) {
        // A missing item ends the run with 1 instead of taking a shot with nothing hovered.
        const QQuickItem *item = kavira::findItem(preview.stage->view(), options.hover);
        if (!item) {
            err << "No item " << options.hover << "\n";
            co_return 1;
        }
        hoverOver(preview.stage->window(), item);
        // past the tooltips' delay
        co_await QCoro::sleepFor(std::chrono::milliseconds(1200));
    }
    if (!options.moveTo.isEmpty()) {
        // Only positions the viewer reports as visible can be targets; the first one with a
        // matching id is taken.
        const QList<kavira::TourPosition> &positions = viewer->visiblePositions();
        const auto target = std::find_if(positions.begin(), positions.end(),
                                         [&](const kavira::TourPosition &p) { return p.id == options.moveTo; });
        if (target == positions.end()) {
            err << "No visible position " << options.moveTo << "\n";
            co_return 1;
        }
        viewer->goToPosition(*target);
        // in the middle of the fade
        co_await QCoro::sleepFor(std::chrono::milliseconds(700));
    }
    // Taken right after the waits, so with --move-to the image shows the transition part way
    // through.
    const QImage shot = preview.stage->window()->grabWindow();
    if (!shot.save(options.shot)) {
        err << "Cannot write " << options.shot << "\n";
        co_return 1;
    }
    co_return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Shows a tour package in the viewer."));
    parser.addHelpOption();
    const QCommandLineOption hebrew(QStringLiteral("he"), QStringLiteral("Open the tour in Hebrew."));
    const QCommandLineOption demo(QStringLiteral("demo"), QStringLiteral("Keep the tour in memory, as demo mode does."));
    const QCommandLineOption map(QStringLiteral("map"), QStringLiteral("Map mode: hidden, mini, large or fullscreen."),
                                 QStringLiteral("MODE"), QStringLiteral("mini"));
    const QCommandLineOption floor(QStringLiteral("floor"), QStringLiteral("Show this floor on the map."),
                                   QStringLiteral("ID"));
    const QCommandLineOption yaw(QStringLiteral("yaw"), QStringLiteral("Turn the camera to this yaw."),
                                 QStringLiteral("DEG"));
    const QCommandLineOption hover(QStringLiteral("hover"),
                                   QStringLiteral("Before the shot, rest the pointer on the item of this name "
                                                  "(mapSizeButton, mapDot:ID, ...)."),
                                   QStringLiteral("NAME"));
    const QCommandLineOption moveTo(QStringLiteral("move-to"),
                                    QStringLiteral("Before the shot, move to this position and take it mid-fade."),
                                    QStringLiteral("ID"));
    const QCommandLineOption size(QStringLiteral("size"), QStringLiteral("Window size, as 1280x840."),
                                  QStringLiteral("WxH"), QStringLiteral("%1x%2").arg(kWindowWidth).arg(kWindowHeight));
    const QCommandLineOption shot(QStringLiteral("shot"),
                                  QStringLiteral("Write a screenshot once the tour has settled, and quit."),
                                  QStringLiteral("FILE"));
    parser.addOptions({hebrew, demo, map, floor, yaw, hover, moveTo, size, shot});
    parser.addPositionalArgument(QStringLiteral("PACKAGE"), QStringLiteral("The .kavira package to show."));
    parser.process(app);
    QTextStream err(stderr);

    Options options;
    if (parser.positionalArguments().size() != 1) {
        err << parser.helpText();
        return 2;
    }
    options.package = parser.positionalArguments().first();
    options.locale = parser.isSet(hebrew) ? QStringLiteral("he") : QStringLiteral("en");
    options.demo = parser.isSet(demo);
    // Checked first because value() on a missing key would give a default MapMode instead of
    // failing.
    if (!kModes.contains(parser.value(map))) {
        err << "The map mode must be hidden, mini, large or fullscreen.\n";
        return 2;
    }
    options.mode = kModes.value(parser.value(map));
    options.floor = parser.value(floor);
    if (parser.isSet(yaw)) {
        bool ok = false;
        // A yaw that does not parse as a number is rejected instead of being read as 0.
        options.yaw = parser.value(yaw).toDouble(&ok);
        if (!ok) {
            err << "The yaw must be a number of degrees.\n";
            return 2;
        }
    }
    options.hover = parser.value(hover);
    options.moveTo = parser.value(moveTo);
    // Splits on 'x': "1280x840" gives 1280 and 840, while "1280" gives one side, and "0x840" or
    // "axb" give a zero width, all rejected by the check below.
    const QStringList sides = parser.value(size).split(QLatin1Char('x'));
    options.size = QSize(sides.value(0).toInt(), sides.value(1).toInt());
    if (sides.size() != 2 || options.size.width() <= 0 || options.size.height() <= 0) {
        err << "The size must read like 1280x840.\n";
        return 2;
    }
    options.shot = parser.value(shot);

    Preview preview;
    // The temporary directory is made even with --demo, and failing to create it stops the tool
    // either way.
    if (!preview.data.isValid()) {
        err << "Cannot make a temporary library: " << preview.data.errorString() << "\n";
        return 1;
    }
    int status = 0;
    // A zero-delay timer starts the run only once app.exec() has entered the event loop, so quit()
    // from the coroutine has a loop to end.
    QTimer::singleShot(0, [&] {
        // Options are copied into the coroutine, while preview and status are referenced; both
        // live in main until after exec returns.
        [](Options options, Preview &preview, int &status) -> QCoro::Task<> {
            const int result = co_await run(std::move(options), preview);
            // -1: the window stays until it is closed
            if (result >= 0) {
                status = result;
                QCoreApplication::quit();
            }
        }(options, preview, status);
    });
    const int exitCode = app.exec();
    // the window goes before the viewer it shows
    preview.stage.reset();
    preview.viewer.reset();
    // A non-zero result from the run takes precedence over the event loop's own exit code.
    return status != 0 ? status : exitCode;
}

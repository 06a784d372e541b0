// Times the tour viewer on a generated tour of 8192×4096 JPEG panoramas in a
// 1280×840 window, the mini-map and the markers shown, and prints key=value
// lines: opening a property (loadTour to the first panorama frame, and to
// the full image in place of the first picture), a click
// on an arrow to the first frame of its cross-fade for a neighbour loaded
// ahead and for one not loaded ahead, frame times while dragging with every
// overlay and without the map and markers, frame times during a move's fade,
// and the peak memory with the tour open after three moves; djpeg's decode of
// one of the panoramas beside them.
//   tour-bench PANORAMA.jpg
// Every panorama has a 512×256 thumbnail, as the office's packages do.
// The tour: pos-0 (the start) with arrows to pos-1 … pos-4, of which the
// first three are loaded ahead; pos-1 leads back to pos-0 by its two-way
// connection, which entering pos-1 loads ahead. The moves: pos-0 → pos-1 and
// pos-1 → pos-0 (loaded ahead), pos-0 → pos-4 (not: the fourth arrow).
#include "core/Error.h"
#include "FrameClock.h"
#include "library/DesktopPlatform.h"
#include "library/LocalHostServices.h"
#include "package/Json.h"
#include "support/TourFixtures.h"
#include "viewer/MiniMapModel.h"
#include "viewer/TourViewer.h"
#include "viewer/ViewerQmlPlugin.h"
#include "viewer/tour/LoadTour.h"
#include "ui/GraphicsSetup.h"
#include "ui/IncubationSlices.h"
#include "i18n/ViewerStrings.h"
#include "viewer/renderer/PanoramaView.h"
#include "ui/QmlSupport.h"

#include <QCoro/QCoroProcess>
#include <QCoro/QCoroTimer>
#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QProcess>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>

#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <vector>

namespace {

using namespace std::chrono_literals;

constexpr int kWindowWidth = 1280;
constexpr int kWindowHeight = 840;
constexpr int kRuns = 3;
constexpr int kNeighbours = 4;
constexpr qint64 kDragNs = 5'000'000'000;
// the full decode that follows a first frame, its upload and the fade are
// over by then, also on a busy machine
constexpr auto kSettle = 5000ms;
const QString kDir = QString::fromLatin1("bench-tour");

double median(std::vector<double> values)
{
    if (values.empty())
        return std::numeric_limits<double>::quiet_NaN();
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double percentile95(std::vector<double> values)
{
    if (values.empty())
        return std::numeric_limits<double>::quiet_NaN();
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, size_t(std::ceil(values.size() * 0.95)) - 1)];
}

double processCpuMs()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3
           + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
}

// VmRSS or VmHWM of this process, in MB
double memoryMb(const char *field)
{
    QFile status(QString::fromLatin1("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return std::numeric_limits<double>::quiet_NaN();
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(qstrlen(field)).trimmed().split(' ').value(0).toDouble() / 1024.0;
    }
    return std::numeric_limits<double>::quiet_NaN();
}

// Starts the peak (VmHWM) again from the present size.
void resetPeakMemory()
{
    QFile clear(QString::fromLatin1("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

// Waits until the condition holds, looking every millisecond, or throws
// after `limit`. (Awaiting a signal with a timeout through QCoro can crash
// when the signal comes after the timeout.)
template <typename Condition>
QCoro::Task<> waitUntil(Condition condition, std::chrono::milliseconds limit, const char *what)
{
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > limit.count())
            throw kavira::Error(QString::fromLatin1("Waited too long for %1.").arg(QString::fromLatin1(what)));
        co_await QCoro::sleepFor(1ms);
    }
}

// Counts a view's drawn frames and whether its first panorama is on screen,
// and whether its full image has taken the place of the first picture.
struct ViewWatch {
    explicit ViewWatch(kavira::PanoramaView *view)
    {
        QObject::connect(view, &kavira::PanoramaView::frameDrawn, &context, [this] { ++frames; });
        QObject::connect(view, &kavira::PanoramaView::ready, &context, [this] { ready = true; });
        QObject::connect(view, &kavira::PanoramaView::sharpened, &context, [this] { sharp = true; });
    }
    QObject context;
    int frames = 0;
    bool ready = false;
    bool sharp = false;
};

QCoro::Task<double> djpegMs(QString path)
{
    QProcess djpeg;
    QElapsedTimer clock;
    clock.start();
    const QStringList arguments{QString::fromLatin1("-outfile"), QString::fromLatin1("/dev/null"), path};
    co_await qCoro(djpeg).start(QString::fromLatin1("djpeg"), arguments);
    co_await qCoro(djpeg).waitForFinished(-1);
    if (djpeg.exitStatus() != QProcess::NormalExit || djpeg.exitCode() != 0)
        co_return std::numeric_limits<double>::quiet_NaN();
    co_return clock.nsecsElapsed() / 1e6;
}

// The documents of the tour, made from the tests' valid ones.
QList<std::pair<QString, QByteArray>> documents()
{
    using kavira::Json;
    Json project = kavira::test::validProjectJson();
    Json floor = kavira::test::validFloorJson();
    Json panoramas = Json::array();
    Json positions = Json::array();
    Json connections = Json::array();
    Json hotspots = Json::array();
    for (int i = 0; i <= kNeighbours; ++i) {
        const std::string n = std::to_string(i);
        panoramas.push_back({{"id", "pano-" + n}, {"floorId", "floor-1"}, {"name", "Room " + n},
                             {"description", nullptr}, {"file", "media/pano-" + n + ".jpg"},
                             {"thumbnailFile", "media/thumb-" + n + ".jpg"}, {"width", 8192}, {"height", 4096},
                             {"initialYaw", 0}, {"initialPitch", 0}});
        // pos-0 in the middle, pos-1 straight above it on the plan and
        // turned round, so that its way back stands ahead of its camera
        const double x = i == 0 || i == 1 ? 0.5 : 0.2 + 0.2 * (i - 2);
        const double y = i == 0 ? 0.6 : i == 1 ? 0.3 : 0.85;
        positions.push_back({{"id", "pos-" + n}, {"panoramaId", "pano-" + n}, {"name", "Room " + n},
                             {"xNormalized", x}, {"yNormalized", y}, {"orientationDegrees", i == 1 ? 180 : 0},
                             {"isVisible", true}, {"isStartPosition", i == 0}, {"sortOrder", i}});
        if (i > 0) {
            // ahead of the opening view, a little apart
            connections.push_back({{"id", "c-" + n}, {"fromPositionId", "pos-0"}, {"toPositionId", "pos-" + n},
                                   {"yaw", (i - 1) * 20 - 30}, {"pitch", -10}, {"label", nullptr},
                                   {"isBidirectional", i == 1}});
            hotspots.push_back({{"id", "h-" + n}, {"panoramaId", "pano-0"}, {"type", "text"},
                                {"title", "Detail " + n}, {"description", nullptr}, {"yaw", (i - 1) * 20 - 40},
                                {"pitch", 18}, {"icon", nullptr}, {"actionValue", nullptr}, {"mediaFile", nullptr},
                                {"isVisible", true}});
        }
    }
    project["panoramas"] = panoramas;
    project["connections"] = connections;
    project["hotspots"] = hotspots;
    project["display"] = {{"miniMap", true}};
    floor["positions"] = positions;
    floor["planFile"] = "media/plan.png";
    return {{QString::fromLatin1("project.json"), kavira::test::jsonBytes(project)},
            {QString::fromLatin1("floors/ground.json"), kavira::test::jsonBytes(floor)}};
}

QByteArray planPng()
{
    QImage plan(1600, 1000, QImage::Format_RGB32);
    plan.fill(QColor(250, 248, 240));
    QPainter painter(&plan);
    painter.setPen(QPen(QColor(40, 40, 50), 12));
    painter.drawRect(200, 150, 1200, 700);
    painter.drawLine(800, 150, 800, 850);
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    plan.save(&buffer, "PNG");
    return bytes;
}

// The small picture of a panorama that a package carries beside it.
QByteArray thumbnailOf(const QByteArray &jpeg)
{
    QImage picture = QImage::fromData(jpeg).scaled(512, 256, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "JPG", 85);
    return bytes;
}

void sendMouse(QQuickWindow *window, QEvent::Type type, QPointF position, Qt::MouseButton button,
               Qt::MouseButtons buttons)
{
    QMouseEvent event(type, position, window->mapToGlobal(position), button, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &event);
}

// The window the library screen shows a tour in; the viewer's view is made
// in it when a property opens.
struct Window {
    QQmlEngine engine;
    std::unique_ptr<QQuickWindow> window;

    Window()
    {
        kavira::addQmlImportPath(engine);
        QQmlComponent component(&engine);
        component.setData("import QtQuick\nWindow { color: \"#0f172a\" }\n", QUrl(QString::fromLatin1("bench.qml")));
        window.reset(qobject_cast<QQuickWindow *>(component.create()));
        if (!window)
            throw kavira::Error(QString::fromLatin1("The window cannot be made: ") + component.errorString());
        // as the main window does: the viewer's layers are made a slice at a time
        kavira::incubateBetweenTurns(engine, window.get());
        window->resize(kWindowWidth, kWindowHeight);
        window->show();
    }
};

// One opened tour: the viewer and its view in the window.
struct OpenTour {
    std::unique_ptr<kavira::TourViewer> viewer;
    std::unique_ptr<QQuickItem> view;

    ~OpenTour()
    {
        view.reset();
        viewer.reset();
    }
};

// Measures from a click on a marker to the first frame on screen that shows
// the cross-fade: the frame synchronised after the view stopped loading.
// Shared with the render thread's handlers, which may still be running when
// the measurement ends.
struct FadeClock {
    QElapsedTimer clock;
    // written on the UI thread, read on the render thread while the UI thread waits
    std::atomic<bool> loaded{false};
    // written on the render thread
    std::atomic<bool> synchronised{false};
    std::atomic<qint64> shownNs{-1};
};

class FadeWatch {
public:
    FadeWatch(QQuickWindow *window, kavira::PanoramaView *view) : m_clock(std::make_shared<FadeClock>())
    {
        m_clock->clock.start();
        m_connections[0] = QObject::connect(view, &kavira::PanoramaView::loadingChanged, view,
                                            [clock = m_clock, view] {
                                                if (!view->isLoading())
                                                    clock->loaded = true;
                                            });
        m_connections[1] = QObject::connect(window, &QQuickWindow::afterSynchronizing, window, [clock = m_clock] {
            if (clock->loaded)
                clock->synchronised = true;
        }, Qt::DirectConnection);
        m_connections[2] = QObject::connect(window, &QQuickWindow::frameSwapped, window, [clock = m_clock] {
            qint64 unset = -1;
            if (clock->synchronised)
                clock->shownNs.compare_exchange_strong(unset, clock->clock.nsecsElapsed());
        }, Qt::DirectConnection);
    }
    ~FadeWatch()
    {
        for (const QMetaObject::Connection &connection : m_connections)
            QObject::disconnect(connection);
    }
    // -1 until the fade's first frame is on screen
    qint64 shownNs() const { return m_clock->shownNs; }

private:
    std::shared_ptr<FadeClock> m_clock;
    QMetaObject::Connection m_connections[3];
};

QCoro::Task<double> clickArrow(QQuickWindow *window, kavira::TourViewer *viewer, QString markerId)
{
    kavira::PanoramaView *view = viewer->panoramaView();
    const QRectF bubble = view->markerModel()->bubbleOf(markerId);
    if (bubble.isEmpty())
        throw kavira::Error(QString::fromLatin1("The arrow %1 is not in view.").arg(markerId));
    const QPointF point = view->mapToScene(bubble.center());
    const FadeWatch fade(window, view);
    sendMouse(window, QEvent::MouseButtonPress, point, Qt::LeftButton, Qt::LeftButton);
    sendMouse(window, QEvent::MouseButtonRelease, point, Qt::LeftButton, Qt::NoButton);
    if (!viewer->isMoving())
        throw kavira::Error(QString::fromLatin1("A click on %1 did not move.").arg(markerId));
    while (fade.shownNs() < 0)
        co_await QCoro::sleepFor(1ms);
    co_return fade.shownNs() / 1e6;
}

QCoro::Task<> settle(kavira::TourViewer *viewer)
{
    QCoro::Task<> moving = waitUntil([viewer] { return !viewer->isMoving(); }, 20s, "a move");
    co_await std::move(moving);
    co_await QCoro::sleepFor(kSettle);
    if (viewer->hasFailed())
        throw kavira::Error(QString::fromLatin1("The tour failed to show a panorama."));
}

struct Figures {
    std::vector<double> open, openSharp, toPreloaded, notPreloaded, fade;
    double peakMb = 0, afterMovesMb = 0;
};

QCoro::Task<> openAndMove(Window &window, std::shared_ptr<kavira::Platform> platform, Figures &figures, bool first)
{
    kavira::PropertyRecord record;
    record.dirName = kDir;
    resetPeakMemory();
    OpenTour tour;
    QElapsedTimer clock;
    clock.start();
    QCoro::Task<kavira::TourData> loading = kavira::loadTour(platform, record);
    kavira::TourData data = co_await std::move(loading);
    tour.viewer = std::make_unique<kavira::TourViewer>(kavira::TourViewerOptions{std::move(data), QString::fromLatin1("en"), {}, {}, {}, {}});
    QObject *made = kavira::createFromQml(window.engine, QUrl(QString::fromLatin1("qrc:/qt/qml/Kavira/Viewer/TourViewerView.qml")),
                                          {{QString::fromLatin1("viewer"), QVariant::fromValue(tour.viewer.get())}},
                                          QString::fromLatin1("The tour viewer"));
    tour.view.reset(qobject_cast<QQuickItem *>(made));
    tour.view->setParentItem(window.window->contentItem());
    kavira::TourViewer *viewer = tour.viewer.get();
    QCoro::Task<> making = waitUntil([viewer] { return viewer->panoramaView() != nullptr; }, 10s, "the view");
    co_await std::move(making);
    kavira::PanoramaView *view = viewer->panoramaView();
    if (!view->isRenderingAvailable())
        throw kavira::Error(kavira::viewerStrings(u"en").renderingUnavailable);
    // made on this turn, so its first panorama is still to come
    const ViewWatch watch(view);
    QCoro::Task<> showing = waitUntil([&watch] { return watch.ready; }, 30s, "the first panorama");
    co_await std::move(showing);
    figures.open.push_back(clock.nsecsElapsed() / 1e6);
    QCoro::Task<> sharpening = waitUntil([&watch] { return watch.sharp; }, 30s, "the full image");
    co_await std::move(sharpening);
    figures.openSharp.push_back(clock.nsecsElapsed() / 1e6);
    co_await settle(tour.viewer.get());

    QQuickWindow *surface = window.window.get();
    // the frames of a move, from the click to the end of its fade
    FrameClock frames(view);
    frames.record();
    QCoro::Task<double> moving = clickArrow(surface, tour.viewer.get(), QString::fromLatin1("arrow:c-1:pos-1"));
    figures.toPreloaded.push_back(co_await std::move(moving));
    QCoro::Task<> fading = waitUntil([viewer] { return !viewer->isMoving(); }, 20s, "a move");
    co_await std::move(fading);
    figures.fade.push_back(percentile95(frames.stop()));
    co_await settle(tour.viewer.get());

    moving = clickArrow(surface, tour.viewer.get(), QString::fromLatin1("arrow:c-1:pos-0"));
    figures.toPreloaded.push_back(co_await std::move(moving));
    co_await settle(tour.viewer.get());

    moving = clickArrow(surface, tour.viewer.get(), QString::fromLatin1("arrow:c-4:pos-4"));
    figures.notPreloaded.push_back(co_await std::move(moving));
    co_await settle(tour.viewer.get());
    if (first) {
        figures.peakMb = memoryMb("VmHWM:");
        figures.afterMovesMb = memoryMb("VmRSS:");
    }
}

// A drag to and fro across the middle, one move per drawn frame.
QCoro::Task<std::pair<std::vector<double>, double>> drag(QQuickWindow *surface, kavira::PanoramaView *view)
{
    FrameClock frames(view);
    const ViewWatch watch(view);
    const QPointF centre(kWindowWidth / 2.0, kWindowHeight / 3.0);
    sendMouse(surface, QEvent::MouseButtonPress, centre, Qt::LeftButton, Qt::LeftButton);
    sendMouse(surface, QEvent::MouseMove, centre + QPointF(40.0, 0.0), Qt::NoButton, Qt::LeftButton);
    frames.record();
    const double cpuStart = processCpuMs();
    QElapsedTimer clock;
    clock.start();
    while (clock.nsecsElapsed() < kDragNs) {
        const double phase = clock.nsecsElapsed() / 1e9;
        sendMouse(surface, QEvent::MouseMove,
                  centre + QPointF(40.0 + 300.0 * std::sin(phase * 2.0), 120.0 * std::sin(phase * 1.3)), Qt::NoButton,
                  Qt::LeftButton);
        const int drawn = watch.frames;
        QCoro::Task<> frame = waitUntil([&watch, drawn] { return watch.frames > drawn; }, 5s, "a frame");
        co_await std::move(frame);
    }
    std::vector<double> intervals = frames.stop();
    const double cpuPerFrame = (processCpuMs() - cpuStart) / std::max<size_t>(1, intervals.size());
    sendMouse(surface, QEvent::MouseButtonRelease, centre, Qt::LeftButton, Qt::NoButton);
    co_await QCoro::sleepFor(500ms);
    co_return std::pair{std::move(intervals), cpuPerFrame};
}

QCoro::Task<int> run(QString panorama)
{
    QTextStream out(stdout);
    QTextStream err(stderr);
    QFile source(panorama);
    if (!source.open(QIODevice::ReadOnly)) {
        err << "Cannot read " << panorama << "\n";
        co_return 1;
    }
    const QByteArray jpeg = source.readAll();
    QTemporaryDir data;
    auto host = std::make_shared<kavira::LocalHostServices>(data.path());
    auto platform = std::make_shared<kavira::DesktopPlatform>(host);
    Figures figures;
    std::vector<double> djpeg;
    try {
        QCoro::Task<> opening = platform->init();
        co_await std::move(opening);
        QList<std::pair<QString, QByteArray>> files = documents();
        files.append({QString::fromLatin1("media/plan.png"), planPng()});
        const QByteArray thumbnail = thumbnailOf(jpeg);
        for (int i = 0; i <= kNeighbours; ++i) {
            files.append({QString::fromLatin1("media/pano-%1.jpg").arg(i), jpeg});
            files.append({QString::fromLatin1("media/thumb-%1.jpg").arg(i), thumbnail});
        }
        for (const auto &[path, bytes] : files) {
            QCoro::Task<> writing = platform->writePropertyFile(kDir, path, bytes);
            co_await std::move(writing);
        }
        const QString start = data.filePath(QString::fromLatin1("properties/%1/media/pano-0.jpg").arg(kDir));

        Window window;
        co_await QCoro::sleepFor(500ms);
        for (int run = 0; run < kRuns; ++run) {
            djpeg.push_back(co_await djpegMs(start));
            QCoro::Task<> measuring = openAndMove(window, platform, figures, run == 0);
            co_await std::move(measuring);
        }

        // dragging, with every overlay and then without the map and the markers
        OpenTour tour;
        kavira::PropertyRecord record;
        record.dirName = kDir;
        QCoro::Task<kavira::TourData> loading = kavira::loadTour(platform, record);
        kavira::TourData assembled = co_await std::move(loading);
        tour.viewer = std::make_unique<kavira::TourViewer>(
            kavira::TourViewerOptions{std::move(assembled), QString::fromLatin1("en"), {}, {}, {}, {}});
        QObject *made = kavira::createFromQml(window.engine, QUrl(QString::fromLatin1("qrc:/qt/qml/Kavira/Viewer/TourViewerView.qml")),
                                              {{QString::fromLatin1("viewer"), QVariant::fromValue(tour.viewer.get())}},
                                              QString::fromLatin1("The tour viewer"));
        tour.view.reset(qobject_cast<QQuickItem *>(made));
        tour.view->setParentItem(window.window->contentItem());
        kavira::TourViewer *viewer = tour.viewer.get();
        QCoro::Task<> making = waitUntil([viewer] { return viewer->panoramaView() != nullptr; }, 10s, "the view");
        co_await std::move(making);
        kavira::PanoramaView *view = viewer->panoramaView();
        const ViewWatch watch(view);
        QCoro::Task<> showing = waitUntil([&watch] { return watch.ready; }, 30s, "the first panorama");
        co_await std::move(showing);
        co_await QCoro::sleepFor(kSettle);
        QCoro::Task<std::pair<std::vector<double>, double>> dragging = drag(window.window.get(), view);
        const auto [withOverlays, cpuWith] = co_await std::move(dragging);
        tour.viewer->setMapMode(kavira::MiniMapModel::MapMode::Hidden);
        view->clearMarkers();
        co_await QCoro::sleepFor(300ms);
        dragging = drag(window.window.get(), view);
        const auto [bare, cpuBare] = co_await std::move(dragging);

        out << "image=" << panorama << "\n";
        out << "open_first_frame_ms=" << QString::number(median(figures.open), 'f', 1) << "\n";
        out << "open_full_sharpness_ms=" << QString::number(median(figures.openSharp), 'f', 1) << "\n";
        out << "move_to_preloaded_ms=" << QString::number(median(figures.toPreloaded), 'f', 1) << "\n";
        out << "move_not_preloaded_ms=" << QString::number(median(figures.notPreloaded), 'f', 1) << "\n";
        out << "move_fade_p95_ms=" << QString::number(median(figures.fade), 'f', 2) << "\n";
        out << "drag_frames=" << withOverlays.size() << "\n";
        out << "drag_p95_ms=" << QString::number(percentile95(withOverlays), 'f', 2) << "\n";
        out << "drag_cpu_ms=" << QString::number(cpuWith, 'f', 2) << "\n";
        out << "drag_bare_p95_ms=" << QString::number(percentile95(bare), 'f', 2) << "\n";
        out << "drag_bare_cpu_ms=" << QString::number(cpuBare, 'f', 2) << "\n";
        out << "peak_memory_mb=" << QString::number(figures.peakMb, 'f', 0) << "\n";
        out << "memory_after_moves_mb=" << QString::number(figures.afterMovesMb, 'f', 0) << "\n";
        out << "djpeg_ms=" << QString::number(median(djpeg), 'f', 1) << "\n";
    } catch (const kavira::Error &error) {
        err << error.message() << "\n";
        co_return 1;
    }
    co_return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    kavira::chooseGraphicsApi();
    if (argc != 2) {
        QTextStream(stderr) << "usage: tour-bench PANORAMA.jpg\n";
        return 2;
    }
    int status = 1;
    QTimer::singleShot(0, [&] {
        [](QString path, int &result) -> QCoro::Task<> {
            result = co_await run(std::move(path));
            QCoreApplication::quit();
        }(QString::fromLocal8Bit(argv[1]), status);
    });
    app.exec();
    return status;
}

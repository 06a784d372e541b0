// The library screen on a large library, as the viewer starts it.
//   library-screen-bench seed DATA_DIR COUNT
//     fills an empty library with COUNT properties, each with its own cover
//     file (a 640×320 JPEG) in its folder
//   library-screen-bench measure DATA_DIR
//     starts the main window with the library application on DATA_DIR, then
//     scrolls the whole grid 200 px a frame, and prints key=value lines:
//     first_cards_ms (from main() to the first frame drawn with cards in it),
//     first_covers_ms (… with the first card's cover in it),
//     first_cards_from_start_ms (from LibraryApp::start() to the first cards),
//     listed_ms (from main() to the cards' model holding the library),
//     stall_ms (the longest the UI thread's event loop went without turning
//     while scrolling, by a 1 ms probe timer), busy_ms (the most CPU time the
//     UI thread spent between two turns), scroll_ms, cards, peak_rss_mb and
//     rss_mb. On an empty library it prints peak_rss_mb alone, the window's own.
//   library-screen-bench longname CHARS
//     the main window at 900×600 on an empty library imports a package whose
//     project name is CHARS characters long and opens its tour until its
//     panorama (a 4096×2048 JPEG with a thumbnail) shows, and prints
//     import_stall_ms and open_stall_ms (the longest the UI thread's event
//     loop went without turning while importing and while opening, by a 1 ms
//     probe timer), stall_ms, the longer of the two, and import_busy_ms and
//     open_busy_ms (the most CPU time the UI thread spent between two turns)
#include "StallProbe.h"
#include "app/LibraryApp.h"
#include "core/Error.h"
#include "host/DesktopHostServices.h"
#include "host/MainWindow.h"
#include "host/QmlPlugins.h"
#include "library/DesktopPlatform.h"
#include "library/LocalHostServices.h"
#include "support/PropertyPackages.h"
#include "support/QmlItems.h"
#include "viewer/TourViewer.h"
#include "viewer/renderer/PanoramaView.h"
#include "ui/GraphicsSetup.h"
#include "ui/QmlSupport.h"

#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>

#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <optional>
#include <ctime>
#include <cstdio>

using namespace kavira;

namespace {

constexpr int kScrollStepPx = 200;
constexpr int kStepMs = 16;
constexpr int kDistinctCovers = 25;

QElapsedTimer sinceMain;

void print(const char *key, double value)
{
    std::printf("%s=%.2f\n", key, value);
    std::fflush(stdout);
}

double milliseconds(const QElapsedTimer &timer)
{
    return timer.nsecsElapsed() / 1e6;
}

// A cover that costs what a photograph costs to decode: colour and noise.
QByteArray coverJpeg(int seed)
{
    QImage image(640, 320, QImage::Format_RGB32);
    image.fill(QColor::fromHsv(seed * 360 / kDistinctCovers, 120, 200));
    QPainter painter(&image);
    for (int i = 0; i < 400; ++i) {
        const int x = (i * 7919 + seed * 104729) % 640;
        const int y = (i * 6151 + seed * 1301) % 320;
        painter.fillRect(x, y, 24, 12, QColor::fromHsv((seed * 37 + i * 13) % 360, 160, 120 + i % 120));
    }
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 85);
    return bytes;
}

QCoro::Task<int> seed(QString dataDir, int count)
{
    auto platform = std::make_shared<DesktopPlatform>(std::make_shared<LocalHostServices>(dataDir));
    QCoro::Task<> opening = platform->init();
    co_await std::move(opening);
    QList<QByteArray> covers;
    for (int i = 0; i < kDistinctCovers; ++i)
        covers.append(coverJpeg(i));
    for (int i = 0; i < count; ++i) {
        PropertyRecord record;
        record.projectId = record.dirName = QString::fromLatin1("property-%1").arg(i, 4, 10, QLatin1Char('0'));
        record.name = QString::fromLatin1("Harbour Loft %1").arg(i);
        record.address = QString::fromLatin1("%1 Quay Street, Springfield").arg(i);
        record.version = 3;
        record.assetCount = 64;
        record.totalSize = 300'000'000;
        record.floorsCount = 3;
        record.positionsCount = 60;
        record.coverFile = QString::fromLatin1("thumbnails/pano-1.jpg");
        record.importedAt = QString::fromLatin1("2024-05-01T%1:%2:%3.000Z")
                                .arg(i / 3600, 2, 10, QLatin1Char('0'))
                                .arg(i / 60 % 60, 2, 10, QLatin1Char('0'))
                                .arg(i % 60, 2, 10, QLatin1Char('0'));
        QCoro::Task<> writing = platform->writePropertyFile(record.dirName, *record.coverFile, covers.at(i % kDistinctCovers));
        co_await std::move(writing);
        QCoro::Task<> storing = platform->upsertProperty(record);
        co_await std::move(storing);
        if (i % 4 == 0) {
            QCoro::Task<> collecting = platform->setCollection(record.projectId, QString::fromLatin1("Rentals"));
            co_await std::move(collecting);
        }
    }
    co_return 0;
}

bool hasCard(QQuickItem *root, bool withCover)
{
    QQuickItem *card = findItem(root, QString::fromLatin1("propertyCard"));
    if (!card || !card->isVisible())
        return false;
    if (!withCover)
        return true;
    QQuickItem *cover = findItem(card, QString::fromLatin1("coverImage"));
    return cover && cover->property("status").toInt() == 1; // Image.Ready
}

// CPU time of the calling thread.
double threadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

qint64 residentKb()
{
    QFile statm(QString::fromLatin1("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields.at(1).toLongLong() * sysconf(_SC_PAGESIZE) / 1024 : 0;
}

int measure(const QString &dataDir)
{
    chooseGraphicsApi();
    QTemporaryDir preferencesDir;
    QQmlEngine engine;
    addQmlImportPath(engine);
    auto services = std::make_shared<DesktopHostServices>(dataDir, std::nullopt);
    auto preferences = std::make_shared<QSettings>(preferencesDir.filePath(QString::fromLatin1("p.ini")),
                                                   QSettings::IniFormat);
    LibraryApp app(LibraryApp::Setup{services, false, preferences, QString::fromLatin1("en-US")});
    MainWindow main(engine, &app);
    services->attachWindow(&main);
    QQuickWindow *window = main.window();
    QQuickItem *grid = findItem(window->contentItem(), QString::fromLatin1("cardGrid"));
    if (!grid)
        throw Error(QString::fromLatin1("the library screen has no card grid"));

    // Checked while the scene is synchronised for a frame (the UI thread
    // waits then), and timed when that frame has been swapped to the screen.
    std::atomic<bool> cardsInFrame = false, coversInFrame = false;
    std::atomic<double> firstCards = -1, firstCovers = -1;
    QObject::connect(window, &QQuickWindow::beforeSynchronizing, window, [&] {
        if (!cardsInFrame)
            cardsInFrame = hasCard(grid, false);
        if (!coversInFrame)
            coversInFrame = hasCard(grid, true);
    }, Qt::DirectConnection);
    QObject::connect(window, &QQuickWindow::frameSwapped, window, [&] {
        if (cardsInFrame && firstCards < 0)
            firstCards = milliseconds(sinceMain);
        if (coversInFrame && firstCovers < 0)
            firstCovers = milliseconds(sinceMain);
    }, Qt::DirectConnection);

    double listed = -1;
    QObject::connect(app.cards(), &QAbstractItemModel::modelReset, [&] {
        if (listed < 0 && app.cards()->rowCount() > 0)
            listed = milliseconds(sinceMain);
    });

    // in the viewer's order: the window, then the library application
    main.show();
    const double startMs = milliseconds(sinceMain);
    QCoro::Task<> starting = app.start();

    QElapsedTimer waiting;
    waiting.start();
    while (!starting.isReady() && waiting.elapsed() < 20000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    rusage usage{};
    if (app.cards()->rowCount() == 0) {
        // an empty library: the window's own memory, for comparison
        waiting.restart();
        while (waiting.elapsed() < 1000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
        getrusage(RUSAGE_SELF, &usage);
        print("peak_rss_mb", usage.ru_maxrss / 1024.0);
        return 0;
    }
    while (firstCovers < 0 && waiting.elapsed() < 20000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    if (firstCovers < 0)
        throw Error(QString::fromLatin1("no card with its cover was drawn within 20 s"));
    // let the covers of the first screen settle before scrolling
    waiting.restart();
    while (waiting.elapsed() < 500)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);

    // Between two turns of the probe: how long it took, and how much of it
    // the UI thread itself worked (the rest it waited: for the renderer to
    // take the next frame, or for a core).
    QElapsedTimer sinceProbe;
    double longest = 0;
    double longestBusy = 0;
    double cpuAtProbe = threadCpuMs();
    QTimer probe;
    probe.setTimerType(Qt::PreciseTimer);
    probe.setInterval(1);
    QObject::connect(&probe, &QTimer::timeout, [&] {
        longest = std::max(longest, milliseconds(sinceProbe));
        const double cpu = threadCpuMs();
        longestBusy = std::max(longestBusy, cpu - cpuAtProbe);
        cpuAtProbe = cpu;
        sinceProbe.restart();
    });
    QTimer step;
    step.setTimerType(Qt::PreciseTimer);
    step.setInterval(kStepMs);
    bool done = false;
    QObject::connect(&step, &QTimer::timeout, [&] {
        if (grid->property("atYEnd").toBool()) {
            done = true;
            return;
        }
        grid->setProperty("contentY", grid->property("contentY").toReal() + kScrollStepPx);
        // keep within the end, as a user's scrolling would
        QMetaObject::invokeMethod(grid, "returnToBounds");
    });

    QElapsedTimer scrolling;
    scrolling.start();
    sinceProbe.start();
    cpuAtProbe = threadCpuMs();
    probe.start();
    step.start();
    while (!done)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    longest = std::max(longest, milliseconds(sinceProbe));
    probe.stop();
    step.stop();
    const double scrollMs = milliseconds(scrolling);

    getrusage(RUSAGE_SELF, &usage);
    print("first_cards_ms", firstCards);
    print("first_covers_ms", firstCovers);
    print("first_cards_from_start_ms", firstCards - startMs);
    print("listed_ms", listed);
    print("stall_ms", longest);
    print("busy_ms", longestBusy);
    print("scroll_ms", scrollMs);
    print("cards", app.cards()->rowCount());
    print("peak_rss_mb", usage.ru_maxrss / 1024.0);
    print("rss_mb", residentKb() / 1024.0);
    return 0;
}

// Turns the event loop until `done` holds or `limitMs` have passed.
void turnUntil(const std::function<bool()> &done, int limitMs)
{
    QElapsedTimer waiting;
    waiting.start();
    while (!done() && waiting.elapsed() < limitMs)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
}

int longName(qsizetype chars)
{
    chooseGraphicsApi();
    QTemporaryDir root;
    QQmlEngine engine;
    addQmlImportPath(engine);
    auto services = std::make_shared<DesktopHostServices>(root.filePath(QString::fromLatin1("data")), std::nullopt);
    auto preferences =
        std::make_shared<QSettings>(root.filePath(QString::fromLatin1("p.ini")), QSettings::IniFormat);
    LibraryApp app(LibraryApp::Setup{services, false, preferences, QString::fromLatin1("en-US")});
    MainWindow main(engine, &app);
    services->attachWindow(&main);
    main.window()->resize(900, 600);
    main.show();
    QCoro::Task<> starting = app.start();
    turnUntil([&] { return starting.isReady(); }, 20000);

    test::PropertyFixture property;
    property.projectId = QString::fromLatin1("long-name");
    const QString words = QString::fromLatin1("Harbour Loft with a view over the bay ");
    property.name.clear();
    while (property.name.size() < chars)
        property.name += words;
    property.name.truncate(chars);
    // a real panorama beside its thumbnail: the opening ends with the full
    // picture in place, not with a load failure shown after a long wait
    property.cover = QColor(70, 110, 160);
    const QByteArray package = test::propertyPackage(property)
                                   .setFile(QString::fromLatin1("media/pano-1.jpg"),
                                            test::solidImage(QColor(90, 120, 150), QSize(4096, 2048)))
                                   .build();

    std::optional<StallProbe> probe(std::in_place);
    QCoro::Task<> importing = app.importFile(package, QString::fromLatin1("long-name.kavira"));
    turnUntil([&] { return importing.isReady(); }, 20000);
    if (app.bannerKind() != QLatin1String("ok"))
        throw Error(QString::fromLatin1("the package was not imported: %1").arg(app.bannerText().left(200)));
    turnUntil([] { return false; }, 500);
    const double imported = probe->longestMs();
    const double importBusy = probe->longestBusyMs();
    probe.emplace();
    app.openClicked(property.projectId);
    turnUntil([&] {
        return app.viewer() && app.viewer()->panoramaView() && app.viewer()->panoramaView()->isNavigationShown();
    }, 20000);
    if (!app.viewer())
        throw Error(QString::fromLatin1("the tour did not open"));
    turnUntil([] { return false; }, 500);
    const double opened = probe->longestMs();
    const double openBusy = probe->longestBusyMs();
    print("import_stall_ms", imported);
    print("open_stall_ms", opened);
    print("import_busy_ms", importBusy);
    print("open_busy_ms", openBusy);
    print("stall_ms", std::max(imported, opened));
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    sinceMain.start();
    QApplication application(argc, argv);
    const QStringList args = QCoreApplication::arguments().mid(1);
    try {
        if (args.size() == 3 && args[0] == QLatin1String("seed")) {
            int status = 2;
            QTimer::singleShot(0, [&] {
                QCoro::Task<int> seeding = seed(args[1], args[2].toInt());
                seeding.then([&](int result) {
                    status = result;
                    QCoreApplication::exit();
                });
            });
            QApplication::exec();
            return status;
        }
        if (args.size() == 2 && args[0] == QLatin1String("measure"))
            return measure(args[1]);
        if (args.size() == 2 && args[0] == QLatin1String("longname"))
            return longName(args[1].toLongLong());
        std::fputs("usage: library-screen-bench seed DATA_DIR COUNT | measure DATA_DIR | longname CHARS\n", stderr);
    } catch (const Error &error) {
        std::fprintf(stderr, "library-screen-bench: %s\n", error.what());
    }
    return 2;
}

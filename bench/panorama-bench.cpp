// Times the panorama view on one image in a 1280×840 window and prints
// key=value lines: the worker-thread decode (full, and the eighth-size first
// picture), the first picture and the full sharpness on screen after a switch
// request, the 95th-percentile frame time during a scripted 5 s drag and
// during one cross-fade, the fade's longest frame, the peak memory, and
// djpeg's decode of the same file beside them.
//   panorama-bench IMAGE
#include "FrameClock.h"
#include "PanoramaStage.h"

#include "core/Error.h"
#include "ui/GraphicsSetup.h"
#include "viewer/renderer/MarkerGlyphs.h"
#include "viewer/renderer/PanoramaDecoder.h"
#include "i18n/ViewerStrings.h"
#include "viewer/renderer/PanoramaView.h"

#include <QGuiApplication>
#include <QCoro/QCoroFuture>
#include <QCoro/QCoroProcess>
#include <QCoro/QCoroSignal>
#include <QCoro/QCoroTimer>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QQuickWindow>
#include <QProcess>
#include <QTextStream>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace {

constexpr int kWindowWidth = 1280;
constexpr int kWindowHeight = 840;
constexpr int kRuns = 3;
constexpr qint64 kDragNs = 5'000'000'000;
constexpr int kSharpnessLimitMs = 20000;

// CPU time of the whole process (UI thread, decoders, the software
// rasteriser's threads): on a shared machine it says what a frame costs when
// wall-clock frame times mostly say how busy the neighbours are.
double processCpuMs()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3
           + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
}

// The largest resident set of this process so far, in MB
double peakMemoryMb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}

double median(std::vector<double> values)
{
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

double longest(const std::vector<double> &values)
{
    if (values.empty())
        return std::numeric_limits<double>::quiet_NaN();
    return *std::max_element(values.begin(), values.end());
}

QCoro::Task<double> djpegMs(QString path)
{
    QProcess djpeg;
    QElapsedTimer clock;
    clock.start();
    // (QStringLiteral inside a coroutine trips g++ 12)
    const QStringList arguments{QString::fromLatin1("-outfile"), QString::fromLatin1("/dev/null"), path};
    co_await qCoro(djpeg).start(QString::fromLatin1("djpeg"), arguments);
    co_await qCoro(djpeg).waitForFinished(-1);
    if (djpeg.exitStatus() != QProcess::NormalExit || djpeg.exitCode() != 0)
        co_return std::numeric_limits<double>::quiet_NaN();
    co_return clock.nsecsElapsed() / 1e6;
}

// Ten markers all round, so that some are always in view and move with it.
QList<kavira::PanoramaMarker> benchMarkers()
{
    QList<kavira::PanoramaMarker> markers;
    for (int i = 0; i < 10; ++i) {
        const bool arrow = i % 3 == 0;
        const QString id = QString::number(i);
        markers.append({id, i * 36.0, (i % 4) * 10.0 - 15.0,
                        {arrow ? kavira::MarkerContent::Style::Arrow : kavira::MarkerContent::Style::Hotspot,
                         arrow ? kavira::kArrowGlyph : kavira::hotspotGlyph({}, QString::fromLatin1("text")),
                         QString::fromLatin1("Room ") + id},
                        kavira::MarkerData{QString::fromLatin1(arrow ? "arrow" : "hotspot"), id}});
    }
    return markers;
}

// The panorama view in its window, as the viewer shows it, with markers over
// the panorama as a tour has them.
struct Window {
    kavira::PanoramaStage stage{kavira::PanoramaSettings{}, QSize(kWindowWidth, kWindowHeight)};
    kavira::PanoramaView *view = stage.view();
    Window()
    {
        view->setMarkers(benchMarkers());
        stage.show();
    }
};

void sendMouse(QQuickWindow *window, QEvent::Type type, QPointF position, Qt::MouseButton button,
               Qt::MouseButtons buttons)
{
    QMouseEvent event(type, position, window->mapToGlobal(position), button, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &event);
}

QCoro::Task<int> run(QString path)
{
    QTextStream out(stdout);
    QTextStream err(stderr);
    std::vector<double> djpeg, decode, firstPictureDecode, firstFrame, fullSharpness;
    int maxTexture = 0;
    for (int run = 0; run < kRuns; ++run) {
        djpeg.push_back(co_await djpegMs(path));

        Window window;
        maxTexture = kavira::maxTextureSize();
        if (!window.view->isRenderingAvailable()) {
            err << kavira::viewerStrings(u"en").renderingUnavailable << "\n";
            co_return 1;
        }
        // named, not temporaries: g++ 12 destroys a lambda inside a co_await expression twice
        const auto decodeFull = [path, maxTexture] { return kavira::decodePanorama(path, maxTexture); };
        const auto decodeFirstPicture = [path, maxTexture] {
            return kavira::decodeFirstPicture(kavira::readPanoramaFile(path), {}, path, maxTexture);
        };
        QElapsedTimer clock;
        clock.start();
        co_await QtConcurrent::run(decodeFull);
        decode.push_back(clock.nsecsElapsed() / 1e6);
        clock.restart();
        co_await QtConcurrent::run(decodeFirstPicture);
        firstPictureDecode.push_back(clock.nsecsElapsed() / 1e6);

        // the window has long drawn its empty first frame by now
        double sharpMs = -1;
        QObject::connect(window.view, &kavira::PanoramaView::sharpened, window.view,
                         [&] { sharpMs = clock.nsecsElapsed() / 1e6; });
        clock.restart();
        try {
            co_await window.view->switchPanorama(path, QString::fromLatin1("bench"), 0.0, 0.0);
        } catch (const kavira::Error &error) {
            err << error.message() << "\n";
            co_return 1;
        }
        firstFrame.push_back(clock.nsecsElapsed() / 1e6);
        for (int waited = 0; sharpMs < 0 && waited < kSharpnessLimitMs; waited += 10)
            co_await QCoro::sleepFor(std::chrono::milliseconds(10));
        if (sharpMs < 0) {
            err << "The full image did not take the place of the first picture.\n";
            co_return 1;
        }
        fullSharpness.push_back(sharpMs);
    }

    Window window;
    co_await window.view->switchPanorama(path, QString::fromLatin1("bench"), 0.0, 0.0);
    // the full image replaces the first picture shortly after the first frame
    co_await QCoro::sleepFor(std::chrono::milliseconds(2500));
    FrameClock frames(window.view);

    // a drag to and fro across the middle, one move per drawn frame
    const QPointF centre(kWindowWidth / 2.0, kWindowHeight / 2.0);
    QQuickWindow *surface = window.stage.window();
    sendMouse(surface, QEvent::MouseButtonPress, centre, Qt::LeftButton, Qt::LeftButton);
    // past the click tolerance at once, so every later move turns the view
    sendMouse(surface, QEvent::MouseMove, centre + QPointF(40.0, 0.0), Qt::NoButton, Qt::LeftButton);
    frames.record();
    const double dragCpuStart = processCpuMs();
    QElapsedTimer drag;
    drag.start();
    while (drag.nsecsElapsed() < kDragNs) {
        const double phase = drag.nsecsElapsed() / 1e9;
        sendMouse(surface, QEvent::MouseMove,
                  centre + QPointF(40.0 + 300.0 * std::sin(phase * 2.0), 120.0 * std::sin(phase * 1.3)), Qt::NoButton,
                  Qt::LeftButton);
        co_await qCoro(window.view, &kavira::PanoramaView::frameDrawn, std::chrono::milliseconds(1000));
    }
    const std::vector<double> dragFrames = frames.stop();
    const double dragCpuPerFrame = (processCpuMs() - dragCpuStart) / std::max<size_t>(1, dragFrames.size());
    sendMouse(surface, QEvent::MouseButtonRelease, centre, Qt::LeftButton, Qt::NoButton);
    co_await QCoro::sleepFor(std::chrono::milliseconds(500));

    // one switch with its cross-fade; frames count from the fade's first turn
    bool fading = false;
    QObject::connect(window.view, &kavira::PanoramaView::cameraChanged, &frames, [&] {
        if (!fading) {
            fading = true;
            frames.record();
        }
    });
    co_await window.view->switchPanorama(path, QString::fromLatin1("bench"), 1.5, 0.2);
    const std::vector<double> fadeFrames = frames.stop();

    out << "image=" << path << "\n";
    out << "max_texture_size=" << maxTexture << "\n";
    out << "decode_ms=" << QString::number(median(decode), 'f', 1) << "\n";
    out << "first_picture_decode_ms=" << QString::number(median(firstPictureDecode), 'f', 1) << "\n";
    out << "first_frame_ms=" << QString::number(median(firstFrame), 'f', 1) << "\n";
    out << "full_sharpness_ms=" << QString::number(median(fullSharpness), 'f', 1) << "\n";
    out << "drag_frames=" << dragFrames.size() << "\n";
    out << "drag_frame_p95_ms=" << QString::number(percentile95(dragFrames), 'f', 2) << "\n";
    out << "drag_frame_cpu_ms=" << QString::number(dragCpuPerFrame, 'f', 2) << "\n";
    out << "fade_frames=" << fadeFrames.size() << "\n";
    out << "fade_frame_p95_ms=" << QString::number(percentile95(fadeFrames), 'f', 2) << "\n";
    // the one stall a percentile of a short fade does not show
    out << "fade_frame_max_ms=" << QString::number(longest(fadeFrames), 'f', 2) << "\n";
    out << "peak_memory_mb=" << QString::number(peakMemoryMb(), 'f', 0) << "\n";
    out << "djpeg_ms=" << QString::number(median(djpeg), 'f', 1) << "\n";
    co_return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    // each run closes its window; the bench decides when to end
    QGuiApplication::setQuitOnLastWindowClosed(false);
    if (argc != 2) {
        QTextStream(stderr) << "usage: panorama-bench IMAGE\n";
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

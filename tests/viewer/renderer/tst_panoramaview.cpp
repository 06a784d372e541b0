// The panorama view in a real Qt Quick window under Xvfb: what it draws
// beneath the scene and what the scene draws over it, where its markers
// stand and how they are selected, switches and their order, load failures,
// labels and full screen.
#include "viewer/renderer/PanoramaFixtures.h"

#include "core/Error.h"
#include "PanoramaStage.h"
#include "i18n/ViewerStrings.h"
#include "library/MemoryLocators.h"
#include "support/ColourDistance.h"
#include "support/QmlItems.h"
#include "viewer/renderer/Angles.h"
#include "viewer/renderer/MarkerGlyphs.h"
#include "viewer/renderer/PanoramaView.h"

#include <QFile>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

using namespace kavira;
using namespace kavira::testing;

using Labels = QHash<QString, QString>;
using kavira::test::channelDistance;

namespace {

constexpr int kLongWaitMs = 15000;
const QSize kWindowSize(640, 420);

struct SwitchOutcome {
    bool done = false;
    std::optional<PanoramaView::SwitchResult> result;
    QString error;
};

QCoro::Task<> track(QCoro::Task<PanoramaView::SwitchResult> task, std::shared_ptr<SwitchOutcome> outcome,
                    std::shared_ptr<QStringList> log, QString name)
{
    try {
        outcome->result = co_await std::move(task);
        if (log)
            log->append(name + (*outcome->result == PanoramaView::SwitchResult::Displayed ? " displayed" : " superseded"));
    } catch (const Error &error) {
        outcome->error = error.message();
        if (log)
            log->append(name + " failed");
    }
    outcome->done = true;
}

std::shared_ptr<SwitchOutcome> start(PanoramaView &view, const QString &locator, double yawDegrees,
                                     double pitchDegrees, std::shared_ptr<QStringList> log = {},
                                     const QString &name = {})
{
    auto outcome = std::make_shared<SwitchOutcome>();
    track(view.switchPanorama(locator, QStringLiteral("caption of ") + name, degreesToRadians(yawDegrees),
                              degreesToRadians(pitchDegrees)),
          outcome, std::move(log), name);
    return outcome;
}

// The view in a window of its own, as the viewer will hold it.
struct Harness {
    PanoramaStage stage;
    PanoramaView *view = nullptr;
    QQuickWindow *window = nullptr;

    explicit Harness(const PanoramaSettings &settings)
        : stage(settings, kWindowSize), view(stage.view()), window(stage.window())
    {
        stage.show();
    }

    QRgb pixelAt(QPoint point) const { return view->grabFrame().pixel(point); }
    // where the camera looks: the centre of the view
    QRgb centrePixel() const { return pixelAt(view->projection().toScreen(view->camera())->toPoint()); }
    QQuickItem *marker(const QString &id) const { return findItem(view, QStringLiteral("marker:") + id); }
    // where the view takes a press to land on the marker, and on its bubble
    QRectF bubble(const QString &id) const { return view->markerModel()->bubbleOf(id); }
    QRectF block(const QString &id) const { return view->markerModel()->areaOf(id); }
    int markerCount() const { return view->markerModel()->rowCount(); }
    QQuickItem *item(const QString &name) const { return findItem(view, name); }
};

PanoramaMarker hotspot(const QString &id, double yaw, double pitch)
{
    return {id, yaw, pitch, {MarkerContent::Style::Hotspot, hotspotGlyph({}, QStringLiteral("text")), id},
            MarkerData{QStringLiteral("hotspot"), id}};
}

// The view fills the window, so its coordinates are the window's.
void sendMouse(QQuickWindow *window, QEvent::Type type, QPointF position, Qt::MouseButton button)
{
    const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent event(type, position, window->mapToGlobal(position), type == QEvent::MouseMove ? Qt::NoButton : button,
                      buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &event);
}

QPoint pointOf(QPointF point)
{
    return point.toPoint();
}

} // namespace

class TestPanoramaView : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void centreShowsTheColumnOfTheYaw_data();
    void centreShowsTheColumnOfTheYaw();
    void proportionsOnScreen_data();
    void proportionsOnScreen();
    void markerStandsOnItsPointOfThePanorama_data();
    void markerStandsOnItsPointOfThePanorama();
    void markerOutOfViewIsHidden();
    void overlayIsDrawnOverThePanorama();
    void stillPanoramaStaysWhileTheSceneAboveMoves();
    void markersKeepToThePanoramaDuringADrag();
    void glyphsStandOutOnTheirBubble_data();
    void glyphsStandOutOnTheirBubble();
    void markerSelection_data();
    void markerSelection();
    void realClicksAndWheelReachTheView();
    void doubleClickSelects();
    void touchHeld500msSelects();
    void dragTurnsTheView();
    void flungDragGlidesOn();
    void wheelZoomsByFiveLevels();
    void openingReportsToWhoeverConnectsAfterCreation_data();
    void openingReportsToWhoeverConnectsAfterCreation();
    void openingViewIsNotNotified();
    void switchCompletesAfterTheFade();
    void firstPanoramaShowsAtOnce();
    void markersAndBarComeWithTheFirstPicture_data();
    void markersAndBarComeWithTheFirstPicture();
    void missingFileFailsTheSwitch_data();
    void missingFileFailsTheSwitch();
    void laterSwitchAbandonsTheEarlier_data();
    void laterSwitchAbandonsTheEarlier();
    void largePanoramasThroughTheirPreview();
    void thumbnailGivesWayToTheFullImageInPlace();
    void memoryLocators_data();
    void memoryLocators();
    void preloadedSwitchReadsNoFile_data();
    void preloadedSwitchReadsNoFile();
    void preloadHoldsTheLatestThree();
    void failedPreloadLeavesTheFailureToTheSwitch();
    void destroyingTheViewEndsItsSwitch_data();
    void destroyingTheViewEndsItsSwitch();
    void labelsReplaceOnlyTheirKeys_data();
    void labelsReplaceOnlyTheirKeys();
    void keyboardOnlyInFullScreen();
    void destroyingLeavesFullScreen();

private:
    QString panorama(const QString &name, QSize size, int blue, const char *format = "PNG");
    PanoramaSettings settingsFor(const QString &locator, double yaw = 0, double pitch = 0);
    // The view shown with its first panorama displayed.
    std::unique_ptr<Harness> ready(const PanoramaSettings &settings);

    QTemporaryDir m_dir;
};

void TestPanoramaView::initTestCase()
{
    QVERIFY(m_dir.isValid());
}

QString TestPanoramaView::panorama(const QString &name, QSize size, int blue, const char *format)
{
    return QUrl::fromLocalFile(writeFile(m_dir, name, encode(bandedImage(size, blue), format))).toString();
}

PanoramaSettings TestPanoramaView::settingsFor(const QString &locator, double yaw, double pitch)
{
    PanoramaSettings settings;
    settings.panorama = locator;
    settings.caption = QStringLiteral("Living room");
    settings.openingYawDegrees = yaw;
    settings.openingPitchDegrees = pitch;
    settings.loadingText = QStringLiteral("Loading…");
    return settings;
}

std::unique_ptr<Harness> TestPanoramaView::ready(const PanoramaSettings &settings)
{
    auto harness = std::make_unique<Harness>(settings);
    QSignalSpy readySpy(harness->view, &PanoramaView::ready);
    // the panorama may well be ready while the window is being exposed
    if (!QTest::qWaitForWindowExposed(harness->window) || (readySpy.isEmpty() && !readySpy.wait(kLongWaitMs)))
        return nullptr;
    return harness;
}

void TestPanoramaView::centreShowsTheColumnOfTheYaw_data()
{
    QTest::addColumn<double>("yaw");
    QTest::addColumn<double>("pitch");
    QTest::addColumn<double>("zoom");
    // band centres: every 10° from 5°
    QTest::newRow("ahead") << 5.0 << 5.0 << 50.0;
    QTest::newRow("quarter right, up") << 95.0 << 35.0 << 50.0;
    QTest::newRow("behind, down") << 185.0 << -45.0 << 0.0;
    QTest::newRow("left of the seam") << 355.0 << 15.0 << 100.0;
    QTest::newRow("three quarters") << 265.0 << -5.0 << 80.0;
}

// Each 10° band of yaw and pitch has its own colour, so the pixel at the
// centre of the view tells which column and row the camera looks at.
void TestPanoramaView::centreShowsTheColumnOfTheYaw()
{
    QFETCH(double, yaw);
    QFETCH(double, pitch);
    QFETCH(double, zoom);
    const auto harness = ready(settingsFor(panorama(QStringLiteral("banded.png"), QSize(1440, 720), 60)));
    QVERIFY(harness);
    harness->view->setZoomLevel(zoom);
    harness->view->lookAt({degreesToRadians(yaw), degreesToRadians(pitch)});
    const QRgb expected = bandColourToward(yaw, pitch, 60);
    const QRgb actual = harness->centrePixel();
    QVERIFY2(channelDistance(actual, expected) <= 2,
             qPrintable(QStringLiteral("%1 instead of %2").arg(QColor(actual).name(), QColor(expected).name())));
}

void TestPanoramaView::proportionsOnScreen_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<double>("yaw");
    QTest::addColumn<double>("pitch");
    QTest::addColumn<QPointF>("imagePoint"); // fractions of the image, or negative for nothing
    const QByteArray threeToOne = encode(bandedImage(QSize(1800, 600), 90), "PNG");
    // a 3:1 image fills the middle 2/3 of the height: ±60° of pitch
    QTest::newRow("3:1 at the horizon") << threeToOne << 95.0 << 5.0 << QPointF(0.5 + 95.0 / 360, 0.5 - 5.0 / 120);
    QTest::newRow("3:1 at 55° up") << threeToOne << 5.0 << 55.0 << QPointF(0.5 + 5.0 / 360, 0.5 - 55.0 / 120);
    QTest::newRow("3:1 leaves the zenith empty") << threeToOne << 5.0 << 75.0 << QPointF(-1, -1);
    // a crop of 90° × 60° whose left edge is at yaw 0 and top at pitch +40°
    const QByteArray cropped = jpegWithXmp(encode(bandedImage(QSize(360, 240), 90), "JPG"),
                                           gpanoXmp({1440, 720, 360, 240, 720, 200}, XmpForm::Elements));
    QTest::newRow("crop, inside") << cropped << 45.0 << 10.0 << QPointF(0.5, 0.5);
    QTest::newRow("crop, near its top left") << cropped << 5.0 << 35.0 << QPointF(5.0 / 90, 5.0 / 60);
    QTest::newRow("crop, outside to the left") << cropped << 350.0 << 10.0 << QPointF(-1, -1);
    QTest::newRow("crop, outside below") << cropped << 45.0 << -30.0 << QPointF(-1, -1);
}

void TestPanoramaView::proportionsOnScreen()
{
    QFETCH(QByteArray, file);
    QFETCH(double, yaw);
    QFETCH(double, pitch);
    QFETCH(QPointF, imagePoint);
    const QString path = writeFile(m_dir, QStringLiteral("placed-%1").arg(QTest::currentDataTag()), file);
    const auto harness = ready(settingsFor(QUrl::fromLocalFile(path).toString()));
    QVERIFY(harness);
    harness->view->lookAt({degreesToRadians(yaw), degreesToRadians(pitch)});
    const QRgb expected = imagePoint.x() < 0 ? qRgb(0, 0, 0) : bandColourAt(imagePoint.x(), imagePoint.y(), 90);
    const QRgb actual = harness->centrePixel();
    // the crop is a JPEG, whose flat bands come back within a few levels
    QVERIFY2(channelDistance(actual, expected) <= 6,
             qPrintable(QStringLiteral("%1 instead of %2").arg(QColor(actual).name(), QColor(expected).name())));
}

void TestPanoramaView::markerStandsOnItsPointOfThePanorama_data()
{
    QTest::addColumn<double>("cameraYaw");
    QTest::addColumn<double>("cameraPitch");
    QTest::addColumn<double>("zoom");
    QTest::addColumn<double>("yaw");
    QTest::addColumn<double>("pitch");
    QTest::newRow("right and up") << 10.0 << 0.0 << 0.0 << 35.0 << 15.0;
    QTest::newRow("across the seam") << 350.0 << 10.0 << 50.0 << 15.0 << 25.0;
    QTest::newRow("zoomed in, below") << 200.0 << -20.0 << 90.0 << 195.0 << -25.0;
}

// The marker's anchor lies on the screen point where the panorama shows the
// marker's own yaw and pitch, so drawing and markers agree.
void TestPanoramaView::markerStandsOnItsPointOfThePanorama()
{
    QFETCH(double, cameraYaw);
    QFETCH(double, cameraPitch);
    QFETCH(double, zoom);
    QFETCH(double, yaw);
    QFETCH(double, pitch);
    const auto harness = ready(settingsFor(panorama(QStringLiteral("banded.png"), QSize(1440, 720), 60)));
    QVERIFY(harness);
    harness->view->setZoomLevel(zoom);
    harness->view->lookAt({degreesToRadians(cameraYaw), degreesToRadians(cameraPitch)});
    harness->view->setMarkers({hotspot(QStringLiteral("m"), yaw, pitch)});
    QQuickItem *marker = harness->marker(QStringLiteral("m"));
    QVERIFY(marker);
    QVERIFY(marker->isVisible());
    const QRectF content = harness->block(QStringLiteral("m"));
    const QPointF anchor = content.center();
    // the bubble and label are also what the frame shows there, so look behind them
    const QRectF bubble = harness->bubble(QStringLiteral("m"));
    harness->view->clearMarkers();
    const QRgb actual = harness->pixelAt(anchor.toPoint());
    const QRgb expected = bandColourToward(yaw, pitch, 60);
    QVERIFY2(channelDistance(actual, expected) <= 2,
             qPrintable(QStringLiteral("%1 instead of %2").arg(QColor(actual).name(), QColor(expected).name())));
    // the bubble stands a little above the point, the label below it
    QVERIFY(bubble.center().y() < anchor.y());
    QVERIFY(content.bottom() > anchor.y());
}

void TestPanoramaView::markerOutOfViewIsHidden()
{
    const auto harness = ready(settingsFor(panorama(QStringLiteral("banded.png"), QSize(1440, 720), 60)));
    QVERIFY(harness);
    harness->view->setMarkers({hotspot(QStringLiteral("ahead"), 0, 0), hotspot(QStringLiteral("behind"), 180, 0),
                               hotspot(QStringLiteral("aside"), 80, 0)});
    QCOMPARE(harness->markerCount(), 3);
    QVERIFY(harness->marker(QStringLiteral("ahead"))->isVisible());
    QVERIFY(!harness->marker(QStringLiteral("behind"))->isVisible());
    QVERIFY(!harness->marker(QStringLiteral("aside"))->isVisible());

    harness->view->lookAt({kPi, 0});
    QVERIFY(!harness->marker(QStringLiteral("ahead"))->isVisible());
    QVERIFY(harness->marker(QStringLiteral("behind"))->isVisible());

    // a new list replaces the old one
    harness->view->setMarkers({hotspot(QStringLiteral("only"), 170, 0)});
    QCOMPARE(harness->markerCount(), 1);
    QVERIFY(!harness->marker(QStringLiteral("ahead")));
    harness->view->clearMarkers();
    QCOMPARE(harness->markerCount(), 0);
    QVERIFY(!harness->marker(QStringLiteral("only")));
}

// The panorama is drawn beneath the scene and the scene's items over it:
// both are in the frame, the items blended over the panorama.
void TestPanoramaView::overlayIsDrawnOverThePanorama()
{
    const auto harness = ready(settingsFor(panorama(QStringLiteral("banded.png"), QSize(1440, 720), 60)));
    QVERIFY(harness);
    harness->view->setMarkers({hotspot(QStringLiteral("ahead"), 0, 0)});
    const QImage frame = harness->view->grabFrame();

    // the bubble's white border, a few pixels in from its edge
    const QRectF bubble = harness->bubble(QStringLiteral("ahead"));
    const QRgb border = frame.pixel(pointOf(QPointF(bubble.center().x(), bubble.top() + 1.5)));
    QVERIFY2(qRed(border) > 230 && qGreen(border) > 230 && qBlue(border) > 230, qPrintable(QColor(border).name()));

    // the navigation bar, rgba(15, 23, 42, 0.78) over the panorama behind it
    const QQuickItem *bar = harness->item(QStringLiteral("panoramaNavigationBar"));
    QVERIFY(bar && bar->isVisible());
    // in its margin, where no control or caption draws
    const QPointF inBar = bar->mapToItem(harness->view, QPointF(2, bar->height() / 2));
    const ViewDirection behind = harness->view->projection().toDirection(inBar);
    const QRgb panoramaThere = bandColourToward(radiansToDegrees(behind.yaw), radiansToDegrees(behind.pitch), 60);
    const QRgb blended = qRgb(qRound(0.78 * 15 + 0.22 * qRed(panoramaThere)),
                              qRound(0.78 * 23 + 0.22 * qGreen(panoramaThere)),
                              qRound(0.78 * 42 + 0.22 * qBlue(panoramaThere)));
    const QRgb actual = frame.pixel(pointOf(inBar));
    QVERIFY2(channelDistance(actual, blended) <= 3,
             qPrintable(QStringLiteral("%1 instead of %2").arg(QColor(actual).name(), QColor(blended).name())));
}

// Frames in which only the scene above changes show the panorama kept from
// the last full frame: what reaches the screen must still be the panorama in
// place, also once the view has turned since.
void TestPanoramaView::stillPanoramaStaysWhileTheSceneAboveMoves()
{
    const auto harness = ready(settingsFor(panorama(QStringLiteral("banded.png"), QSize(1440, 720), 60)));
    QVERIFY(harness);
    for (const double yaw : {35.0, 125.0}) {
        harness->view->lookAt({degreesToRadians(yaw), degreesToRadians(5.0)});
        // a frame of the new camera, then frames of nothing new but the scene's own
        for (int frame = 0; frame < 4; ++frame) {
            QSignalSpy drawn(harness->view, &PanoramaView::frameDrawn);
            harness->window->update();
            QVERIFY(drawn.wait(kLongWaitMs));
        }
        // what the window system shows, not a frame drawn afresh for a grab
        const QImage shown = harness->window->screen()->grabWindow(harness->window->winId()).toImage();
        const QPoint centre = pointOf(harness->view->projection().toScreen(harness->view->camera()).value());
        QVERIFY2(channelDistance(shown.pixel(centre), bandColourToward(yaw, 5.0, 60)) <= 2,
                 qPrintable(QColor(shown.pixel(centre)).name()));
    }
}

// Every frame of a drag shows each marker where the camera of that same
// frame puts its point: the white ring of a label-less bubble lies on a
// circle round the projected point, which a marker a frame late would miss
// by many pixels.
void TestPanoramaView::markersKeepToThePanoramaDuringADrag()
{
    const auto harness = ready(settingsFor(panorama(QStringLiteral("banded.png"), QSize(1440, 720), 60)));
    QVERIFY(harness);
    PanoramaMarker bare = hotspot(QStringLiteral("bare"), 25, 10);
    bare.content.label.clear();
    harness->view->setMarkers({bare});
    // the ring's middle: 22 px out, less half its 3 px width
    constexpr double kRingRadius = 20.5;

    const QPointF start(200, 150);
    sendMouse(harness->window, QEvent::MouseButtonPress, start, Qt::LeftButton);
    for (int step = 1; step <= 6; ++step) {
        sendMouse(harness->window, QEvent::MouseMove, start + QPointF(step * 8.0, step * 3.0), Qt::LeftButton);
        const QImage frame = harness->view->grabFrame();
        const auto point = harness->view->projection().toScreen({degreesToRadians(25.0), degreesToRadians(10.0)});
        QVERIFY(point);
        for (const QPointF offset : {QPointF(-kRingRadius, 0), QPointF(kRingRadius, 0), QPointF(0, -kRingRadius),
                                     QPointF(0, kRingRadius)}) {
            const QRgb ring = frame.pixel(pointOf(*point + offset));
            QVERIFY2(qRed(ring) > 200 && qGreen(ring) > 200 && qBlue(ring) > 200,
                     qPrintable(QStringLiteral("step %1, %2: %3").arg(step).arg(offset.x() + offset.y()).arg(QColor(ring).name())));
        }
        QVERIFY(channelDistance(frame.pixel(pointOf(harness->view->projection().toScreen(harness->view->camera()).value())),
                                bandColourToward(radiansToDegrees(harness->view->camera().yaw),
                                                 radiansToDegrees(harness->view->camera().pitch), 60))
                <= 2);
    }
    sendMouse(harness->window, QEvent::MouseButtonRelease, start + QPointF(48, 18), Qt::LeftButton);
}

void TestPanoramaView::glyphsStandOutOnTheirBubble_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("icon"); // empty: the type's glyph
    QTest::newRow("contact: a black receiver") << QStringLiteral("contact") << QString();
    QTest::newRow("a publisher's black telephone") << QStringLiteral("text") << QStringLiteral("☎️");
    QTest::newRow("text") << QStringLiteral("text") << QString();
    QTest::newRow("call to action") << QStringLiteral("callToAction") << QString();
    QTest::newRow("video") << QStringLiteral("video") << QString();
}

// Every hotspot glyph can be made out on the bubble's dark glass: within
// the bubble, the light and the dark of the glyph and what lies around it
// differ by at least the 3:1 that a graphic needs to be seen.
void TestPanoramaView::glyphsStandOutOnTheirBubble()
{
    QFETCH(QString, type);
    QFETCH(QString, icon);
    const auto harness = ready(settingsFor(panorama(QStringLiteral("banded.png"), QSize(1440, 720), 60)));
    QVERIFY(harness);
    PanoramaMarker marker = hotspot(QStringLiteral("h-1"), 0, 0);
    marker.content.glyph = hotspotGlyph(icon, type);
    harness->view->setMarkers({marker});
    QTRY_VERIFY(!harness->bubble(QStringLiteral("h-1")).isEmpty());
    const QPoint centre = harness->bubble(QStringLiteral("h-1")).center().toPoint();
    QTRY_VERIFY(harness->marker(QStringLiteral("h-1"))->isVisible());
    const QImage frame = harness->view->grabFrame();

    // relative luminance, as contrast ratios are reckoned
    const auto luminance = [](QRgb colour) {
        const auto channel = [](int value) {
            const double c = value / 255.0;
            return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(qRed(colour)) + 0.7152 * channel(qGreen(colour)) + 0.0722 * channel(qBlue(colour));
    };
    QList<double> levels;
    for (int y = centre.y() - 12; y < centre.y() + 12; ++y) {
        for (int x = centre.x() - 12; x < centre.x() + 12; ++x)
            levels << luminance(frame.pixel(x, y));
    }
    std::sort(levels.begin(), levels.end());
    const double dark = levels.at(levels.size() / 10);
    const double light = levels.at(levels.size() * 9 / 10);
    const double contrast = (light + 0.05) / (dark + 0.05);
    QVERIFY2(contrast >= 3.0, qPrintable(QStringLiteral("%1:1").arg(contrast)));
}

void TestPanoramaView::markerSelection_data()
{
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<QPointF>("moved");
    QTest::addColumn<bool>("selected");
    QTest::newRow("left click") << Qt::LeftButton << QPointF(0, 0) << true;
    QTest::newRow("right click") << Qt::RightButton << QPointF(0, 0) << true;
    QTest::newRow("middle click") << Qt::MiddleButton << QPointF(0, 0) << true;
    QTest::newRow("click that wobbled 3 px") << Qt::LeftButton << QPointF(3, -3) << true;
    QTest::newRow("drag of 4 px") << Qt::LeftButton << QPointF(4, 0) << false;
    QTest::newRow("drag of 30 px") << Qt::LeftButton << QPointF(0, 30) << false;
}

void TestPanoramaView::markerSelection()
{
    QFETCH(Qt::MouseButton, button);
    QFETCH(QPointF, moved);
    QFETCH(bool, selected);
    const auto harness = ready(settingsFor(panorama(QStringLiteral("banded.png"), QSize(1440, 720), 60)));
    QVERIFY(harness);
    harness->view->setMarkers({hotspot(QStringLiteral("ahead"), 0, 0), hotspot(QStringLiteral("right"), 20, 0)});
    QSignalSpy selections(harness->view, &PanoramaView::markerSelected);
    QSignalSpy turns(harness->view, &PanoramaView::cameraChanged);
    const QPointF press = harness->bubble(QStringLiteral("right")).center();

    sendMouse(harness->window, QEvent::MouseButtonPress, press, button);
    sendMouse(harness->window, QEvent::MouseMove, press + moved / 2, button);
    sendMouse(harness->window, QEvent::MouseMove, press + moved, button);
    sendMouse(harness->window, QEvent::MouseButtonRelease, press + moved, button);

    QCOMPARE(selections.size(), selected ? 1 : 0);
    QCOMPARE(turns.isEmpty(), selected);
    if (selected) {
        const auto marker = selections.first().first().value<PanoramaMarker>();
        QCOMPARE(marker.id, QStringLiteral("right"));
        QCOMPARE(marker.data, (MarkerData{QStringLiteral("hotspot"), QStringLiteral("right")}));
    }
}

// Clicks and the wheel as the window system delivers them, through the
// window and past the overlay's items, reach the view.
void TestPanoramaView::realClicksAndWheelReachTheView()
{
    const auto harness = ready(settingsFor(panorama(QStringLiteral("banded.png"), QSize(1440, 720), 60)));
    QVERIFY(harness);
    harness->view->setMarkers({hotspot(QStringLiteral("ahead"), 0, 0)});
    QSignalSpy selections(harness->view, &PanoramaView::markerSelected);
    QSignalSpy turns(harness->view, &PanoramaView::cameraChanged);

    QTest::mouseClick(harness->window, Qt::LeftButton, {}, pointOf(harness->bubble(QStringLiteral("ahead")).center()));
    QTRY_COMPARE(selections.size(), 1);
    QWheelEvent wheel(QPointF(50, 50), harness->window->mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, 120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(harness->window, &wheel);
    // the zoom eases in frame by frame, which a busy machine draws slowly
    QTRY_COMPARE_WITH_TIMEOUT(harness->view->zoomLevel(), 55.0, kLongWaitMs);
    QCOMPARE(turns.size(), 0);
}

void TestPanoramaView::doubleClickSelects()
{
    const auto harness = ready(settingsFor(panorama(QStringLiteral("banded.png"), QSize(1440, 720), 60)));
    QVERIFY(harness);
    harness->view->setMarkers({hotspot(QStringLiteral("ahead"), 0, 0)});
    QSignalSpy selections(harness->view, &PanoramaView::markerSelected);
    // as the window system delivers it: a click, then the press that makes it double
    QTest::mouseDClick(harness->window, Qt::LeftButton, {}, pointOf(harness->bubble(QStringLiteral("ahead")).center()));
    QTRY_VERIFY(!selections.isEmpty());
    for (const QList<QVariant> &selection : std::as_const(selections))
        QCOMPARE(selection.first().value<PanoramaMarker>().id, QStringLiteral("ahead"));
    const qsizetype onTheMarker = selections.size();
    // away from the marker, nothing is selected
    QTest::mouseDClick(harness->window, Qt::LeftButton, {}, QPoint(5, 5));
    QCoreApplication::processEvents();
    QCOMPARE(selections.size(), onTheMarker);
}

void TestPanoramaView::touchHeld500msSelects()
{
    const auto harness = ready(settingsFor(panorama(QStringLiteral("banded.png"), QSize(1440, 720), 60)));
    QVERIFY(harness);
    harness->view->setMarkers({hotspot(QStringLiteral("ahead"), 0, 0)});
    QSignalSpy selections(harness->view, &PanoramaView::markerSelected);
    QPointingDevice *touchScreen = QTest::createTouchDevice();
    const QPoint point = pointOf(harness->bubble(QStringLiteral("ahead")).center());

    QTest::touchEvent(harness->window, touchScreen).press(0, point, harness->window);
    QTRY_COMPARE_WITH_TIMEOUT(selections.size(), 1, kLongWaitMs);
    QTest::touchEvent(harness->window, touchScreen).release(0, point, harness->window);
    QCoreApplication::processEvents();
    QCOMPARE(selections.size(), 1); // the release after a hold is not a click as well
}

void TestPanoramaView::dragTurnsTheView()
{
    const auto harness = ready(settingsFor(panorama(QStringLiteral("banded.png"), QSize(1440, 720), 60), 90));
    QVERIFY(harness);
    const double fov = harness->view->projection().horizontalFov();
    QSignalSpy turns(harness->view, &PanoramaView::cameraChanged);
    const QPointF start(400, 200);
    const QPointF end = start + QPointF(harness->view->width() / 4.0, 0);
    sendMouse(harness->window, QEvent::MouseButtonPress, start, Qt::LeftButton);
    sendMouse(harness->window, QEvent::MouseMove, end, Qt::LeftButton);
    // the content follows the hand: dragging right looks to the left
    QVERIFY(!turns.isEmpty());
    const double expected = degreesToRadians(90.0) - fov / 4.0;
    QVERIFY2(std::abs(turns.last().at(0).toDouble() - expected) < 1e-6, qPrintable(turns.last().at(0).toString()));
    sendMouse(harness->window, QEvent::MouseButtonRelease, end, Qt::LeftButton);
}

// Released while still moving, the view keeps turning the same way and slows
// to a stop short of where a constant speed would take it.
void TestPanoramaView::flungDragGlidesOn()
{
    const auto harness = ready(settingsFor(panorama(QStringLiteral("banded.png"), QSize(1440, 720), 60), 90));
    QVERIFY(harness);
    QSignalSpy turns(harness->view, &PanoramaView::cameraChanged);
    const QPointF start(300, 200);
    sendMouse(harness->window, QEvent::MouseButtonPress, start, Qt::LeftButton);
    sendMouse(harness->window, QEvent::MouseMove, start + QPointF(20, 0), Qt::LeftButton);
    sendMouse(harness->window, QEvent::MouseMove, start + QPointF(40, 0), Qt::LeftButton);
    sendMouse(harness->window, QEvent::MouseButtonRelease, start + QPointF(40, 0), Qt::LeftButton);
    const double released = harness->view->camera().yaw;
    const qsizetype dragTurns = turns.size();
    QTRY_VERIFY_WITH_TIMEOUT(turns.size() > dragTurns + 3, kLongWaitMs);
    // dragging right looks left: the glide goes on to the left
    QVERIFY(shorterArc(released, harness->view->camera().yaw) < 0.0);
    // it settles: each step is 0.8 of the last, so no step exceeds the first
    QTRY_VERIFY_WITH_TIMEOUT(turns.size() > dragTurns + 10, kLongWaitMs);
    double previous = std::numeric_limits<double>::max();
    for (qsizetype i = dragTurns + 1; i < turns.size(); ++i) {
        const double step = std::abs(shorterArc(turns.at(i - 1).at(0).toDouble(), turns.at(i).at(0).toDouble()));
        QVERIFY(step <= previous + 1e-12);
        previous = step;
    }
}

void TestPanoramaView::wheelZoomsByFiveLevels()
{
    const auto harness = ready(settingsFor(panorama(QStringLiteral("banded.png"), QSize(1440, 720), 60)));
    QVERIFY(harness);
    QCOMPARE(harness->view->zoomLevel(), 50.0);
    const QPointF centre(harness->view->width() / 2.0, harness->view->height() / 2.0);
    QWheelEvent wheel(centre, harness->window->mapToGlobal(centre), QPoint(), QPoint(0, 240), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(harness->window, &wheel);
    QTRY_COMPARE(harness->view->zoomLevel(), 60.0);
    QCOMPARE(radiansToDegrees(harness->view->projection().verticalFov()), 54.0);
}

void TestPanoramaView::openingReportsToWhoeverConnectsAfterCreation_data()
{
    QTest::addColumn<bool>("exists");
    QTest::newRow("tiny panorama") << true;
    QTest::newRow("missing file") << false;
}

// A tiny or missing file is dealt with in no time; the view must still not
// report before its creator could connect.
void TestPanoramaView::openingReportsToWhoeverConnectsAfterCreation()
{
    QFETCH(bool, exists);
    const QString locator = exists ? panorama(QStringLiteral("tiny.png"), QSize(72, 36), 60)
                                   : QUrl::fromLocalFile(m_dir.filePath(QStringLiteral("absent.png"))).toString();
    for (int attempt = 0; attempt < 5; ++attempt) {
        PanoramaStage stage(settingsFor(locator), kWindowSize);
        QSignalSpy readySpy(stage.view(), &PanoramaView::ready);
        QSignalSpy failures(stage.view(), &PanoramaView::loadFailed);
        stage.show();
        QTRY_COMPARE_WITH_TIMEOUT(readySpy.size() + failures.size(), 1, kLongWaitMs);
        QCOMPARE(readySpy.size(), exists ? 1 : 0);
    }
}

void TestPanoramaView::openingViewIsNotNotified()
{
    auto harness = std::make_unique<Harness>(settingsFor(panorama(QStringLiteral("banded.png"), QSize(1440, 720), 60), 125, 15));
    QSignalSpy turns(harness->view, &PanoramaView::cameraChanged);
    QSignalSpy readySpy(harness->view, &PanoramaView::ready);
    QTRY_COMPARE_WITH_TIMEOUT(readySpy.size(), 1, kLongWaitMs);
    QCOMPARE(turns.size(), 0);
    QVERIFY(std::abs(radiansToDegrees(harness->view->camera().yaw) - 125.0) < 1e-9);
    QCOMPARE(harness->centrePixel(), bandColourToward(125.0, 15.0, 60));
}

// 350° to 10°: every notified yaw lies on the 20° arc through 0°, the last
// one is the target, and the switch completes only once the fade has ended
// and the new panorama alone is on screen.
void TestPanoramaView::switchCompletesAfterTheFade()
{
    const auto harness = ready(settingsFor(panorama(QStringLiteral("first.png"), QSize(1440, 720), 60), 350));
    QVERIFY(harness);
    const QString second = panorama(QStringLiteral("second.png"), QSize(1440, 720), 200);
    auto log = std::make_shared<QStringList>();
    QList<double> yaws;
    connect(harness->view, &PanoramaView::cameraChanged, harness->view, [&](double yaw, double) {
        yaws.append(radiansToDegrees(yaw));
        log->append(QStringLiteral("camera"));
    });
    QSignalSpy readySpy(harness->view, &PanoramaView::ready);

    const auto outcome = start(*harness->view, second, 10, 0, log, QStringLiteral("second"));
    QTRY_VERIFY_WITH_TIMEOUT(outcome->done, kLongWaitMs);
    QCOMPARE(outcome->result, PanoramaView::SwitchResult::Displayed);
    QVERIFY(yaws.size() > 2);
    for (double yaw : yaws) {
        const double fromZero = std::min(yaw, 360.0 - yaw);
        QVERIFY2(fromZero <= 10.0 + 1e-9, qPrintable(QString::number(yaw)));
    }
    QVERIFY(std::abs(yaws.last() - 10.0) < 1e-9);
    QCOMPARE(log->last(), QStringLiteral("second displayed"));
    QCOMPARE(harness->view->zoomLevel(), 50.0);
    // 10° is the edge between two columns: look 5° further right and up instead
    const auto inside = harness->view->projection().toScreen({degreesToRadians(15.0), degreesToRadians(5.0)});
    QVERIFY(inside);
    QCOMPARE(harness->pixelAt(inside->toPoint()), bandColourToward(15.0, 5.0, 200));
    QCOMPARE(readySpy.size(), 0); // ready came once, with the first panorama
}

void TestPanoramaView::firstPanoramaShowsAtOnce()
{
    Harness harness(settingsFor({}));
    QVERIFY(QTest::qWaitForWindowExposed(harness.window));
    QSignalSpy readySpy(harness.view, &PanoramaView::ready);
    QSignalSpy turns(harness.view, &PanoramaView::cameraChanged);
    const auto outcome = start(*harness.view, panorama(QStringLiteral("banded.png"), QSize(1440, 720), 60), 95, 5);
    QTRY_VERIFY_WITH_TIMEOUT(outcome->done, kLongWaitMs);
    QCOMPARE(outcome->result, PanoramaView::SwitchResult::Displayed);
    QCOMPARE(readySpy.size(), 1);
    // set straight to the target: one change, no turn through the yaws between
    QCOMPARE(turns.size(), 1);
    QCOMPARE(harness.centrePixel(), bandColourToward(95.0, 5.0, 60));
}

void TestPanoramaView::markersAndBarComeWithTheFirstPicture_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QByteArray>("format");
    QTest::newRow("small, shown whole") << QSize(1440, 720) << QByteArray("PNG");
    // first as an eighth-size decode, there being no thumbnail
    QTest::newRow("large, without thumbnail") << QSize(4104, 2052) << QByteArray("JPG");
}

// Until the first picture is on screen the view says it is loading, and
// shows neither markers nor the navigation bar: a marker belongs on a
// picture, not on black. Checked frame by frame, as the window shows it.
void TestPanoramaView::markersAndBarComeWithTheFirstPicture()
{
    QFETCH(QSize, size);
    QFETCH(QByteArray, format);
    const QString file = panorama(QStringLiteral("first.") + QString::fromLatin1(format).toLower(), size, 90,
                                  format.constData());
    Harness harness(settingsFor(file));
    // in sight of the opening view, set before anything loads
    harness.view->setMarkers({hotspot(QStringLiteral("h-1"), 0, 0)});
    MarkerModel *markers = harness.view->markerModel();
    QQuickItem *ring = harness.item(QStringLiteral("loadingRing"));
    QQuickItem *bar = harness.item(QStringLiteral("panoramaNavigationBar"));
    QVERIFY(ring && bar);
    const auto state = [&] {
        const bool marker = markers->data(markers->index(0), MarkerModel::ShownRole).toBool();
        return QStringLiteral("ring %1, caption %2, bar %3, marker %4")
            .arg(ring->isVisible() ? "on" : "off", harness.view->caption(), bar->isVisible() ? "on" : "off",
                 marker ? "on" : "off");
    };
    const QString loading = QStringLiteral("ring on, caption Loading..., bar off, marker off");
    const QString shown = QStringLiteral("ring off, caption Living room, bar on, marker on");
    QStringList seen;
    connect(harness.view, &PanoramaView::frameDrawn, harness.view, [&] {
        if (seen.isEmpty() || seen.last() != state())
            seen << state();
    });
    QSignalSpy readySpy(harness.view, &PanoramaView::ready);
    QVERIFY(QTest::qWaitForWindowExposed(harness.window));
    QTRY_VERIFY_WITH_TIMEOUT(!readySpy.isEmpty(), kLongWaitMs);
    QTRY_VERIFY(!seen.isEmpty() && seen.last() == shown);
    QCOMPARE(seen, (QStringList{loading, shown}));
}

void TestPanoramaView::missingFileFailsTheSwitch_data()
{
    QTest::addColumn<bool>("hebrew");
    QTest::addColumn<QString>("message");
    QTest::newRow("English") << false << QStringLiteral("The panorama cannot be loaded");
    QTest::newRow("Hebrew") << true << QStringLiteral("לא ניתן לטעון את התמונה הפנורמית");
}

void TestPanoramaView::missingFileFailsTheSwitch()
{
    QFETCH(bool, hebrew);
    QFETCH(QString, message);
    PanoramaSettings settings = settingsFor(panorama(QStringLiteral("banded.png"), QSize(1440, 720), 60));
    if (hebrew)
        settings.labels = viewerStrings(u"he").rendererLabels;
    const auto harness = ready(settings);
    QVERIFY(harness);
    QSignalSpy failures(harness->view, &PanoramaView::loadFailed);
    const QString missing = QUrl::fromLocalFile(m_dir.filePath(QStringLiteral("missing.jpg"))).toString();

    const auto outcome = start(*harness->view, missing, 0, 0);
    QTRY_VERIFY_WITH_TIMEOUT(outcome->done, kLongWaitMs);
    QVERIFY(!outcome->result);
    QVERIFY2(outcome->error.contains(QStringLiteral("missing.jpg")), qPrintable(outcome->error));
    QCOMPARE(failures.size(), 1);
    QCOMPARE(failures.first().first().toString(), message);
    const QQuickItem *shown = harness->item(QStringLiteral("panoramaLoadError"));
    QVERIFY2(shown && shown->isVisible(), "the message lies over the view");
    QCOMPARE(shown->childItems().value(0)->property("text").toString(), message);
    QCOMPARE(harness->item(QStringLiteral("caption"))->property("text").toString(), QString());
}

void TestPanoramaView::laterSwitchAbandonsTheEarlier_data()
{
    QTest::addColumn<bool>("duringFade");
    QTest::newRow("while loading") << false;
    QTest::newRow("while fading") << true;
}

// An abandoned switch completes as superseded, not as a failure, and the
// later panorama is the one left on screen.
void TestPanoramaView::laterSwitchAbandonsTheEarlier()
{
    QFETCH(bool, duringFade);
    const auto harness = ready(settingsFor(panorama(QStringLiteral("first.png"), QSize(1440, 720), 60)));
    QVERIFY(harness);
    const QString second = panorama(QStringLiteral("second.png"), QSize(1440, 720), 120);
    const QString third = panorama(QStringLiteral("third.png"), QSize(1440, 720), 200);
    auto log = std::make_shared<QStringList>();
    QSignalSpy turns(harness->view, &PanoramaView::cameraChanged);

    const auto earlier = start(*harness->view, second, 40, 0, log, QStringLiteral("second"));
    if (duringFade)
        QVERIFY(turns.wait(kLongWaitMs));
    const auto later = start(*harness->view, third, 85, 5, log, QStringLiteral("third"));
    QTRY_VERIFY_WITH_TIMEOUT(later->done && earlier->done, kLongWaitMs);
    QCOMPARE(earlier->result, PanoramaView::SwitchResult::Superseded);
    QCOMPARE(later->result, PanoramaView::SwitchResult::Displayed);
    QCOMPARE(*log, (QStringList{QStringLiteral("second superseded"), QStringLiteral("third displayed")}));
    QCOMPARE(harness->centrePixel(), bandColourToward(85.0, 5.0, 200));
}

// Past 4096 columns the view shows an eighth-size decode first and uploads the
// full one band by band; a switch in the middle of that must still end on
// the later panorama, whole and in place.
void TestPanoramaView::largePanoramasThroughTheirPreview()
{
    const QString first = panorama(QStringLiteral("large-first.jpg"), QSize(4104, 2052), 60, "JPG");
    const QString second = panorama(QStringLiteral("large-second.jpg"), QSize(4104, 2052), 200, "JPG");
    const auto harness = ready(settingsFor(first, 125, 15));
    QVERIFY(harness);
    QVERIFY(channelDistance(harness->centrePixel(), bandColourToward(125, 15, 60)) <= 3);

    auto log = std::make_shared<QStringList>();
    const auto earlier = start(*harness->view, first, 215, -25, log, QStringLiteral("first again"));
    const auto later = start(*harness->view, second, 305, 35, log, QStringLiteral("second"));
    QTRY_VERIFY_WITH_TIMEOUT(earlier->done && later->done, kLongWaitMs);
    QCOMPARE(*log, (QStringList{QStringLiteral("first again superseded"), QStringLiteral("second displayed")}));
    // sample off the centre too: a band left out of the upload would show black
    const ViewProjection view = harness->view->projection();
    for (const auto &[yaw, pitch] : {std::pair{305.0, 35.0}, {285.0, 25.0}, {325.0, 45.0}, {295.0, 55.0}}) {
        const auto point = view.toScreen({degreesToRadians(yaw), degreesToRadians(pitch)});
        QVERIFY(point);
        QTRY_VERIFY2(channelDistance(harness->pixelAt(point->toPoint()), bandColourToward(yaw, pitch, 200)) <= 3,
                     qPrintable(QStringLiteral("%1° %2°").arg(yaw).arg(pitch)));
    }
}

// The thumbnail is on screen when the view is ready; the full image takes
// its place later, drawn where the thumbnail was, with the camera untouched.
void TestPanoramaView::thumbnailGivesWayToTheFullImageInPlace()
{
    QImage thumbnail(512, 256, QImage::Format_RGB32);
    thumbnail.fill(qRgb(255, 0, 255));
    PanoramaSettings settings = settingsFor(panorama(QStringLiteral("thumbnailed.jpg"), QSize(8192, 4096), 70, "JPG"),
                                            125, 15);
    settings.thumbnail = QUrl::fromLocalFile(writeFile(m_dir, QStringLiteral("thumbnailed-thumb.png"),
                                                       encode(thumbnail, "PNG")))
                             .toString();
    Harness harness(settings);
    QSignalSpy sharpened(harness.view, &PanoramaView::sharpened);
    QSignalSpy turns(harness.view, &PanoramaView::cameraChanged);
    qsizetype sharpenedAtReady = -1;
    QRgb shownAtReady = 0;
    // the full image (128 MB) goes up in four bands, one a frame, starting
    // the frame after the first picture's: the frames the window may draw
    // on its own before this grab, and the grab's, cannot finish it
    connect(harness.view, &PanoramaView::ready, this, [&] {
        sharpenedAtReady = sharpened.size();
        shownAtReady = harness.centrePixel();
    });
    QVERIFY(QTest::qWaitForWindowExposed(harness.window));
    QTRY_VERIFY_WITH_TIMEOUT(sharpenedAtReady >= 0, kLongWaitMs);
    QCOMPARE(sharpenedAtReady, 0);
    QCOMPARE(shownAtReady, thumbnail.pixel(0, 0));
    const ViewDirection opening = harness.view->camera();

    QTRY_COMPARE_WITH_TIMEOUT(sharpened.size(), 1, kLongWaitMs);
    QVERIFY(turns.isEmpty());
    QCOMPARE(harness.view->camera().yaw, opening.yaw);
    QCOMPARE(harness.view->camera().pitch, opening.pitch);
    const ViewProjection view = harness.view->projection();
    for (const auto &[yaw, pitch] : {std::pair{125.0, 15.0}, {105.0, 25.0}, {145.0, -5.0}}) {
        const auto point = view.toScreen({degreesToRadians(yaw), degreesToRadians(pitch)});
        QVERIFY(point);
        QVERIFY2(channelDistance(harness.pixelAt(point->toPoint()), bandColourToward(yaw, pitch, 70)) <= 3,
                 qPrintable(QStringLiteral("%1° %2°").arg(yaw).arg(pitch)));
    }
}

void TestPanoramaView::memoryLocators_data()
{
    QTest::addColumn<bool>("released");
    QTest::newRow("held") << false;
    QTest::newRow("released") << true;
}

// Demo mode keeps a tour's files in memory and hands out memory locators for
// them; the view shows those as it shows files.
void TestPanoramaView::memoryLocators()
{
    QFETCH(bool, released);
    const auto harness = ready(settingsFor(panorama(QStringLiteral("start.png"), QSize(1440, 720), 60)));
    QVERIFY(harness);
    const QString locator = MemoryLocators::make(encode(bandedImage(QSize(1440, 720), 170), "PNG"));
    if (released)
        MemoryLocators::release(locator);
    const auto outcome = start(*harness->view, locator, 25, 15);
    QTRY_VERIFY_WITH_TIMEOUT(outcome->done, kLongWaitMs);
    if (released) {
        QCOMPARE(outcome->error, QStringLiteral("The panorama %1 is no longer in memory.").arg(locator));
    } else {
        QVERIFY2(outcome->error.isEmpty(), qPrintable(outcome->error));
        QCOMPARE(harness->centrePixel(), bandColourToward(25, 15, 170));
        MemoryLocators::release(locator);
    }
}

void TestPanoramaView::preloadedSwitchReadsNoFile_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QByteArray>("format");
    QTest::addColumn<bool>("preview");
    QTest::newRow("small, decoded whole") << QSize(1440, 720) << QByteArray("PNG") << false;
    QTest::newRow("large, held at half size") << QSize(4104, 2052) << QByteArray("JPG") << true;
}

// A switch to a panorama loaded ahead shows what was loaded then: with its
// file gone, the switch still displays it. It is handed over once: the next
// switch to that file reads it again, and fails.
void TestPanoramaView::preloadedSwitchReadsNoFile()
{
    QFETCH(QSize, size);
    QFETCH(QByteArray, format);
    QFETCH(bool, preview);
    const auto harness = ready(settingsFor(panorama(QStringLiteral("start.png"), QSize(1440, 720), 60)));
    QVERIFY(harness);
    const QString name = QStringLiteral("ahead.") + QString::fromLatin1(format).toLower();
    const QString ahead = panorama(name, size, 140, format.constData());
    const QFuture<void> loaded = harness->view->preload(ahead);
    QTRY_VERIFY_WITH_TIMEOUT(loaded.isFinished(), kLongWaitMs);
    QCOMPARE(harness->view->preloadedLocators(), QStringList{ahead});
    QVERIFY(QFile::remove(m_dir.filePath(name)));

    const auto shown = start(*harness->view, ahead, 95, 5);
    QTRY_VERIFY_WITH_TIMEOUT(shown->done, kLongWaitMs);
    QVERIFY2(shown->error.isEmpty(), qPrintable(shown->error));
    QCOMPARE(shown->result, PanoramaView::SwitchResult::Displayed);
    // an eighth-size first picture is as good as the whole on flat bands
    QVERIFY(channelDistance(harness->centrePixel(), bandColourToward(95, 5, 140)) <= (preview ? 3 : 0));
    QVERIFY(harness->view->preloadedLocators().isEmpty());

    const auto again = start(*harness->view, ahead, 0, 0);
    QTRY_VERIFY_WITH_TIMEOUT(again->done, kLongWaitMs);
    QVERIFY2(again->error.contains(name), qPrintable(again->error));
}

// Loading ahead keeps its memory bounded: past three, the oldest load goes.
void TestPanoramaView::preloadHoldsTheLatestThree()
{
    const auto harness = ready(settingsFor(panorama(QStringLiteral("start.png"), QSize(1440, 720), 60)));
    QVERIFY(harness);
    QStringList locators;
    for (int i = 0; i < 4; ++i) {
        locators << panorama(QStringLiteral("ahead-%1.png").arg(i), QSize(720, 360), 100 + 20 * i);
        const QFuture<void> loaded = harness->view->preload(locators.last());
        QTRY_VERIFY_WITH_TIMEOUT(loaded.isFinished(), kLongWaitMs);
    }
    // asked again, a held load is not started anew
    harness->view->preload(locators[3]);
    QCOMPARE(harness->view->preloadedLocators(), locators.mid(1));
    for (int i = 0; i < 4; ++i)
        QVERIFY(QFile::remove(m_dir.filePath(QStringLiteral("ahead-%1.png").arg(i))));

    const auto dropped = start(*harness->view, locators[0], 0, 0);
    QTRY_VERIFY_WITH_TIMEOUT(dropped->done, kLongWaitMs);
    QVERIFY2(dropped->error.contains(QStringLiteral("ahead-0.png")), qPrintable(dropped->error));
    for (int i = 1; i < 4; ++i) {
        const auto held = start(*harness->view, locators[i], 15, 5);
        QTRY_VERIFY_WITH_TIMEOUT(held->done, kLongWaitMs);
        QVERIFY2(held->error.isEmpty(), qPrintable(held->error));
        QCOMPARE(harness->centrePixel(), bandColourToward(15, 5, 100 + 20 * i));
    }
}

void TestPanoramaView::failedPreloadLeavesTheFailureToTheSwitch()
{
    const auto harness = ready(settingsFor(panorama(QStringLiteral("start.png"), QSize(1440, 720), 60)));
    QVERIFY(harness);
    const QString missing = QUrl::fromLocalFile(m_dir.filePath(QStringLiteral("not-there.jpg"))).toString();
    const QFuture<void> loaded = harness->view->preload(missing);
    QTRY_VERIFY_WITH_TIMEOUT(loaded.isFinished(), kLongWaitMs);
    QSignalSpy failures(harness->view, &PanoramaView::loadFailed);

    const auto outcome = start(*harness->view, missing, 0, 0);
    QTRY_VERIFY_WITH_TIMEOUT(outcome->done, kLongWaitMs);
    QVERIFY2(outcome->error.contains(QStringLiteral("not-there.jpg")), qPrintable(outcome->error));
    QCOMPARE(failures.size(), 1);
}

void TestPanoramaView::destroyingTheViewEndsItsSwitch_data()
{
    QTest::addColumn<bool>("duringFade");
    QTest::newRow("while loading") << false;
    QTest::newRow("while fading") << true;
}

// Whoever awaits a switch must not wait for ever when the view goes away.
void TestPanoramaView::destroyingTheViewEndsItsSwitch()
{
    QFETCH(bool, duringFade);
    auto harness = ready(settingsFor(panorama(QStringLiteral("first.png"), QSize(1440, 720), 60)));
    QVERIFY(harness);
    QSignalSpy turns(harness->view, &PanoramaView::cameraChanged);
    const auto outcome = start(*harness->view, panorama(QStringLiteral("second.png"), QSize(1440, 720), 120), 40, 0);
    if (duringFade)
        QVERIFY(turns.wait(kLongWaitMs));
    harness.reset();
    QTRY_VERIFY_WITH_TIMEOUT(outcome->done, kLongWaitMs);
    QCOMPARE(outcome->result, PanoramaView::SwitchResult::Superseded);
}

void TestPanoramaView::labelsReplaceOnlyTheirKeys_data()
{
    QTest::addColumn<Labels>("labels");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("tooltip");
    const QHash<QString, QString> hebrew = viewerStrings(u"he").rendererLabels;
    QTest::newRow("English zoom in") << QHash<QString, QString>() << QStringLiteral("zoomIn") << QStringLiteral("Zoom in");
    QTest::newRow("English full screen") << QHash<QString, QString>() << QStringLiteral("fullscreen") << QStringLiteral("Fullscreen");
    QTest::newRow("Hebrew zoom in") << hebrew << QStringLiteral("zoomIn") << QStringLiteral("התקרבות");
    QTest::newRow("Hebrew move left") << hebrew << QStringLiteral("moveLeft") << QStringLiteral("הזזה שמאלה");
    QTest::newRow("Hebrew full screen") << hebrew << QStringLiteral("fullscreen") << QStringLiteral("מסך מלא");
    const QHash<QString, QString> one{{QStringLiteral("zoomOut"), QStringLiteral("Smaller")}};
    QTest::newRow("one key given") << one << QStringLiteral("zoomOut") << QStringLiteral("Smaller");
    QTest::newRow("one key given, others built in") << one << QStringLiteral("moveDown") << QStringLiteral("Move down");
}

void TestPanoramaView::labelsReplaceOnlyTheirKeys()
{
    QFETCH(Labels, labels);
    QFETCH(QString, button);
    QFETCH(QString, tooltip);
    PanoramaSettings settings = settingsFor(panorama(QStringLiteral("banded.png"), QSize(1440, 720), 60));
    settings.labels = labels;
    Harness harness(settings);
    // the loading caption is never translated: Hebrew has no `loading` label
    QCOMPARE(harness.view->caption(), QStringLiteral("Loading..."));
    QVERIFY(harness.view->captionIsLoading());
    const QQuickItem *control = harness.item(button);
    QVERIFY(control);
    QCOMPARE(control->property("tip").toString(), tooltip);
}

void TestPanoramaView::keyboardOnlyInFullScreen()
{
    const auto harness = ready(settingsFor(panorama(QStringLiteral("banded.png"), QSize(1440, 720), 60)));
    QVERIFY(harness);
    QSignalSpy turns(harness->view, &PanoramaView::cameraChanged);
    const QRect normal = harness->window->geometry();
    harness->view->forceActiveFocus();
    QTest::keyClick(harness->window, Qt::Key_Right);
    QCOMPARE(turns.size(), 0);

    // the full-screen button of the navigation bar
    QQuickItem *button = harness->item(QStringLiteral("fullscreen"));
    QVERIFY(button);
    QTest::mouseClick(harness->window, Qt::LeftButton, {},
                      pointOf(button->mapToScene(QPointF(button->width() / 2, button->height() / 2))));
    QVERIFY(harness->view->isFullScreenView());
    QTRY_VERIFY(harness->window->windowStates() & Qt::WindowFullScreen);
    QTRY_COMPARE(harness->view->size(), QSizeF(harness->window->screen()->size()));
    QTest::keyClick(harness->window, Qt::Key_Right);
    QCOMPARE(turns.size(), 1);
    QVERIFY(turns.last().at(0).toDouble() > 0.0);
    QTest::keyClick(harness->window, Qt::Key_Plus);
    // the zoom eases in frame by frame, which a busy machine draws slowly
    QTRY_COMPARE_WITH_TIMEOUT(harness->view->zoomLevel(), 55.0, kLongWaitMs);

    QTest::keyClick(harness->window, Qt::Key_Escape);
    QVERIFY(!harness->view->isFullScreenView());
    QTRY_VERIFY(!(harness->window->windowStates() & Qt::WindowFullScreen));
    QTRY_COMPARE(harness->window->geometry(), normal);
    QTest::keyClick(harness->window, Qt::Key_Left);
    QCOMPARE(turns.size(), 1);
}

void TestPanoramaView::destroyingLeavesFullScreen()
{
    auto harness = ready(settingsFor(panorama(QStringLiteral("banded.png"), QSize(1440, 720), 60)));
    QVERIFY(harness);
    harness->view->requestFullScreen(true);
    QTRY_VERIFY(harness->window->windowStates() & Qt::WindowFullScreen);
    harness->stage.destroyView();
    QVERIFY(!(harness->window->windowStates() & Qt::WindowFullScreen));
}

QTEST_MAIN(TestPanoramaView)
#include "tst_panoramaview.moc"

// The tour viewer in a real window under Xvfb, through its real QML scene
// (TourViewerView over TourViewer, the panorama view beneath): opening,
// moves and their order, failures, hotspots, the mini-map's modes, sizes,
// dots and cone, right to left, and moves to neighbours loaded ahead.
#include "ViewerFixtures.h"

#include "support/AccessibleText.h"
#include "support/ColourDistance.h"
#include "support/QmlItems.h"
#include "support/ReadableText.h"
#include "viewer/MiniMapModel.h"
#include "viewer/TourViewer.h"
#include "viewer/ViewerMarkers.h"
#include "viewer/renderer/Angles.h"
#include "viewer/renderer/PanoramaFixtures.h"
#include "viewer/renderer/PanoramaView.h"

#include <QAccessible>
#include <QFile>
#include <QPointer>
#include <QRegularExpression>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

#include <cmath>

using namespace kavira;
using kavira::test::readable;
using namespace kavira::testing;

using MapMode = MiniMapModel::MapMode;
using kavira::test::channelDistance;
using kavira::test::accessibleName;

namespace {

// Bound for waiting on loads and moves. It is three times the 5 s default of the QTRY macros.
constexpr int kLongWaitMs = 15000;

// Ids in the order the view's marker model holds them.
QStringList markerIds(PanoramaView *view)
{
    QStringList ids;
    for (const PanoramaMarker &marker : view->markerModel()->markers())
        ids << marker.id;
    return ids;
}

QStringList idsOf(const QList<PanoramaMarker> &markers)
{
    QStringList ids;
    for (const PanoramaMarker &marker : markers)
        ids << marker.id;
    return ids;
}

// Whether the view shows the banded panorama of that blue where the camera
// looks: sampled at the middle of the band next to the camera's direction,
// where the colour does not depend on rounding at a band's edge.
bool showsPanorama(PanoramaView *view, int blue)
{
    // Rounds the yaw down to its 10° band and adds 5; a camera at 17.3° samples at 15°. Pitch is
    // treated the same way.
    const double yaw = std::floor(radiansToDegrees(view->camera().yaw) / 10) * 10 + 5;
    const double pitch = std::floor(radiansToDegrees(view->camera().pitch) / 10) * 10 + 5;
    const auto point = view->projection().toScreen({degreesToRadians(yaw), degreesToRadians(pitch)});
    // False when the sample direction does not project onto the screen. Otherwise the grabbed
    // pixel may differ from the expected band colour by a channel distance of at most 1.
    return point && channelDistance(view->grabFrame().pixel(point->toPoint()), bandColourToward(yaw, pitch, blue)) <= 1;
}

// Takes the tour by value and returns the changed copy. nullopt removes the plan, and a floor id
// that matches nothing leaves the tour as it was.
TourData withPlan(TourData tour, const QString &floorId, std::optional<QString> planUrl)
{
    for (TourFloor &floor : tour.floors) {
        if (floor.id == floorId)
            floor.planUrl = std::move(planUrl);
    }
    return tour;
}

} // namespace

class TestTourViewer : public QObject {
    Q_OBJECT
private slots:
    void rendererIsMadeOnTheNextTurnInTheRendererArea();
    void closingFirstMakesNoRenderer();
    void viewFollowsItsViewer();
    void openingReportsNothing_data();
    void openingReportsNothing();
    void noPositionsScreen_data();
    void noPositionsScreen();
    void clickingAnArrowMoves_data();
    void clickingAnArrowMoves();
    void failedPanoramaCostsOnlyItsPosition_data();
    void failedPanoramaCostsOnlyItsPosition();
    void hotspotMarkerOpensItsHotspot();
    void currentPositionsDotDoesNothing();
    void closingDuringAMoveReportsNothing();
    void mapModesThroughTheirControls_data();
    void mapModesThroughTheirControls();
    void escapeLeavesTheFullScreenMap_data();
    void escapeLeavesTheFullScreenMap();
    void moveFromTheFullScreenMapLeavesItLarge();
    void planSizes_data();
    void planSizes();
    void mapLeavesTheNavigationBarFree_data();
    void mapLeavesTheNavigationBarFree();
    void dotsStandOnTheirPoints_data();
    void dotsStandOnTheirPoints();
    void coneTurnsTheShortWay();
    void floorTabShowsAnotherFloorWithoutMoving();
    void oneMapFloorShowsItsName();
    void planThatCannotLoadShowsItsAlternativeText();
    void hebrewIsMirroredButThePanoramaAndThePlan();
    void moveToANeighbourLoadedAheadReadsNothing_data();
    void moveToANeighbourLoadedAheadReadsNothing();

private:
    std::unique_ptr<ViewerHarness> ready(TourData data, const QString &locale = QStringLiteral("en"));
};

// Returns null when the harness does not get ready, so every caller checks the pointer with
// QVERIFY before use.
std::unique_ptr<ViewerHarness> TestTourViewer::ready(TourData data, const QString &locale)
{
    auto harness = std::make_unique<ViewerHarness>(std::move(data), locale);
    return harness->waitReady() ? std::move(harness) : nullptr;
}

void TestTourViewer::rendererIsMadeOnTheNextTurnInTheRendererArea()
{
    TourFiles files;
    ViewerHarness harness(files.tour);
    // laid out, but the view follows on the next turn of the event loop
    QQuickItem *area = harness.item(QStringLiteral("rendererArea"));
    QVERIFY(area);
    // Straight after construction, neither the viewer nor the scene has a panorama view.
    QVERIFY(!harness.viewer->panoramaView());
    QVERIFY(!harness.item(QStringLiteral("panoramaView")));
    // It appears once the event loop turns, as a child of rendererArea and of the same size.
    QTRY_VERIFY(harness.viewer->panoramaView());
    QCOMPARE(harness.viewer->panoramaView()->parentItem(), area);
    QCOMPARE(harness.viewer->panoramaView()->size(), area->size());
}

void TestTourViewer::closingFirstMakesNoRenderer()
{
    TourFiles files;
    ViewerHarness harness(files.tour);
    // The close comes before the event loop has turned once, so the renderer still pending must
    // not appear afterwards.
    harness.viewer->close();
    QTest::qWait(200); // time for a deferred renderer that must not come
    QVERIFY(!harness.viewer->panoramaView());
    QVERIFY(!harness.item(QStringLiteral("panoramaView")));
}

// The library screen keeps one view and hands it the viewer of each tour it
// opens, and none while no tour is open: each viewer gets layers and a
// panorama view of its own, and no binding complains on the way.
void TestTourViewer::viewFollowsItsViewer()
{
    TourFiles files;
    ViewerHarness harness(files.tour);
    QVERIFY(harness.waitReady());
    QPointer<PanoramaView> first = harness.view();
    // From here on any warning at all fails the test. A binding that breaks on a null or changed
    // viewer would therefore show up.
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".")));

    // With the window's viewer set to null, rendererArea is gone at once, before any turn of the
    // event loop.
    harness.window()->setProperty("tourViewer", QVariant::fromValue<TourViewer *>(nullptr));
    QVERIFY(!harness.item(QStringLiteral("rendererArea")));
    // the layers go on the next turn, and the panorama view with them
    QTRY_VERIFY(!first);
    QVERIFY(!harness.viewer->panoramaView());

    TourViewerOptions options;
    options.data = files.tour;
    // Only kitchen is marked as start, so the second viewer opens at Kitchen on the ground floor
    // instead of the hall.
    for (TourPosition &position : options.data.positions)
        position.isStartPosition = position.id == QLatin1String("kitchen");
    TourViewer other(std::move(options));
    harness.window()->setProperty("tourViewer", QVariant::fromValue(&other));
    QTRY_VERIFY(other.panoramaView());
    QCOMPARE(other.panoramaView()->parentItem(), harness.item(QStringLiteral("rendererArea")));
    QTRY_COMPARE_WITH_TIMEOUT(other.panoramaView()->caption(), QStringLiteral("Kitchen"), kLongWaitMs);
    QCOMPARE(other.miniMap()->shownFloorId(), QStringLiteral("ground"));
    // a viewer destroyed while still shown takes its layers with it
    auto third = std::make_unique<TourViewer>(TourViewerOptions{files.tour, QString(), {}, {}, {}, {}});
    harness.window()->setProperty("tourViewer", QVariant::fromValue(third.get()));
    QTRY_VERIFY(third->panoramaView());
    // Destroying the viewer that is shown removes rendererArea at once, with no wait for the event
    // loop.
    third.reset();
    QVERIFY(!harness.item(QStringLiteral("rendererArea")));
    QTest::qWait(100); // what is left of the viewer runs now, inside the test, where a fault shows
}

void TestTourViewer::openingReportsNothing_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("loadingText");
    QTest::addColumn<QString>("zoomIn");
    QTest::newRow("English") << QStringLiteral("en") << QStringLiteral("Loading…") << QStringLiteral("Zoom in");
    QTest::newRow("Hebrew") << QStringLiteral("he") << QStringLiteral("טוען…") << QStringLiteral("התקרבות");
}

// Opening shows the start with its markers and loads the first three
// neighbours ahead, but reports no position and no event.
void TestTourViewer::openingReportsNothing()
{
    QFETCH(QString, locale);
    QFETCH(QString, loadingText);
    QFETCH(QString, zoomIn);
    TourFiles files;
    const auto harness = ready(files.tour, locale);
    QVERIFY(harness);
    PanoramaView *view = harness->view();
    // The markers must be those markersOf gives for hall, in the same order.
    QCOMPARE(markerIds(view), idsOf(markersOf(files.tour, files.position(QStringLiteral("hall")))));
    QCOMPARE(view->caption(), QStringLiteral("Hall"));
    // loadingText follows the locale, while the loading label checked below stays English.
    QCOMPARE(view->loadingText(), loadingText);
    QCOMPARE(view->label(QStringLiteral("zoomIn")), zoomIn);
    // no table lays anything over the loading caption
    QCOMPARE(view->label(QStringLiteral("loading")), QStringLiteral("Loading..."));
    // Loaded ahead: the panoramas of the first three neighbours, in this order, and no others.
    QCOMPARE(view->preloadedLocators(), (QStringList{files.panoramaOf(QStringLiteral("living")),
                                                      files.panoramaOf(QStringLiteral("kitchen")),
                                                      files.panoramaOf(QStringLiteral("study"))}));
    // the opening view: the hall's panorama at yaw 10°
    QCOMPARE(view->camera().yaw, degreesToRadians(10));
    QVERIFY(showsPanorama(view, blueOf(QStringLiteral("hall"))));
    QTest::qWait(300); // time for a report that must not come
    // The log gathers both the position callbacks and the events. After opening it must still be
    // empty.
    QVERIFY2(harness->log->isEmpty(), qPrintable(harness->log->join(u' ')));
    QVERIFY(!harness->item(QStringLiteral("movingNotice"))->isVisible());
    QVERIFY(!harness->item(QStringLiteral("errorOverlay"))->isVisible());
}

void TestTourViewer::noPositionsScreen_data()
{
    QTest::addColumn<bool>("hideAll");
    QTest::newRow("every position invisible") << true;
    QTest::newRow("every panorama missing") << false;
}

void TestTourViewer::noPositionsScreen()
{
    QFETCH(bool, hideAll);
    TourFiles files;
    TourData tour = files.tour;
    // Hiding every position, or pointing every position at an absent panorama, leaves nothing to
    // show. Both rows must give the same screen.
    for (TourPosition &position : tour.positions) {
        if (hideAll)
            position.isVisible = false;
        else
            position.panoramaId = QStringLiteral("missing-") + position.id;
    }
    ViewerHarness harness(tour);
    QVERIFY(QTest::qWaitForWindowExposed(harness.window()));
    QTest::qWait(200); // time for a deferred renderer that must not come
    const QQuickItem *screen = harness.item(QStringLiteral("noPositions"));
    QVERIFY(screen && screen->isVisible());
    QCOMPARE(screen->childItems().value(0)->property("text").toString(),
             QStringLiteral("This tour has no published positions yet."));
    // The pixel near the top centre must have the screen's own background colour, showing that no
    // panorama is drawn there.
    QCOMPARE(harness.frame().pixel(harness.window()->width() / 2, 10), qRgb(0x0f, 0x17, 0x2a));
    QVERIFY(!harness.viewer->panoramaView());
    QVERIFY(!harness.item(QStringLiteral("rendererArea"))->isVisible());
    QVERIFY(!harness.item(QStringLiteral("miniMap"))->isVisible());
}

void TestTourViewer::clickingAnArrowMoves_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("marker");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("floor");
    QTest::addColumn<double>("yaw"); // the target's opening view
    QTest::addColumn<double>("pitch");
    // Marker ids read "arrow:<connection>:<target>". A label given in the tour is passed through
    // unchanged, markup included, while an empty label falls back to the target's name.
    QTest::newRow("labelled") << QStringLiteral("living") << QStringLiteral("arrow:c-living:living")
                              << QStringLiteral("Living <b>room</b>") << QStringLiteral("ground") << 0.0 << 0.0;
    QTest::newRow("empty label: the target's name") << QStringLiteral("kitchen") << QStringLiteral("arrow:c-kitchen:kitchen")
                                                     << QStringLiteral("Kitchen") << QStringLiteral("ground") << 90.0 << 10.0;
    QTest::newRow("to another floor") << QStringLiteral("landing") << QStringLiteral("arrow:c-up:landing")
                                      << QStringLiteral("Upstairs") << QStringLiteral("upper") << 0.0 << 0.0;
}

// A click on an arrow: the markers go, the panorama fades over while the
// camera turns to the target's view, the target's markers come, then the
// position callback, then "position-enter", in this order.
void TestTourViewer::clickingAnArrowMoves()
{
    QFETCH(QString, target);
    QFETCH(QString, marker);
    QFETCH(QString, label);
    QFETCH(QString, floor);
    QFETCH(double, yaw);
    QFETCH(double, pitch);
    TourFiles files;
    const auto harness = ready(files.tour);
    QVERIFY(harness);
    PanoramaView *view = harness->view();
    QQuickItem *arrow = findItem(view, QStringLiteral("marker:") + marker);
    QVERIFY(arrow && arrow->isVisible());
    QCOMPARE(arrow->property("label").toString(), label);

    // what the view does, in the same log as what the viewer reports
    bool turning = false;
    // Each reset of the marker model logs its row count. The log thus shows markers:0 when the
    // markers go and the target's count when they come back.
    connect(view->markerModel(), &QAbstractItemModel::modelReset, this, [&] {
        harness->log->append(QStringLiteral("markers:%1").arg(view->markerModel()->rowCount()));
    });
    QStringList notices;
    // Only the first camera change logs "turning". Every change records the notice text, so
    // notices.first() is the text shown as the turn began.
    connect(view, &PanoramaView::cameraChanged, this, [&] {
        if (!turning)
            harness->log->append(QStringLiteral("turning"));
        turning = true;
        notices << readable(harness->item(QStringLiteral("movingNotice"))->property("text").toString());
    });
    const QRectF bubble = view->markerModel()->bubbleOf(marker);
    harness->clickAt(view->mapToScene(bubble.center()));
    // The click takes effect at once: the viewer is moving, already reports the target as current,
    // and shows its notice before any event loop turn.
    QVERIFY(harness->viewer->isMoving());
    QCOMPARE(harness->viewer->currentPositionId(), target);
    QVERIFY(harness->item(QStringLiteral("movingNotice"))->isVisible());

    // The move is over only when isMoving turns false, and the log is checked only after that.
    QTRY_VERIFY_WITH_TIMEOUT(!harness->viewer->isMoving(), kLongWaitMs);
    const QString markersAfter =
        QStringLiteral("markers:%1").arg(markersOf(files.tour, files.position(target)).size());
    QCOMPARE(*harness->log, (QStringList{QStringLiteral("markers:0"), QStringLiteral("turning"), markersAfter,
                                         QStringLiteral("position:") + target,
                                         QStringLiteral("event:position-enter:") + target}));
    QVERIFY(!notices.isEmpty());
    QCOMPARE(notices.first(), QStringLiteral("Moving to %1…").arg(files.position(target).name));
    QVERIFY(!harness->item(QStringLiteral("movingNotice"))->isVisible());
    QCOMPARE(markerIds(view), idsOf(markersOf(files.tour, files.position(target))));
    QCOMPARE(harness->viewer->currentFloorId(), floor);
    QCOMPARE(harness->viewer->miniMap()->shownFloorId(), floor);
    // the camera ends on the target's own opening view
    QVERIFY(std::abs(view->camera().yaw - degreesToRadians(yaw)) < 1e-9);
    QVERIFY(std::abs(view->camera().pitch - degreesToRadians(pitch)) < 1e-9);
    QVERIFY(showsPanorama(view, blueOf(target)));
    QVERIFY(!harness->viewer->hasFailed());
}

void TestTourViewer::failedPanoramaCostsOnlyItsPosition_data()
{
    QTest::addColumn<bool>("atStart");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<bool>("byArrow"); // else by the mini-map, after a look at another floor
    QTest::addColumn<QString>("message");
    const QString english = QStringLiteral("The panorama could not be loaded.");
    const QString hebrew = QStringLiteral("לא ניתן לטעון את התמונה הפנורמית.");
    QTest::newRow("the start's, English, left by an arrow") << true << QStringLiteral("en") << true << english;
    QTest::newRow("the start's, Hebrew, left by the map") << true << QStringLiteral("he") << false << hebrew;
    QTest::newRow("a move's, English, left by the map") << false << QStringLiteral("en") << false << english;
    QTest::newRow("a move's, Hebrew, left by the map") << false << QStringLiteral("he") << false << hebrew;
}

// A panorama that cannot be loaded costs its own position only: the message
// names the position and lies over the panorama area alone, beneath the
// markers; the arrows, the mini-map and its floor tabs still lead on, and
// the next position shown takes the message away.
void TestTourViewer::failedPanoramaCostsOnlyItsPosition()
{
    QFETCH(bool, atStart);
    QFETCH(QString, locale);
    QFETCH(bool, byArrow);
    QFETCH(QString, message);
    TourFiles files;
    // Deleting the hall's file makes the start's panorama fail to load.
    if (atStart)
        QVERIFY(QFile::remove(files.panoramaPath(QStringLiteral("hall"))));
    ViewerHarness harness(files.tour, locale);
    QVERIFY(QTest::qWaitForWindowExposed(harness.window()));
    QTRY_VERIFY(harness.viewer->panoramaView());
    PanoramaView *view = harness.viewer->panoramaView();
    // Only when the failure comes from a move does the test wait for readiness, and then the
    // broken position is reached through its map dot.
    if (!atStart) {
        QVERIFY(harness.waitReady());
        QVERIFY(harness.click(harness.item(QStringLiteral("mapDot:broken"))));
    }
    // The failure is awaited first, then the end of any move still under way.
    QTRY_VERIFY_WITH_TIMEOUT(harness.viewer->hasFailed(), kLongWaitMs);
    QTRY_VERIFY(!harness.viewer->isMoving());
    const TourPosition &failed = files.position(atStart ? QStringLiteral("hall") : QStringLiteral("broken"));
    // The position whose panorama failed still counts as the current one.
    QCOMPARE(harness.viewer->currentPositionId(), failed.id);
    QCOMPARE(harness.viewer->errorText(), message);
    QQuickItem *overlay = harness.item(QStringLiteral("errorOverlay"));
    QVERIFY(overlay && overlay->isVisible());
    QCOMPARE(readable(overlay->property("text").toString()), message);
    const QQuickItem *named = harness.item(QStringLiteral("errorPosition"));
    QVERIFY(named && named->isVisible());
    QCOMPARE(readable(named->property("text").toString()), failed.name);
    // The overlay's accessible name is the message and the position name joined by a space.
    QCOMPARE(readable(accessibleName(overlay)), message + u' ' + failed.name);
    // over the panorama area alone, under the mini-map, the markers and the branding
    QVERIFY(view->isAncestorOf(overlay));
    // The overlay's scene rectangle is exactly the panorama view's.
    QCOMPARE(overlay->mapRectToScene(overlay->boundingRect()), view->mapRectToScene(view->boundingRect()));
    QVERIFY(harness.item(QStringLiteral("miniMapPanel"))->isVisible());
    // The failed position's markers stay in place, so its arrows can still be used.
    QCOMPARE(markerIds(view), idsOf(markersOf(files.tour, failed)));

    QString target;
    if (byArrow) {
        target = QStringLiteral("study");
        const QString arrow = QStringLiteral("arrow:c-study:study");
        // Turns to yaw 180 so that the study arrow comes into view and its bubble can be clicked.
        view->lookAt({degreesToRadians(180), 0});
        QTRY_VERIFY(findItem(view, QStringLiteral("marker:") + arrow)->isVisible());
        harness.clickAt(view->mapToScene(view->markerModel()->bubbleOf(arrow).center()));
    } else {
        // a look at the upper floor moves nowhere, and its dot moves there
        target = QStringLiteral("landing");
        // A floor tab changes only the shown floor. The current position and the error overlay
        // stay as they were.
        QVERIFY(harness.click(harness.item(QStringLiteral("floorTab:") + QStringLiteral("upper"))));
        QTRY_COMPARE(harness.viewer->miniMap()->shownFloorId(), QStringLiteral("upper"));
        QCOMPARE(harness.viewer->currentPositionId(), failed.id);
        QVERIFY(overlay->isVisible());
        QVERIFY(harness.click(harness.item(QStringLiteral("mapDot:landing"))));
    }
    QTRY_COMPARE(harness.viewer->currentPositionId(), target);
    QTRY_VERIFY_WITH_TIMEOUT(!harness.viewer->isMoving(), kLongWaitMs);
    // The next position shown clears the failure and its error text.
    QVERIFY(!harness.viewer->hasFailed());
    QCOMPARE(harness.viewer->errorText(), QString());
    QVERIFY(!overlay->isVisible());
    QVERIFY(showsPanorama(view, blueOf(target)));
    QCOMPARE(markerIds(view), idsOf(markersOf(files.tour, files.position(target))));
    QCOMPARE(harness.log->last(), QStringLiteral("event:position-enter:") + target);
}

void TestTourViewer::hotspotMarkerOpensItsHotspot()
{
    TourFiles files;
    const auto harness = ready(files.tour);
    QVERIFY(harness);
    PanoramaView *view = harness->view();
    QQuickItem *marker = findItem(view, QStringLiteral("marker:hotspot:info"));
    QVERIFY(marker && marker->isVisible());
    harness->clickAt(view->mapToScene(view->markerModel()->bubbleOf(QStringLiteral("hotspot:info")).center()));
    // A hotspot opens at once and logs only its hotspot-open event, without starting a move.
    QVERIFY(harness->viewer->isHotspotOpen());
    QCOMPARE(harness->viewer->openHotspot()->id, QStringLiteral("info"));
    QCOMPARE(*harness->log, QStringList{QStringLiteral("event:hotspot-open:info")});
    QVERIFY(!harness->viewer->isMoving());

    // a move closes it
    QVERIFY(harness->click(harness->item(QStringLiteral("mapDot:living"))));
    QVERIFY(!harness->viewer->isHotspotOpen());
    QTRY_VERIFY_WITH_TIMEOUT(!harness->viewer->isMoving(), kLongWaitMs);
}

void TestTourViewer::currentPositionsDotDoesNothing()
{
    TourFiles files;
    const auto harness = ready(files.tour);
    QVERIFY(harness);
    QSignalSpy moving(harness->viewer.get(), &TourViewer::movingChanged);
    QVERIFY(harness->click(harness->item(QStringLiteral("mapDot:hall"))));
    QTest::qWait(100); // time for a move that must not start
    // No movingChanged signal at all: the move never starts.
    QCOMPARE(moving.size(), 0);
    QVERIFY(harness->log->isEmpty());
    // The hall's six markers stay in place.
    QCOMPARE(harness->view()->markerModel()->rowCount(), 6);
}

void TestTourViewer::closingDuringAMoveReportsNothing()
{
    TourFiles files;
    const auto harness = ready(files.tour);
    QVERIFY(harness);
    QSignalSpy turns(harness->view(), &PanoramaView::cameraChanged);
    QVERIFY(harness->click(harness->item(QStringLiteral("mapDot:study"))));
    // Waits for the first camera change, so the close lands in the middle of a move.
    QVERIFY(turns.wait(kLongWaitMs));
    harness->viewer->close();
    // close removes the panorama view at once.
    QVERIFY(!harness->viewer->panoramaView());
    QTest::qWait(2000); // longer than the move would have taken: nothing of it may report
    QVERIFY2(harness->log->isEmpty(), qPrintable(harness->log->join(u' ')));
}

void TestTourViewer::mapModesThroughTheirControls_data()
{
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<MapMode>("mode");
    // the header's buttons as shown then: glyph, accessible name and tooltip of each
    QTest::addColumn<QStringList>("buttons");
    const QStringList mini{QStringLiteral("⤢ Enlarge map Enlarge map"), QStringLiteral("⛶ Full-screen map Full-screen map"),
                           QStringLiteral("✕ Hide map Hide map")};
    const QStringList large{QStringLiteral("⤡ Shrink map Shrink map"), QStringLiteral("⛶ Full-screen map Full-screen map"),
                            QStringLiteral("✕ Hide map Hide map")};
    const QStringList fullscreen{QStringLiteral("🗗 Exit full-screen map Exit full-screen map"),
                                 QStringLiteral("✕ Close full-screen map Close")};
    // The size button swaps Mini and Large. Leaving full screen, by either of its buttons, always
    // gives Large, even when full screen was entered from Mini. Hide followed by the Map button
    // returns to Mini.
    QTest::newRow("enlarge") << QStringList{QStringLiteral("mapSizeButton")} << MapMode::Large << large;
    QTest::newRow("enlarge, shrink") << QStringList{QStringLiteral("mapSizeButton"), QStringLiteral("mapSizeButton")}
                                     << MapMode::Mini << mini;
    QTest::newRow("full screen") << QStringList{QStringLiteral("mapFullscreenButton")} << MapMode::Fullscreen
                                 << fullscreen;
    QTest::newRow("full screen and back: large")
        << QStringList{QStringLiteral("mapFullscreenButton"), QStringLiteral("mapFullscreenButton")} << MapMode::Large
        << large;
    QTest::newRow("full screen, close: large")
        << QStringList{QStringLiteral("mapFullscreenButton"), QStringLiteral("mapCloseButton")} << MapMode::Large
        << large;
    QTest::newRow("hide") << QStringList{QStringLiteral("mapCloseButton")} << MapMode::Hidden << QStringList{};
    QTest::newRow("large, hide") << QStringList{QStringLiteral("mapSizeButton"), QStringLiteral("mapCloseButton")}
                                 << MapMode::Hidden << QStringList{};
    QTest::newRow("hide, show") << QStringList{QStringLiteral("mapCloseButton"), QStringLiteral("mapButton")}
                                << MapMode::Mini << mini;
}

// Real clicks on the map's controls; what each mode then shows.
void TestTourViewer::mapModesThroughTheirControls()
{
    QFETCH(QStringList, clicks);
    QFETCH(MapMode, mode);
    QFETCH(QStringList, buttons);
    TourFiles files;
    const auto harness = ready(files.tour);
    QVERIFY(harness);
    for (const QString &control : clicks) {
        const QQuickItem *button = nullptr;
        // the panel's header, or the full-screen map's
        for (const QString &layer : {QStringLiteral("miniMapPanel"), QStringLiteral("fullscreenMap"),
                                     QStringLiteral("miniMap")}) {
            const QQuickItem *shown = harness->item(layer);
            if (!button && shown && shown->isVisible()) {
                // const_cast only because findItem takes a non-const item.
                const QQuickItem *candidate = findItem(const_cast<QQuickItem *>(shown), control);
                if (candidate && candidate->isVisible())
                    button = candidate;
            }
        }
        QVERIFY2(button, qPrintable(control));
        QVERIFY(harness->click(button));
    }
    QCOMPARE(harness->viewer->mapMode(), mode);
    const QQuickItem *panel = harness->item(QStringLiteral("miniMapPanel"));
    const QQuickItem *fullscreen = harness->item(QStringLiteral("fullscreenMap"));
    const QQuickItem *mapButton = harness->item(QStringLiteral("mapButton"));
    // Each mode makes exactly one of the panel, the full-screen map and the Map button visible.
    QCOMPARE(panel->isVisible(), mode == MapMode::Mini || mode == MapMode::Large);
    QCOMPARE(fullscreen->isVisible(), mode == MapMode::Fullscreen);
    QCOMPARE(mapButton->isVisible(), mode == MapMode::Hidden);
    const QSize window = harness->window()->size();
    if (panel->isVisible()) {
        // The panel is 460 wide in Large and 280 in Mini.
        QCOMPARE(panel->width(), mode == MapMode::Large ? 460.0 : 280.0);
        // 12 px from the end (right) side and above the 40 px navigation bar
        QCOMPARE(sceneRect(panel).bottomRight(), QPointF(window.width() - 12, window.height() - 40 - 12));
    }
    if (fullscreen->isVisible())
        QCOMPARE(sceneRect(fullscreen), QRectF(QPointF(0, 0), QSizeF(window)));
    if (mapButton->isVisible()) {
        QCOMPARE(sceneRect(mapButton).bottomRight(), QPointF(window.width() - 12, window.height() - 40 - 12));
        QCOMPARE(mapButton->property("text").toString(), QStringLiteral("🗺 Map"));
        QCOMPARE(readable(accessibleName(const_cast<QQuickItem *>(mapButton))), QStringLiteral("Show map"));
    }
    QStringList shownButtons;
    // For each visible layer: its accessible name, then the glyph, accessible name and tip of each
    // visible header button, in the order size, full screen, close.
    for (QQuickItem *layer : {const_cast<QQuickItem *>(panel), const_cast<QQuickItem *>(fullscreen)}) {
        if (!layer->isVisible())
            continue;
        QCOMPARE(readable(accessibleName(layer)), QStringLiteral("Tour map"));
        for (const QString &name : {QStringLiteral("mapSizeButton"), QStringLiteral("mapFullscreenButton"),
                                    QStringLiteral("mapCloseButton")}) {
            QQuickItem *button = findItem(layer, name);
            if (button->isVisible())
                shownButtons << QStringLiteral("%1 %2 %3").arg(button->property("glyph").toString(), readable(accessibleName(button)),
                                                               button->property("tip").toString());
        }
    }
    QCOMPARE(shownButtons, buttons);
    // Changing the map's mode never reports a position or an event.
    QVERIFY(harness->log->isEmpty());
}

void TestTourViewer::escapeLeavesTheFullScreenMap_data()
{
    QTest::addColumn<MapMode>("from");
    QTest::addColumn<MapMode>("to");
    QTest::newRow("fullscreen") << MapMode::Fullscreen << MapMode::Large;
    QTest::newRow("mini") << MapMode::Mini << MapMode::Mini;
    QTest::newRow("large") << MapMode::Large << MapMode::Large;
    QTest::newRow("hidden") << MapMode::Hidden << MapMode::Hidden;
}

void TestTourViewer::escapeLeavesTheFullScreenMap()
{
    QFETCH(MapMode, from);
    QFETCH(MapMode, to);
    TourFiles files;
    const auto harness = ready(files.tour);
    QVERIFY(harness);
    harness->viewer->setMapMode(from);
    // keys go to the active window
    harness->window()->requestActivate();
    QVERIFY(QTest::qWaitForWindowActive(harness->window()));
    // Escape turns Fullscreen into Large and leaves every other mode as it is.
    QTest::keyClick(harness->window(), Qt::Key_Escape);
    QCOMPARE(harness->viewer->mapMode(), to);
}

void TestTourViewer::moveFromTheFullScreenMapLeavesItLarge()
{
    TourFiles files;
    const auto harness = ready(files.tour);
    QVERIFY(harness);
    harness->viewer->setMapMode(MapMode::Fullscreen);
    const QQuickItem *fullscreen = harness->item(QStringLiteral("fullscreenMap"));
    QVERIFY(fullscreen->isVisible());
    QVERIFY(harness->click(findItem(const_cast<QQuickItem *>(fullscreen), QStringLiteral("mapDot:kitchen"))));
    // The dot click sets Large at once, and the map is still Large after the move has finished.
    QCOMPARE(harness->viewer->mapMode(), MapMode::Large);
    QTRY_VERIFY_WITH_TIMEOUT(!harness->viewer->isMoving(), kLongWaitMs);
    QCOMPARE(harness->viewer->currentPositionId(), QStringLiteral("kitchen"));
    QCOMPARE(harness->viewer->mapMode(), MapMode::Large);
}

void TestTourViewer::planSizes_data()
{
    QTest::addColumn<MapMode>("mode");
    QTest::addColumn<QString>("floor");
    QTest::addColumn<QSizeF>("size");
    // the ground plan is 1200 × 750, the upper one 200 × 200; the window 960 × 640
    QTest::newRow("mini: the inner width") << MapMode::Mini << QStringLiteral("ground") << QSizeF(264, 165);
    QTest::newRow("large: the inner width") << MapMode::Large << QStringLiteral("ground") << QSizeF(444, 278);
    QTest::newRow("mini: a narrower plan keeps its width") << MapMode::Mini << QStringLiteral("upper") << QSizeF(200, 200);
    QTest::newRow("large: a narrower plan keeps its width") << MapMode::Large << QStringLiteral("upper") << QSizeF(200, 200);
    // at most the window's height less 140: 500 of 750
    QTest::newRow("fullscreen: scaled down to fit") << MapMode::Fullscreen << QStringLiteral("ground") << QSizeF(800, 500);
    QTest::newRow("fullscreen: never scaled up") << MapMode::Fullscreen << QStringLiteral("upper") << QSizeF(200, 200);
}

void TestTourViewer::planSizes()
{
    QFETCH(MapMode, mode);
    QFETCH(QString, floor);
    QFETCH(QSizeF, size);
    TourFiles files;
    const auto harness = ready(files.tour);
    QVERIFY(harness);
    harness->viewer->setMapMode(mode);
    // Shows that floor's plan without moving the viewer.
    harness->viewer->setCurrentFloor(floor);
    const QQuickItem *layer = harness->item(mode == MapMode::Fullscreen ? QStringLiteral("fullscreenMap")
                                                                       : QStringLiteral("miniMapPanel"));
    QQuickItem *frame = findItem(const_cast<QQuickItem *>(layer), QStringLiteral("planFrame"));
    QVERIFY(frame);
    // QTRY, because the frame's size may settle only after the mode or floor change.
    QTRY_COMPARE(frame->size(), size);
    const QQuickItem *plan = findItem(frame, QStringLiteral("planImage"));
    QVERIFY(plan->isVisible());
    QCOMPARE(plan->size(), size);
    if (mode == MapMode::Fullscreen) {
        // centred in the space under the header
        const QRectF placed = sceneRect(frame);
        // Centred horizontally on the window's middle.
        QCOMPARE(placed.center().x(), harness->window()->width() / 2.0);
    } else {
        // 8 px from the panel's start side
        // (the panel's column lays itself out again before the next frame)
        QTRY_COMPARE(sceneRect(layer).bottom() - sceneRect(frame).bottom(), 8.0);
        QCOMPARE(sceneRect(frame).left() - sceneRect(layer).left(), 8.0);
    }
}

void TestTourViewer::mapLeavesTheNavigationBarFree_data()
{
    QTest::addColumn<MapMode>("mode");
    QTest::addColumn<QString>("shown");
    QTest::newRow("mini") << MapMode::Mini << QStringLiteral("miniMapPanel");
    QTest::newRow("large") << MapMode::Large << QStringLiteral("miniMapPanel");
    QTest::newRow("hidden: the Map button") << MapMode::Hidden << QStringLiteral("mapButton");
}

// The map stands in the bottom end corner, as does the bar's full-screen
// switch: the map must stand above the bar, 12 px clear of it.
void TestTourViewer::mapLeavesTheNavigationBarFree()
{
    QFETCH(MapMode, mode);
    QFETCH(QString, shown);
    TourFiles files;
    const auto harness = ready(files.tour);
    QVERIFY(harness);
    harness->viewer->setMapMode(mode);
    const QQuickItem *map = harness->item(shown);
    const QQuickItem *bar = harness->item(QStringLiteral("panoramaNavigationBar"));
    QVERIFY(map && bar);
    QTRY_VERIFY(map->isVisible());
    QTRY_COMPARE(sceneRect(bar).top() - sceneRect(map).bottom(), 12.0);
    // In English the end side is the right, so the gap is measured from the window's right edge.
    QCOMPARE(harness->window()->width() - sceneRect(map).right(), 12.0);
}

void TestTourViewer::dotsStandOnTheirPoints_data()
{
    QTest::addColumn<MapMode>("mode");
    QTest::addColumn<bool>("names");
    QTest::newRow("mini") << MapMode::Mini << false;
    QTest::newRow("large") << MapMode::Large << true;
    QTest::newRow("fullscreen") << MapMode::Fullscreen << true;
}

void TestTourViewer::dotsStandOnTheirPoints()
{
    QFETCH(MapMode, mode);
    QFETCH(bool, names);
    TourFiles files;
    const auto harness = ready(files.tour);
    QVERIFY(harness);
    harness->viewer->setMapMode(mode);
    const QQuickItem *layer = harness->item(mode == MapMode::Fullscreen ? QStringLiteral("fullscreenMap")
                                                                       : QStringLiteral("miniMapPanel"));
    QQuickItem *frame = findItem(const_cast<QQuickItem *>(layer), QStringLiteral("planFrame"));
    QTRY_VERIFY(frame->width() > 0);
    const QRectF plan = sceneRect(frame);
    for (const QString &id : {QStringLiteral("hall"), QStringLiteral("living"), QStringLiteral("kitchen"),
                              QStringLiteral("study"), QStringLiteral("broken")}) {
        const TourPosition &position = files.position(id);
        const QQuickItem *hit = findItem(frame, QStringLiteral("mapDot:") + id);
        QVERIFY2(hit, qPrintable(id));
        const QRectF area = sceneRect(hit);
        // Each hit area is 34 × 34 and centred on the position's x and y scaled to the plan frame.
        // With x = 0.5 on a 264-wide frame, the centre lies 132 px from the frame's left edge.
        QCOMPARE(area.size(), QSizeF(34, 34));
        QCOMPARE(area.center(), QPointF(plan.left() + position.x * plan.width(), plan.top() + position.y * plan.height()));
        QCOMPARE(readable(accessibleName(const_cast<QQuickItem *>(hit))), QStringLiteral("Go to ") + position.name);
        const QQuickItem *dot = findItem(frame, QStringLiteral("mapDotMarker:") + id);
        // The current position, hall, has the larger dot (16 against 12) and a colour of its own.
        QCOMPARE(dot->width(), id == QLatin1String("hall") ? 16.0 : 12.0);
        QCOMPARE(sceneRect(dot).center(), area.center());
        QCOMPARE(dot->property("color").value<QColor>(), QColor(id == QLatin1String("hall") ? "#3b82f6" : "#f8fafc"));
        const QQuickItem *name = findItem(frame, QStringLiteral("mapDotName:") + id);
        // Names show only in Large and Fullscreen, but every dot carries its name text in every
        // mode.
        QCOMPARE(name->isVisible(), names);
        QCOMPARE(readable(name->property("text").toString()), position.name);
    }
    // hidden is not visible and landing is on another floor, so neither has a dot on the ground
    // plan.
    QVERIFY(!findItem(frame, QStringLiteral("mapDot:hidden")));
    QVERIFY(!findItem(frame, QStringLiteral("mapDot:landing")));
}

// With the hall oriented at 350°, a camera at yaw 0° puts the cone at 350°
// and a turn to yaw 20° brings it to 10°, through north rather than round
// by the south.
void TestTourViewer::coneTurnsTheShortWay()
{
    TourFiles files;
    const auto harness = ready(files.tour);
    QVERIFY(harness);
    QQuickItem *panel = harness->item(QStringLiteral("miniMapPanel"));
    QQuickItem *cone = findItem(panel, QStringLiteral("viewCone"));
    QVERIFY(cone && cone->isVisible());
    // the opening view: 350° + 10°
    QCOMPARE(harness->viewer->miniMap()->coneRotation(), 0.0);

    harness->view()->lookAt({0, 0});
    QCOMPARE(harness->viewer->cameraYawDegrees(), 0.0);
    QCOMPARE(harness->viewer->miniMap()->coneRotation(), 350.0);
    // The item's rotation may lie outside [0, 360) so that it can turn the short way. Adding 720
    // before fmod brings it back; -10 becomes 350.
    QTRY_COMPARE(std::fmod(cone->rotation() + 720, 360.0), 350.0);

    QList<double> seen;
    // Records the rotation at every step of the easing.
    connect(cone, &QQuickItem::rotationChanged, this, [&] { seen << std::fmod(cone->rotation() + 720, 360.0); });
    harness->view()->lookAt({degreesToRadians(20), 0});
    QCOMPARE(harness->viewer->cameraYawDegrees(), 20.0);
    QCOMPARE(harness->viewer->miniMap()->coneRotation(), 10.0);
    QTRY_COMPARE(std::fmod(cone->rotation() + 720, 360.0), 10.0);
    // eased over several frames, never by the long way
    QVERIFY2(seen.size() > 2, qPrintable(QString::number(seen.size())));
    // Between 350 and 10 the short way passes through 0. Any value strictly between 10 and 350
    // would mean the cone went the long way round.
    for (const double rotation : std::as_const(seen))
        QVERIFY2(rotation >= 350.0 || rotation <= 10.0, qPrintable(QString::number(rotation)));
    // centred on the hall's point, the middle of the plan
    const QRectF plan = sceneRect(findItem(panel, QStringLiteral("planFrame")));
    QCOMPARE(sceneRect(cone).center(), plan.center());
    QCOMPARE(cone->size(), QSizeF(64, 64));
}

void TestTourViewer::floorTabShowsAnotherFloorWithoutMoving()
{
    TourFiles files;
    const auto harness = ready(files.tour);
    QVERIFY(harness);
    QQuickItem *panel = harness->item(QStringLiteral("miniMapPanel"));
    QQuickItem *tab = findItem(panel, QStringLiteral("floorTab:upper"));
    QVERIFY(tab && tab->isVisible());
    QVERIFY(findItem(panel, QStringLiteral("floorTab:ground"))->isVisible());
    QVERIFY(!findItem(panel, QStringLiteral("floorTab:attic")));
    // The floor name stays hidden while tabs are shown.
    QVERIFY(!findItem(panel, QStringLiteral("floorName"))->isVisible());
    QVERIFY(harness->click(tab));
    QCOMPARE(harness->viewer->currentFloorId(), QStringLiteral("upper"));
    // The tab's shown property marks the floor on display.
    QCOMPARE(tab->property("shown").toBool(), true);
    QCOMPARE(findItem(panel, QStringLiteral("planImage"))->property("source").toString(),
             QUrl::fromLocalFile(files.path(QStringLiteral("upper.png"))).toString());
    QTRY_VERIFY(findItem(panel, QStringLiteral("mapDot:landing")));
    QVERIFY(!findItem(panel, QStringLiteral("mapDot:hall")));
    // No cone on a floor that does not hold the current position.
    QVERIFY(!findItem(panel, QStringLiteral("viewCone"))->isVisible());
    QCOMPARE(harness->viewer->currentPositionId(), QStringLiteral("hall"));
    QVERIFY(!harness->viewer->isMoving());
    QVERIFY(harness->log->isEmpty());
}

void TestTourViewer::oneMapFloorShowsItsName()
{
    TourFiles files;
    // Without the upper plan only one floor is left on the map, so its name takes the place of the
    // tabs.
    const auto harness = ready(withPlan(files.tour, QStringLiteral("upper"), std::nullopt));
    QVERIFY(harness);
    QQuickItem *panel = harness->item(QStringLiteral("miniMapPanel"));
    const QQuickItem *name = findItem(panel, QStringLiteral("floorName"));
    QVERIFY(name->isVisible());
    QCOMPARE(readable(name->property("text").toString()), QStringLiteral("Ground floor"));
    QVERIFY(!findItem(panel, QStringLiteral("floorTabs"))->isVisible());
}

void TestTourViewer::planThatCannotLoadShowsItsAlternativeText()
{
    TourFiles files;
    const QString missing = QUrl::fromLocalFile(files.path(QStringLiteral("no-plan.png"))).toString();
    const auto harness = ready(withPlan(files.tour, QStringLiteral("ground"), missing));
    QVERIFY(harness);
    QQuickItem *panel = harness->item(QStringLiteral("miniMapPanel"));
    const QQuickItem *alt = findItem(panel, QStringLiteral("planAlt"));
    QTRY_VERIFY(alt->isVisible());
    // The alternative text is "Floor plan: " and the floor's name. A plan that fails to load does
    // not count as a viewer failure.
    QCOMPARE(readable(alt->property("text").toString()), QStringLiteral("Floor plan: Ground floor"));
    QVERIFY(!findItem(panel, QStringLiteral("planImage"))->isVisible());
    QVERIFY(!harness->viewer->hasFailed());
}

// Hebrew swaps start and end: the panel and the Map button go to the left
// corner, the tabs to the right, the buttons' order turns round. The
// panorama's navigation bar and the plan with its dots stay as they are.
void TestTourViewer::hebrewIsMirroredButThePanoramaAndThePlan()
{
    TourFiles files;
    const auto english = ready(files.tour, QStringLiteral("en"));
    const auto hebrew = ready(files.tour, QStringLiteral("he"));
    QVERIFY(english && hebrew);
    // Both windows have the same width, so the English width serves for the Hebrew checks too.
    const double width = english->window()->width();
    const auto place = [](const ViewerHarness &harness, const QString &name) {
        return sceneRect(findItem(harness.item(QStringLiteral("miniMapPanel")), name));
    };

    const QRectF englishPanel = sceneRect(english->item(QStringLiteral("miniMapPanel")));
    const QRectF hebrewPanel = sceneRect(hebrew->item(QStringLiteral("miniMapPanel")));
    QCOMPARE(englishPanel.right(), width - 12);
    QCOMPARE(hebrewPanel.left(), 12.0);
    QCOMPARE(hebrewPanel.bottom(), englishPanel.bottom());

    // header: tabs at the start, buttons at the end in the order size, full screen, close
    const QStringList buttons{QStringLiteral("mapSizeButton"), QStringLiteral("mapFullscreenButton"),
                              QStringLiteral("mapCloseButton")};
    // Each pair of neighbouring buttons runs left to right in English and right to left in Hebrew.
    for (int i = 0; i + 1 < buttons.size(); ++i) {
        QVERIFY(place(*english, buttons[i]).left() < place(*english, buttons[i + 1]).left());
        QVERIFY(place(*hebrew, buttons[i]).left() > place(*hebrew, buttons[i + 1]).left());
    }
    QVERIFY(place(*english, QStringLiteral("floorTab:ground")).left() < place(*english, buttons[0]).left());
    QVERIFY(place(*hebrew, QStringLiteral("floorTab:ground")).left() > place(*hebrew, buttons[0]).left());
    QVERIFY(place(*hebrew, QStringLiteral("floorTab:ground")).left()
            > place(*hebrew, QStringLiteral("floorTab:upper")).left());

    // the plan is never mirrored: every dot stands where it does in English
    const QRectF englishPlan = place(*english, QStringLiteral("planFrame"));
    const QRectF hebrewPlan = place(*hebrew, QStringLiteral("planFrame"));
    for (const QString &id : {QStringLiteral("living"), QStringLiteral("kitchen"), QStringLiteral("study")}) {
        const QString dot = QStringLiteral("mapDot:") + id;
        // Each dot keeps the same offset from the plan's top left corner in both languages.
        QCOMPARE(place(*hebrew, dot).center() - hebrewPlan.topLeft(), place(*english, dot).center() - englishPlan.topLeft());
    }
    QVERIFY(place(*hebrew, QStringLiteral("mapDot:living")).left() < place(*hebrew, QStringLiteral("mapDot:kitchen")).left());

    // the panorama area reads left to right: zoom out at the left, full screen at the right
    for (const ViewerHarness *harness : {english.get(), hebrew.get()}) {
        const QRectF zoomOut = sceneRect(findItem(harness->view(), QStringLiteral("zoomOut")));
        const QRectF fullscreen = sceneRect(findItem(harness->view(), QStringLiteral("fullscreen")));
        // The same 20 px margins hold in both languages, showing that the panorama's bar is not
        // mirrored.
        QVERIFY(zoomOut.left() < 20);
        QVERIFY(fullscreen.right() > width - 20);
    }

    // the Map button follows the panel to the start corner of its own language
    hebrew->viewer->setMapMode(MapMode::Hidden);
    QCOMPARE(sceneRect(hebrew->item(QStringLiteral("mapButton"))).left(), 12.0);
    QCOMPARE(hebrew->item(QStringLiteral("mapButton"))->property("text").toString(), QStringLiteral("🗺 מפה"));
}

void TestTourViewer::moveToANeighbourLoadedAheadReadsNothing_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("loadedAhead");
    QTest::newRow("first arrow") << QStringLiteral("living") << true;
    QTest::newRow("third arrow") << QStringLiteral("study") << true;
    QTest::newRow("fourth arrow: not loaded ahead") << QStringLiteral("landing") << false;
}

// The neighbours of the first three arrows are read and decoded when the
// start is shown. With their files gone, a move to one of them still shows
// its panorama: it neither reads nor decodes again. A move to a neighbour
// not loaded ahead needs its file.
void TestTourViewer::moveToANeighbourLoadedAheadReadsNothing()
{
    QFETCH(QString, target);
    QFETCH(bool, loadedAhead);
    TourFiles files;
    const auto harness = ready(files.tour);
    QVERIFY(harness);
    PanoramaView *view = harness->view();
    QCOMPARE(view->preloadedLocators().contains(files.panoramaOf(target)), loadedAhead);
    if (loadedAhead) {
        // asking for a held load only hands back its progress
        const QFuture<void> loaded = view->preload(files.panoramaOf(target));
        QTRY_VERIFY_WITH_TIMEOUT(loaded.isFinished(), kLongWaitMs);
    }
    // The file goes only after the load ahead has finished, so any fresh read of it would fail.
    QVERIFY(QFile::remove(files.panoramaPath(target)));

    harness->viewer->goToPosition(files.position(target));
    QTRY_VERIFY_WITH_TIMEOUT(!harness->viewer->isMoving(), kLongWaitMs);
    // A failure is expected exactly when the target was not loaded ahead.
    QCOMPARE(harness->viewer->hasFailed(), !loadedAhead);
    if (loadedAhead) {
        QVERIFY(showsPanorama(view, blueOf(target)));
        QCOMPARE(harness->log->last(), QStringLiteral("event:position-enter:") + target);
    }
}

// These tests need a full application, since they open real windows.
QTEST_MAIN(TestTourViewer)
#include "tst_tourviewer.moc"

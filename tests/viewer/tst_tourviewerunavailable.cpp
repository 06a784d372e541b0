// The tour viewer where 3-D rendering cannot start (run with no GL
// integration): the panorama view says so, and the viewer stays usable
// around it. A click on a mini-map dot does not move, nor does it bring up
// the error overlay; the map still changes mode and floor.
#include "ViewerFixtures.h"

#include "support/QmlItems.h"
#include "viewer/MiniMapModel.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

using namespace kavira;
using namespace kavira::testing;

class TestTourViewerUnavailable : public QObject {
    Q_OBJECT
private slots:
    void mapStaysUsableWithoutRendering();
};

void TestTourViewerUnavailable::mapStaysUsableWithoutRendering()
{
    TourFiles files;
    ViewerHarness harness(files.tour);
    QVERIFY(QTest::qWaitForWindowExposed(harness.window()));
    QTRY_VERIFY(harness.view());
    QVERIFY(!harness.view()->isRenderingAvailable());
    const QQuickItem *message = harness.item(QStringLiteral("panoramaUnavailable"));
    QVERIFY(message && message->isVisible());

    QVERIFY(harness.click(harness.item(QStringLiteral("mapDot:living"))));
    QTest::qWait(200); // time for a move that must not start
    QCOMPARE(harness.viewer->currentPositionId(), QStringLiteral("hall"));
    QVERIFY(!harness.viewer->isMoving());
    QVERIFY(!harness.viewer->hasFailed());
    QVERIFY(!harness.item(QStringLiteral("errorOverlay"))->isVisible());

    QVERIFY(harness.click(harness.item(QStringLiteral("mapSizeButton"))));
    QCOMPARE(harness.viewer->mapMode(), MiniMapModel::MapMode::Large);
    QVERIFY(harness.click(findItem(harness.item(QStringLiteral("miniMapPanel")), QStringLiteral("floorTab:upper"))));
    QCOMPARE(harness.viewer->miniMap()->shownFloorId(), QStringLiteral("upper"));
    QVERIFY(harness.log->isEmpty());
}

QTEST_MAIN(TestTourViewerUnavailable)
#include "tst_tourviewerunavailable.moc"

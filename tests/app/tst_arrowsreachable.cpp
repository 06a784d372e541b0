// Every navigation arrow of the sample tour stays in sight and under the
// pointer beside the mini-map: at each position's opening view, in both
// languages (the panel changes corner), at the window's first and smallest
// sizes, with the map small and large. The real main window under Xvfb.
#include "LibraryWindow.h"
#include "app/LibraryApp.h"
#include "package/PackageWriter.h"
#include "sample/SampleTour.h"
#include "support/QmlItems.h"
#include "support/TaskOutcome.h"
#include "viewer/MiniMapModel.h"
#include "viewer/TourViewer.h"
#include "viewer/renderer/PanoramaView.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QtQuickTest/quicktest.h>
#include <QTest>

using namespace kavira;
using kavira::test::await;
using kavira::test::LibraryWindow;

namespace {

// A generous limit for the QTRY waits that cover opening the tour and moving between positions; if
// it runs out, the row fails.
constexpr int kLongWaitMs = 30000;

} // namespace

class ArrowsReachableTest : public QObject {
    Q_OBJECT
private slots:
    // The sample tour is packed once, and every row imports the same bytes into its own fresh
    // window.
    void initTestCase() { m_sample = writePackage(sample::sampleTourFiles()); }

    void everyArrowStandsClearOfTheMap_data()
    {
        QTest::addColumn<bool>("hebrew");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("large");
        // Two languages, two sizes and two map modes make eight rows, tagged like "he 900x600
        // large map".
        for (const bool hebrew : {false, true}) {
            for (const QSize size : {QSize(1280, 840), QSize(900, 600)}) {
                for (const bool large : {false, true}) {
                    QTest::addRow("%s %dx%d %s", hebrew ? "he" : "en", size.width(), size.height(),
                                  large ? "large map" : "mini map")
                        << hebrew << size << large;
                }
            }
        }
    }

    void everyArrowStandsClearOfTheMap()
    {
        QFETCH(bool, hebrew);
        QFETCH(QSize, size);
        QFETCH(bool, large);
        LibraryWindow screen;
        await(screen.app->importFile(m_sample, QStringLiteral("sample.kavira")));
        if (hebrew)
            screen.app->languageClicked();
        // Resizing takes effect asynchronously, so the test waits for the size before measuring
        // any layout.
        screen.window->resize(size);
        QTRY_COMPARE(screen.window->size(), size);
        QTRY_COMPARE(screen.items(QStringLiteral("propertyCard")).size(), 1);
        // The card appears only after the import, so it is waited for before its open button is
        // clicked.
        QVERIFY(screen.click(findItem(kavira::test::cardItem(screen, {}), QStringLiteral("openButton"))));
        QTRY_VERIFY_WITH_TIMEOUT(screen.app->viewer() && screen.app->viewer()->isPanoramaShown(), kLongWaitMs);
        TourViewer *viewer = screen.app->viewer();
        // The map mode is set once the panorama shows and holds for every position visited below.
        viewer->setMapMode(large ? MiniMapModel::MapMode::Large : MiniMapModel::MapMode::Mini);

        int arrowsSeen = 0;
        for (const TourPosition &position : viewer->visiblePositions()) {
            await(viewer->goToPosition(position));
            // Awaiting goToPosition alone is not enough: the check waits until the view stops
            // moving and reports this position, so the markers belong to its opening view.
            QTRY_VERIFY_WITH_TIMEOUT(!viewer->isMoving() && viewer->currentPositionId() == position.id, kLongWaitMs);
            // Waiting for polish makes sure the panel and marker geometry reflect the latest
            // layout before they are read.
            QVERIFY(QQuickTest::qWaitForPolish(screen.window));
            PanoramaView *view = viewer->panoramaView();
            QQuickItem *panel = screen.item(QStringLiteral("miniMapPanel"));
            QVERIFY(panel && panel->isVisible());
            const QRectF map = sceneRect(panel);
            const MarkerModel *markers = view->markerModel();
            for (qsizetype row = 0; row < markers->markers().size(); ++row) {
                const PanoramaMarker &marker = markers->markers().at(row);
                // Arrows with an empty area are skipped and not counted.
                if (marker.content.style != MarkerContent::Style::Arrow || markers->area(row).isEmpty())
                    continue;
                ++arrowsSeen;
                const QString where = position.id + QLatin1Char(' ') + marker.id;
                // Marker areas are in the view's coordinates, so they are mapped into the scene
                // before being compared with the panel's scene rectangle.
                const QRectF arrow = view->mapRectToScene(markers->area(row));
                QVERIFY2(!arrow.intersects(map), qPrintable(where));
                // in the window, and a press on its bubble is a press on it
                const QRectF bubble = markers->bubbleArea(row);
                QVERIFY2(view->mapRectToScene(bubble).intersects(QRectF(QPointF(), size)), qPrintable(where));
                // The hit test at the bubble's centre must return this very row, so a marker drawn
                // on top of it would fail the row.
                QCOMPARE(markers->markerAt(bubble.center()), std::optional<qsizetype>(row));
            }
        }
        // Without at least one arrow checked, a tour with no visible arrows would pass without
        // testing anything.
        QVERIFY(arrowsSeen > 0);
    }

private:
    QByteArray m_sample;
};

// A full GUI main is needed because the real window is shown.
QTEST_MAIN(ArrowsReachableTest)
#include "tst_arrowsreachable.moc"

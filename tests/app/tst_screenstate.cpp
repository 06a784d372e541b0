// The screens' state in the real main window under Xvfb, with a window
// manager that grants and ends full screen: full screen ends with the viewer
// and gives the library back its window and layout, Escape closes the
// topmost of the viewer's layers only, and the full-screen map keeps clear
// of the way back to the library.
#include "LibraryWindow.h"
#include "app/LibraryApp.h"
#include "support/PropertyPackages.h"
#include "support/QmlItems.h"
#include "viewer/MiniMapModel.h"
#include "viewer/TourViewer.h"
#include "viewer/renderer/Angles.h"
#include "viewer/renderer/PanoramaView.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QWindow>
#include <QtQuickTest/quicktest.h>
#include <QTest>

using namespace kavira;
using kavira::test::await;
using kavira::test::LibraryWindow;
using kavira::test::PropertyFixture;

namespace {

constexpr int kLongWaitMs = 15000;

bool fullScreen(const QQuickWindow *window)
{
    return window->windowStates().testFlag(Qt::WindowFullScreen);
}

// The fixture's tour with pictures in its panoramas, so that they show.
void installWithPictures(LibraryWindow &screen, const PropertyFixture &property)
{
    kavira::test::PackageBuilder builder = kavira::test::propertyPackage(property);
    builder.setFile(QStringLiteral("media/pano-1.jpg"), kavira::test::solidImage(QColor(90, 120, 160), QSize(4096, 2048)));
    builder.setFile(QStringLiteral("media/pano-2.jpg"), kavira::test::solidImage(QColor(160, 120, 90), QSize(4096, 2048)));
    await(screen.app->importFile(builder.build(), property.projectId + QStringLiteral(".kavira")));
}

// Opens the fixture's tour and waits for its first panorama.
bool openTour(LibraryWindow &screen, const QString &projectId)
{
    screen.app->openClicked(projectId);
    if (!QTest::qWaitFor([&] { return screen.app->viewer() && screen.app->viewer()->isPanoramaShown(); },
                         kLongWaitMs))
        return false;
    return QQuickTest::qWaitForPolish(screen.window);
}

// The visible items of the subtree with one of these names.
QList<QQuickItem *> itemsNamed(QQuickItem *root, const QStringList &names)
{
    QList<QQuickItem *> found;
    for (QQuickItem *child : root->childItems()) {
        if (!child->isVisible())
            continue;
        if (names.contains(child->objectName()))
            found << child;
        found << itemsNamed(child, names);
    }
    return found;
}

} // namespace

class ScreenStateTest : public QObject {
    Q_OBJECT
private slots:
    // Full screen and the window's place are the window manager's to give,
    // and CTest runs these tests under one (tests/support/under-window-manager),
    // where a missing manager must not pass unnoticed. They run on a bare X
    // server too, where Qt stretches a full-screen window over the screen
    // itself: the library's layout came back wrong there in other ways.
    void initTestCase()
    {
        if (!qEnvironmentVariableIsSet("KAVIRA_WM_DISPLAY_READY"))
            return;
        QWindow probe;
        probe.resize(200, 100);
        probe.show();
        QVERIFY(QTest::qWaitForWindowExposed(&probe));
        QTRY_VERIFY2(!probe.frameMargins().isNull(), "no window manager frames the windows of this display");
    }

    void leavingTheViewerLeavesFullScreen_data()
    {
        QTest::addColumn<bool>("escapeFirst");
        QTest::addColumn<bool>("hebrew");
        QTest::newRow("← Library in full screen") << false << false;
        QTest::newRow("Escape, then ← Library") << true << false;
        QTest::newRow("Hebrew: Escape, then ← Library") << true << true;
    }

    // Full screen from the navigation bar, then back to the library: the
    // window has its own place and size again, and the library's toolbar and
    // cards stand where they stood, "+ Import .kavira" whole inside the window.
    void leavingTheViewerLeavesFullScreen()
    {
        QFETCH(bool, escapeFirst);
        QFETCH(bool, hebrew);
        LibraryWindow screen;
        PropertyFixture property;
        installWithPictures(screen, property);
        if (hebrew)
            screen.app->languageClicked();
        QTRY_COMPARE(screen.items(QStringLiteral("propertyCard")).size(), 1);
        QVERIFY(QQuickTest::qWaitForPolish(screen.window));
        const QRect geometry = screen.window->geometry();
        const QRectF importButton = sceneRect(screen.item(QStringLiteral("importButton")));
        const QRectF card = sceneRect(screen.items(QStringLiteral("propertyCard")).first());
        QVERIFY(importButton.right() <= screen.window->width());

        QVERIFY(openTour(screen, property.projectId));
        QVERIFY(screen.click(screen.item(QStringLiteral("fullscreen"))));
        QTRY_VERIFY(fullScreen(screen.window));
        QTRY_VERIFY(screen.app->viewer()->isRendererFullScreen());
        if (escapeFirst) {
            QTest::keyClick(screen.window, Qt::Key_Escape);
            QTRY_VERIFY(!fullScreen(screen.window));
        }
        QVERIFY(screen.click(screen.item(QStringLiteral("backButton"))));
        QTRY_COMPARE(screen.app->screenName(), QStringLiteral("library"));

        QTRY_VERIFY(!fullScreen(screen.window));
        QTRY_COMPARE(screen.window->geometry(), geometry);
        QVERIFY(QQuickTest::qWaitForPolish(screen.window));
        QTRY_COMPARE(sceneRect(screen.item(QStringLiteral("importButton"))), importButton);
        QCOMPARE(sceneRect(screen.items(QStringLiteral("propertyCard")).first()), card);
        // and Escape on the library leaves the window as it is
        QTest::keyClick(screen.window, Qt::Key_Escape);
        QVERIFY(!fullScreen(screen.window));
        QCOMPARE(screen.window->geometry(), geometry);
    }

    void escapeClosesTheTopmostLayerOnly_data()
    {
        QTest::addColumn<bool>("inFullScreen");
        QTest::newRow("in full screen") << true;
        QTest::newRow("in the window") << false;
    }

    // The hotspot dialog over the panorama: one Escape closes the dialog and
    // nothing else; the next leaves full screen; none leaves the tour.
    void escapeClosesTheTopmostLayerOnly()
    {
        QFETCH(bool, inFullScreen);
        LibraryWindow screen;
        PropertyFixture property;
        installWithPictures(screen, property);
        QVERIFY(openTour(screen, property.projectId));
        TourViewer *viewer = screen.app->viewer();
        if (inFullScreen) {
            QVERIFY(screen.click(screen.item(QStringLiteral("fullscreen"))));
            QTRY_VERIFY(viewer->isRendererFullScreen());
        }
        // turn to the hotspot and click it, as the user does
        PanoramaView *view = viewer->panoramaView();
        const QString hotspot = QStringLiteral("hotspot:h-1");
        view->lookAt({degreesToRadians(120), degreesToRadians(-20)});
        QTRY_VERIFY(!view->markerModel()->bubbleOf(hotspot).isEmpty());
        QVERIFY(QQuickTest::qWaitForPolish(screen.window));
        QTest::mouseClick(screen.window, Qt::LeftButton, Qt::NoModifier,
                          view->mapToScene(view->markerModel()->bubbleOf(hotspot).center()).toPoint());
        QTRY_VERIFY(viewer->isHotspotOpen());
        QTRY_VERIFY(screen.item(QStringLiteral("hotspotDialog")));
        QTRY_VERIFY(screen.window->activeFocusItem()
                    && screen.item(QStringLiteral("hotspotDialog"))->isAncestorOf(screen.window->activeFocusItem()));

        QTest::keyClick(screen.window, Qt::Key_Escape);
        QTRY_VERIFY(!viewer->isHotspotOpen());
        QVERIFY(QQuickTest::qWaitForPolish(screen.window));
        QCOMPARE(viewer->isRendererFullScreen(), inFullScreen);
        QCOMPARE(fullScreen(screen.window), inFullScreen);
        QCOMPARE(screen.app->screenName(), QStringLiteral("viewer"));

        QTest::keyClick(screen.window, Qt::Key_Escape);
        QTRY_VERIFY(!viewer->isRendererFullScreen());
        QVERIFY(!fullScreen(screen.window));
        QCOMPARE(screen.app->screenName(), QStringLiteral("viewer"));
    }

    void escapeLeavesFullScreenWhereverTheKeyboardIs_data()
    {
        QTest::addColumn<QString>("focused");
        QTest::newRow("on the panorama") << QString();
        QTest::newRow("on zoom in") << QStringLiteral("zoomIn");
        QTest::newRow("on ← Library") << QStringLiteral("backButton");
    }

    // Full screen is the lowest layer over the tour: one Escape ends it
    // wherever the keyboard stands, and the window has its place back; the
    // tour stays.
    void escapeLeavesFullScreenWhereverTheKeyboardIs()
    {
        QFETCH(QString, focused);
        LibraryWindow screen;
        PropertyFixture property;
        installWithPictures(screen, property);
        QVERIFY(openTour(screen, property.projectId));
        const QRect geometry = screen.window->geometry();
        QVERIFY(screen.click(screen.item(QStringLiteral("fullscreen"))));
        QTRY_VERIFY(fullScreen(screen.window));
        QTRY_VERIFY(screen.app->viewer()->isRendererFullScreen());
        if (!focused.isEmpty()) {
            QQuickItem *control = screen.item(focused);
            QVERIFY(control && control->isVisible());
            control->forceActiveFocus(Qt::TabFocusReason);
            QTRY_COMPARE(screen.window->activeFocusItem(), control);
        }

        QTest::keyClick(screen.window, Qt::Key_Escape);
        QTRY_VERIFY(!fullScreen(screen.window));
        QTRY_COMPARE(screen.window->geometry(), geometry);
        QVERIFY(!screen.app->viewer()->isRendererFullScreen());
        QCOMPARE(screen.app->screenName(), QStringLiteral("viewer"));
    }

    void theFullScreenMapKeepsClearOfTheWayBack_data()
    {
        QTest::addColumn<bool>("hebrew");
        QTest::newRow("English") << false;
        QTest::newRow("Hebrew") << true;
    }

    // Neither the way back nor the name lies over the full-screen map's
    // floor and buttons, so a click meant for the map stays in the tour.
    void theFullScreenMapKeepsClearOfTheWayBack()
    {
        QFETCH(bool, hebrew);
        LibraryWindow screen;
        PropertyFixture property;
        installWithPictures(screen, property);
        if (hebrew)
            QVERIFY(screen.click(screen.item(QStringLiteral("languageButton"))));
        QVERIFY(openTour(screen, property.projectId));
        QVERIFY(screen.click(screen.item(QStringLiteral("mapFullscreenButton"))));
        QTRY_COMPARE(screen.app->viewer()->mapMode(), MiniMapModel::MapMode::Fullscreen);
        QVERIFY(QQuickTest::qWaitForPolish(screen.window));

        QQuickItem *map = screen.item(QStringLiteral("fullscreenMap"));
        QVERIFY(map && map->isVisible());
        const QList<QQuickItem *> mapControls =
            itemsNamed(map, {QStringLiteral("floorName"), QStringLiteral("floorTabs"),
                             QStringLiteral("mapFullscreenButton"), QStringLiteral("mapCloseButton")});
        QCOMPARE(mapControls.size(), 3);
        for (const QString &name : {QStringLiteral("backButton"), QStringLiteral("viewedName")}) {
            const QRectF over = sceneRect(screen.item(name));
            for (QQuickItem *control : mapControls)
                QVERIFY2(!over.intersects(sceneRect(control)), qPrintable(name + QLatin1Char(' ') + control->objectName()));
        }
        // the map's floor is where the user clicks: the tour stays
        QVERIFY(screen.click(mapControls.first()));
        QVERIFY(QQuickTest::qWaitForPolish(screen.window));
        QCOMPARE(screen.app->screenName(), QStringLiteral("viewer"));
    }
};

QTEST_MAIN(ScreenStateTest)
#include "tst_screenstate.moc"

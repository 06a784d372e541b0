// The panorama view where 3-D rendering cannot start (run without any GL
// integration): its own message instead of a panorama, and silence.
#include "viewer/renderer/PanoramaFixtures.h"

#include "PanoramaStage.h"
#include "support/QmlItems.h"
#include "support/TaskOutcome.h"
#include "i18n/ViewerStrings.h"
#include "viewer/renderer/PanoramaView.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace kavira;
using namespace kavira::testing;

class TestPanoramaUnavailable : public QObject {
    Q_OBJECT
private slots:
    void showsItsOwnMessageAndStaysSilent();
};

void TestPanoramaUnavailable::showsItsOwnMessageAndStaysSilent()
{
    QTemporaryDir dir;
    const QString locator = writeFile(dir, QStringLiteral("pano.png"), encode(bandedImage(QSize(720, 360), 9), "PNG"));
    PanoramaSettings settings;
    settings.panorama = locator;
    settings.caption = QStringLiteral("Living room");
    PanoramaStage stage(settings, QSize(640, 420));
    PanoramaView &view = *stage.view();
    // The spies are attached before the window is shown, so anything emitted while it is first
    // exposed is counted as well.
    QSignalSpy turns(&view, &PanoramaView::cameraChanged);
    QSignalSpy failures(&view, &PanoramaView::loadFailed);
    QSignalSpy readySpy(&view, &PanoramaView::ready);
    QSignalSpy selections(&view, &PanoramaView::markerSelected);
    stage.show();
    QVERIFY(QTest::qWaitForWindowExposed(stage.window()));

    // Without rendering, the view grabs a null frame and shows its own message item, whose first
    // child carries the English unavailable text.
    QVERIFY(!view.isRenderingAvailable());
    QVERIFY(view.grabFrame().isNull());
    const QQuickItem *message = findItem(&view, QStringLiteral("panoramaUnavailable"));
    QVERIFY(message && message->isVisible());
    QCOMPARE(message->childItems().value(0)->property("text").toString(), viewerStrings(u"en").renderingUnavailable);
    // the screen itself still draws, in software
    QVERIFY(!stage.window()->grabWindow().isNull());

    // Markers given to the view are dropped, so its model stays empty.
    view.setMarkers({{QStringLiteral("m"), 0, 0, {}, MarkerData{QStringLiteral("hotspot"), QStringLiteral("m")}}});
    QCOMPARE(view.markerModel()->rowCount(), 0);

    // Switching to the same readable file is refused with that same message, not with a load
    // failure.
    QCOMPARE(test::failureOf(view.switchPanorama(locator, QStringLiteral("caption"), 0.0, 0.0)),
             viewerStrings(u"en").renderingUnavailable);

    // Turning the camera, clicking the centre of the 640 × 420 stage and processing the events
    // must not emit any of the four spied signals, so their sum stays zero.
    view.lookAt({1.0, 0.2});
    QTest::mouseClick(stage.window(), Qt::LeftButton, {}, QPoint(320, 210));
    QCoreApplication::processEvents();
    QCOMPARE(turns.size() + failures.size() + readySpy.size() + selections.size(), 0);
}

QTEST_MAIN(TestPanoramaUnavailable)
#include "tst_panoramaunavailable.moc"

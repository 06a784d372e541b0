// The panorama view where 3-D rendering cannot start (run without any GL
// integration): its own message instead of a panorama, and silence.
#include "viewer/renderer/PanoramaFixtures.h"

#include "support/TaskOutcome.h"
#include "viewer/renderer/MarkerSprite.h"
#include "viewer/renderer/PanoramaView.h"

#include <QLabel>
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
    PanoramaView view(settings);
    QSignalSpy turns(&view, &PanoramaView::cameraChanged);
    QSignalSpy failures(&view, &PanoramaView::loadFailed);
    QSignalSpy readySpy(&view, &PanoramaView::ready);
    QSignalSpy selections(&view, &PanoramaView::markerSelected);
    view.resize(640, 420);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));

    QVERIFY(!view.isRenderingAvailable());
    QVERIFY(view.grabFrame().isNull());
    auto *message = view.findChild<QLabel *>();
    QVERIFY(message && message->isVisible());
    QCOMPARE(message->text(), PanoramaView::kRenderingUnavailableMessage);

    view.setMarkers({{QStringLiteral("m"), 0, 0, {}, MarkerData{QStringLiteral("hotspot"), QStringLiteral("m")}}});
    QVERIFY(view.markers().isEmpty());

    QCOMPARE(test::failureOf(view.switchPanorama(locator, QStringLiteral("caption"), 0.0, 0.0)),
             PanoramaView::kRenderingUnavailableMessage);

    view.lookAt({1.0, 0.2});
    QTest::mouseClick(&view, Qt::LeftButton, {}, QPoint(320, 210));
    QCOMPARE(turns.size() + failures.size() + readySpy.size() + selections.size(), 0);
}

QTEST_MAIN(TestPanoramaUnavailable)
#include "tst_panoramaunavailable.moc"

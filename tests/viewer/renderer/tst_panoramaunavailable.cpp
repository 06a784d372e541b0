// The panorama view where 3-D rendering cannot start (run without any GL
// integration): its own message instead of a panorama, and silence.
#include "viewer/renderer/PanoramaFixtures.h"

#include "package/Error.h"
#include "viewer/renderer/MarkerSprite.h"
#include "viewer/renderer/PanoramaView.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace kavira;
using namespace kavira::testing;

namespace {

QCoro::Task<> attempt(PanoramaView &view, QString locator, std::shared_ptr<std::optional<QString>> error)
{
    try {
        co_await view.switchPanorama(std::move(locator), QStringLiteral("caption"), 0.0, 0.0);
        *error = QString();
    } catch (const Error &failure) {
        *error = failure.message();
    }
}

} // namespace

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

    auto error = std::make_shared<std::optional<QString>>();
    attempt(view, locator, error);
    QTRY_VERIFY(error->has_value());
    QCOMPARE(**error, PanoramaView::kRenderingUnavailableMessage);

    view.lookAt({1.0, 0.2});
    QTest::mouseClick(&view, Qt::LeftButton, {}, QPoint(320, 210));
    QCOMPARE(turns.size() + failures.size() + readySpy.size() + selections.size(), 0);
}

QTEST_MAIN(TestPanoramaUnavailable)
#include "tst_panoramaunavailable.moc"

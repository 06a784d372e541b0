// The geometry of the panorama view, without a display: projection both
// ways, field of view, turning along the shorter arc, click versus drag, and
// where an image lies on the sphere.
#include "viewer/renderer/PanoramaFixtures.h"

#include "core/Error.h"
#include "i18n/ViewerStrings.h"
#include "support/ColourDistance.h"
#include "viewer/renderer/Angles.h"
#include "viewer/renderer/ControlLabels.h"
#include "viewer/renderer/DragGesture.h"
#include "viewer/renderer/MotionResolution.h"
#include "viewer/renderer/PanoramaDecoder.h"
#include "viewer/renderer/PanoramaPlacement.h"
#include "viewer/renderer/ViewProjection.h"

#include <QBuffer>
#include <QImageReader>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cmath>

using namespace kavira;
using namespace kavira::testing;
using kavira::test::channelDistance;

namespace {

// `count` motion frames that each took `milliseconds`
QList<double> frames(int count, double milliseconds)
{
    return QList<double>(count, milliseconds);
}

// Gives the unsigned angle between two yaws in degrees, taken along the shorter arc so the seam
// does not count: 355 and 5 give 10, not 350.
double angularDistanceDegrees(double a, double b)
{
    return std::abs(radiansToDegrees(shorterArc(degreesToRadians(a), degreesToRadians(b))));
}

} // namespace

// Qt Test runs each private slot as a test. A slot with a _data twin runs once per row the twin
// adds, and fetches that row's columns by name with QFETCH.
class TestPanoramaMath : public QObject {
    Q_OBJECT
private slots:
    void fieldOfViewFollowsZoom_data();
    void fieldOfViewFollowsZoom();
    void projectionRoundTrip_data();
    void projectionRoundTrip();
    void edgesOfTheViewMeetTheFieldOfView_data();
    void edgesOfTheViewMeetTheFieldOfView();
    void pointBehindCameraHasNoScreenPosition_data();
    void pointBehindCameraHasNoScreenPosition();
    void shorterArcTurn_data();
    void shorterArcTurn();
    void turnPassesThroughTheShorterSide();
    void clickVersusDrag_data();
    void clickVersusDrag();
    void dragAcrossTheViewTurnsByItsFieldOfView();
    void motionResolutionFollowsFrameTimes_data();
    void motionResolutionFollowsFrameTimes();
    void motionResolutionSettlesOnTheSharpestStepThatFits_data();
    void motionResolutionSettlesOnTheSharpestStepThatFits();
    void placement_data();
    void placement();
    void gpanoCrop_data();
    void gpanoCrop();
    void gpanoCropRejected_data();
    void gpanoCropRejected();
    void decodeReportsUnreadableFiles_data();
    void decodeReportsUnreadableFiles();
    void decodeScalesDownToTheLargestTexture();
    void firstPictureOfLargePanoramas_data();
    void firstPictureOfLargePanoramas();
    void largePanoramasDecodeToTheReadersPixels_data();
    void largePanoramasDecodeToTheReadersPixels();
    void hebrewLabelsNameOnlyBuiltInKeys();
    void labelsOverlay_data();
    void labelsOverlay();
};

// The four rows lie on one line, 90 − 0.6 × level degrees: level 25 gives 75 and level 50 gives
// 60.
void TestPanoramaMath::fieldOfViewFollowsZoom_data()
{
    QTest::addColumn<double>("level");
    QTest::addColumn<double>("degrees");
    QTest::newRow("widest") << 0.0 << 90.0;
    QTest::newRow("start") << 50.0 << 60.0;
    QTest::newRow("quarter") << 25.0 << 75.0;
    QTest::newRow("narrowest") << 100.0 << 30.0;
}

void TestPanoramaMath::fieldOfViewFollowsZoom()
{
    QFETCH(double, level);
    QFETCH(double, degrees);
    // QCOMPARE on doubles compares fuzzily, so the conversion from radians need not come out
    // bit-exact.
    QCOMPARE(radiansToDegrees(verticalFieldOfView(level)), degrees);
}

void TestPanoramaMath::projectionRoundTrip_data()
{
    QTest::addColumn<double>("cameraYaw");
    QTest::addColumn<double>("cameraPitch");
    QTest::addColumn<double>("zoom");
    QTest::addColumn<QSizeF>("viewport");
    QTest::addColumn<double>("yaw");
    QTest::addColumn<double>("pitch");
    // The rows cover a camera near the 0/360 seam with its target across it, cameras pitched up
    // and down, and both landscape and portrait viewports.
    QTest::newRow("ahead, wide") << 0.0 << 0.0 << 0.0 << QSizeF(1280, 840) << 20.0 << 10.0;
    QTest::newRow("across the seam") << 350.0 << 0.0 << 50.0 << QSizeF(1280, 840) << 5.0 << -15.0;
    QTest::newRow("looking up") << 90.0 << 60.0 << 50.0 << QSizeF(800, 600) << 120.0 << 75.0;
    QTest::newRow("looking down, tall") << 200.0 << -45.0 << 100.0 << QSizeF(400, 900) << 195.0 << -50.0;
    QTest::newRow("zoomed in, corner") << 270.0 << 10.0 << 80.0 << QSizeF(1920, 1080) << 285.0 << 15.0;
}

void TestPanoramaMath::projectionRoundTrip()
{
    QFETCH(double, cameraYaw);
    QFETCH(double, cameraPitch);
    QFETCH(double, zoom);
    QFETCH(QSizeF, viewport);
    QFETCH(double, yaw);
    QFETCH(double, pitch);
    const ViewProjection view({degreesToRadians(cameraYaw), degreesToRadians(cameraPitch)}, verticalFieldOfView(zoom),
                               viewport);

    // The direction the camera looks along must land on the viewport centre, within 0.01 px.
    const auto centre = view.toScreen({degreesToRadians(cameraYaw), degreesToRadians(cameraPitch)});
    QVERIFY(centre);
    QVERIFY(std::abs(centre->x() - viewport.width() / 2) < 0.01);
    QVERIFY(std::abs(centre->y() - viewport.height() / 2) < 0.01);

    const auto point = view.toScreen({degreesToRadians(yaw), degreesToRadians(pitch)});
    QVERIFY(point);
    // Each row's target must lie on screen, not merely in front of the camera, before it is mapped
    // back.
    QVERIFY2(QRectF(QPointF(), viewport).contains(*point), "the direction is within the view");
    const ViewDirection back = view.toDirection(*point);
    // Yaw is compared along the shorter arc because the direction that comes back may name the
    // same angle another way, such as 365° for 5°. Pitch has no wrap and is compared directly.
    QVERIFY2(angularDistanceDegrees(radiansToDegrees(back.yaw), yaw) < 0.01, qPrintable(QString::number(radiansToDegrees(back.yaw))));
    QVERIFY2(std::abs(radiansToDegrees(back.pitch) - pitch) < 0.01, qPrintable(QString::number(radiansToDegrees(back.pitch))));
}

void TestPanoramaMath::edgesOfTheViewMeetTheFieldOfView_data()
{
    QTest::addColumn<double>("zoom");
    QTest::addColumn<QSizeF>("viewport");
    QTest::newRow("start, landscape") << 50.0 << QSizeF(1280, 840);
    QTest::newRow("widest, square") << 0.0 << QSizeF(600, 600);
    QTest::newRow("narrowest, portrait") << 100.0 << QSizeF(500, 1000);
}

// With the camera level, a direction half the horizontal field of view to the
// right lands on the right edge and half the vertical one up on the top edge.
void TestPanoramaMath::edgesOfTheViewMeetTheFieldOfView()
{
    QFETCH(double, zoom);
    QFETCH(QSizeF, viewport);
    const double cameraYaw = degreesToRadians(30.0);
    const ViewProjection view({cameraYaw, 0.0}, verticalFieldOfView(zoom), viewport);
    // Derives the horizontal field of view from the vertical one and the aspect ratio. At zoom 50
    // the vertical field is 60°, and 1280 × 840 gives 2·atan(tan 30° × 1.524) ≈ 82.7°.
    const double expectedHorizontal = 2.0 * std::atan(std::tan(verticalFieldOfView(zoom) / 2.0) * viewport.width() / viewport.height());
    QVERIFY(std::abs(view.horizontalFov() - expectedHorizontal) < 1e-9);

    // With the camera level, turning the yaw by half the horizontal field lands on the right edge,
    // x = width, at mid height.
    const auto right = view.toScreen({cameraYaw + view.horizontalFov() / 2.0, 0.0});
    QVERIFY(right);
    QVERIFY2(std::abs(right->x() - viewport.width()) < 0.05, qPrintable(QString::number(right->x())));
    QVERIFY(std::abs(right->y() - viewport.height() / 2.0) < 0.05);

    // Screen y grows downward, so looking up by half the vertical field lands on y = 0.
    const auto top = view.toScreen({cameraYaw, view.verticalFov() / 2.0});
    QVERIFY(top);
    QVERIFY(std::abs(top->x() - viewport.width() / 2.0) < 0.05);
    QVERIFY2(std::abs(top->y()) < 0.05, qPrintable(QString::number(top->y())));
}

void TestPanoramaMath::pointBehindCameraHasNoScreenPosition_data()
{
    QTest::addColumn<double>("cameraYaw");
    QTest::addColumn<double>("cameraPitch");
    QTest::addColumn<double>("yaw");
    QTest::addColumn<double>("pitch");
    QTest::addColumn<bool>("inFront");
    // The 89° and 91° rows bracket the side, 90° from the view direction: one degree in front
    // yields a position and one degree behind does not.
    QTest::newRow("straight behind") << 0.0 << 0.0 << 180.0 << 0.0 << false;
    QTest::newRow("just behind the side") << 0.0 << 0.0 << 91.0 << 0.0 << false;
    QTest::newRow("just in front of the side") << 0.0 << 0.0 << 89.0 << 0.0 << true;
    QTest::newRow("behind across the seam") << 350.0 << 0.0 << 170.0 << 0.0 << false;
    // Looking down 60°, a point 89° up lies 149° from the view direction, so it is behind the
    // camera even though it shares the camera's yaw.
    QTest::newRow("overhead while looking down") << 0.0 << -60.0 << 0.0 << 89.0 << false;
}

void TestPanoramaMath::pointBehindCameraHasNoScreenPosition()
{
    QFETCH(double, cameraYaw);
    QFETCH(double, cameraPitch);
    QFETCH(double, yaw);
    QFETCH(double, pitch);
    QFETCH(bool, inFront);
    const ViewProjection view({degreesToRadians(cameraYaw), degreesToRadians(cameraPitch)}, verticalFieldOfView(50),
                              QSizeF(1280, 840));
    // toScreen answers with an empty optional for a direction behind the camera.
    QCOMPARE(view.toScreen({degreesToRadians(yaw), degreesToRadians(pitch)}).has_value(), inFront);
}

void TestPanoramaMath::shorterArcTurn_data()
{
    QTest::addColumn<double>("from");
    QTest::addColumn<double>("to");
    QTest::addColumn<double>("turn");
    // The expected turn is signed: positive goes toward larger yaw and negative toward smaller. It
    // is never more than a half turn, so 0 → 181 becomes −179.
    QTest::newRow("350 to 10 goes right through 0") << 350.0 << 10.0 << 20.0;
    QTest::newRow("10 to 350 goes left through 0") << 10.0 << 350.0 << -20.0;
    QTest::newRow("plain right") << 30.0 << 100.0 << 70.0;
    QTest::newRow("plain left") << 100.0 << 30.0 << -70.0;
    QTest::newRow("just under a half turn") << 0.0 << 179.0 << 179.0;
    QTest::newRow("just over a half turn") << 0.0 << 181.0 << -179.0;
    QTest::newRow("no turn") << 42.0 << 42.0 << 0.0;
}

void TestPanoramaMath::shorterArcTurn()
{
    QFETCH(double, from);
    QFETCH(double, to);
    QFETCH(double, turn);
    const double actual = radiansToDegrees(kavira::shorterArc(degreesToRadians(from), degreesToRadians(to)));
    QVERIFY2(std::abs(actual - turn) < 1e-9, qPrintable(QString::number(actual)));
}

void TestPanoramaMath::turnPassesThroughTheShorterSide()
{
    const double from = degreesToRadians(350.0);
    const double to = degreesToRadians(10.0);
    // Halfway from 350° to 10° must be 0°, not the 180° that a plain average of the two yaws would
    // give.
    QVERIFY(angularDistanceDegrees(radiansToDegrees(turnAlongShorterArc(from, to, 0.5)), 0.0) < 1e-9);
    for (int step = 0; step <= 20; ++step) {
        // Twenty-one evenly spaced fractions from 0 to 1 inclusive. Each resulting yaw must be
        // wrapped into [0, 360) and stay on the 20° arc through 0.
        const double yaw = radiansToDegrees(turnAlongShorterArc(from, to, step / 20.0));
        QVERIFY2(yaw >= 0.0 && yaw < 360.0, "yaw stays in [0, 360)");
        QVERIFY2(angularDistanceDegrees(yaw, 0.0) <= 10.0 + 1e-9, qPrintable(QString::number(yaw)));
    }
}

void TestPanoramaMath::clickVersusDrag_data()
{
    QTest::addColumn<QPointF>("moved");
    QTest::addColumn<double>("pixelRatio");
    QTest::addColumn<bool>("click");
    QTest::newRow("still") << QPointF(0, 0) << 1.0 << true;
    // The rows make the test per axis, not by distance: (3.9, −3.9) is about 5.5 px away yet
    // counts as a click, while 4 px along one axis is a drag.
    QTest::newRow("under 4 px both ways") << QPointF(3.9, -3.9) << 1.0 << true;
    QTest::newRow("4 px across") << QPointF(4, 0) << 1.0 << false;
    QTest::newRow("4 px up") << QPointF(0, -4) << 1.0 << false;
    // The limit scales with the pixel ratio. At ratio 2 the rows put it at 8, so 7 px on both axes
    // is a click and 8 px across is a drag.
    QTest::newRow("7 px at ratio 2") << QPointF(7, 7) << 2.0 << true;
    QTest::newRow("8 px at ratio 2") << QPointF(-8, 0) << 2.0 << false;
}

void TestPanoramaMath::clickVersusDrag()
{
    QFETCH(QPointF, moved);
    QFETCH(double, pixelRatio);
    QFETCH(bool, click);
    const QPointF pressed(200, 150);
    QCOMPARE(isClick(pressed, pressed + moved, pixelRatio), click);
}

void TestPanoramaMath::motionResolutionFollowsFrameTimes_data()
{
    QTest::addColumn<QList<double>>("frameTimes");
    QTest::addColumn<double>("scale");
    // the scale never leaves `scale` on the way
    QTest::addColumn<bool>("steady");
    // kScales runs from the sharpest step first to the softest last, and the rows rely on that
    // order.
    const double sharpest = MotionResolution::kScales.front();
    const double softest = MotionResolution::kScales.back();
    // Fast frames never move the scale. Two hundred slow frames must walk it down to the softest
    // step and leave it there.
    QTest::newRow("fast frames keep the sharpest") << frames(60, 5.0) << sharpest << true;
    QTest::newRow("slow frames go down to the softest and no further") << frames(200, 60.0) << softest << false;
    // Two isolated late frames among fast ones must not drop the scale even once, because this row
    // is steady.
    QTest::newRow("late frames now and then among fast ones")
        << frames(20, 8.0) + frames(1, 60.0) + frames(4, 8.0) + frames(1, 90.0) + frames(20, 8.0) << sharpest << true;
    QTest::newRow("room again climbs back to the sharpest")
        << frames(60, 30.0) + frames(60, 5.0) << sharpest << false;
    // between climbing and stepping down the step reached holds, so the
    // picture does not flicker between two steps
    QTest::newRow("just within the budget holds the step")
        << frames(60, 30.0) + frames(60, MotionResolution::kBudgetMs * 0.8) << softest << false;
}

void TestPanoramaMath::motionResolutionFollowsFrameTimes()
{
    QFETCH(QList<double>, frameTimes);
    QFETCH(double, scale);
    QFETCH(bool, steady);
    MotionResolution resolution;
    // A new MotionResolution starts at the sharpest step.
    QCOMPARE(resolution.scale(), MotionResolution::kScales.front());
    double previous = resolution.scale();
    for (double milliseconds : frameTimes) {
        resolution.frameTook(milliseconds);
        // one step at a time, and only to the steps there are
        const auto *at = std::find(MotionResolution::kScales.begin(), MotionResolution::kScales.end(),
                                   resolution.scale());
        // Finding both the new and the previous scale in kScales turns them into step positions,
        // so their difference counts the steps taken in one frame.
        const auto *before = std::find(MotionResolution::kScales.begin(), MotionResolution::kScales.end(), previous);
        QVERIFY(at != MotionResolution::kScales.end());
        QVERIFY(std::abs(at - before) <= 1);
        // In steady rows the scale must equal the expected one after every frame, not only at the
        // end.
        if (steady)
            QCOMPARE(resolution.scale(), scale);
        previous = resolution.scale();
    }
    QCOMPARE(resolution.scale(), scale);
}

void TestPanoramaMath::motionResolutionSettlesOnTheSharpestStepThatFits_data()
{
    // a frame's time: a fixed part plus the ray casting, which grows with
    // the pixels it fills
    QTest::addColumn<double>("fixedMs");
    QTest::addColumn<double>("fullSizeRaysMs");
    QTest::addColumn<double>("scale");
    QTest::newRow("fast machine") << 2.0 << 8.0 << 0.5;
    QTest::newRow("half size fits") << 4.0 << 38.0 << 0.5;
    // This row takes 9 + 40 × 0.32² ≈ 13.1 ms at 0.32, against 9 + 40 × 0.4² = 15.4 ms one step
    // sharper.
    QTest::newRow("software renderer on a busy machine") << 9.0 << 40.0 << 0.32;
    // This row takes 8 + 30 × 0.5² = 15.5 ms at 0.5 and 8 + 30 × 0.4² = 12.8 ms at 0.4, and it
    // must settle at 0.4.
    QTest::newRow("one step down fits") << 8.0 << 30.0 << 0.4;
    // Even at 0.25 this row takes 20 + 40 × 0.25² = 22.5 ms, yet it must end there.
    QTest::newRow("nothing fits") << 20.0 << 40.0 << 0.25;
}

void TestPanoramaMath::motionResolutionSettlesOnTheSharpestStepThatFits()
{
    QFETCH(double, fixedMs);
    QFETCH(double, fullSizeRaysMs);
    QFETCH(double, scale);
    MotionResolution resolution;
    // The lambda rereads the current scale on each call, so every simulated frame time reacts to
    // the step the previous frames chose, closing the loop.
    const auto frameMs = [&] { return fixedMs + fullSizeRaysMs * resolution.scale() * resolution.scale(); };
    for (int frame = 0; frame < 100; ++frame)
        resolution.frameTook(frameMs());
    QCOMPARE(resolution.scale(), scale);
    // settled: it stays there instead of flickering between two steps
    for (int frame = 0; frame < 100; ++frame) {
        resolution.frameTook(frameMs());
        QCOMPARE(resolution.scale(), scale);
    }
}

void TestPanoramaMath::dragAcrossTheViewTurnsByItsFieldOfView()
{
    const QSizeF viewport(1280, 840);
    const ViewDirection camera{degreesToRadians(10.0), 0.0};
    // Zoom 0 is the widest view, 90° vertically according to the zoom rows above.
    const ViewProjection view(camera, verticalFieldOfView(0), viewport);

    // Dragging the full viewport width to the right lowers the yaw by exactly one horizontal field
    // of view, and the pitch does not move.
    const ViewDirection right = dragView(camera, QPointF(viewport.width(), 0), view, viewport);
    QVERIFY(std::abs(shorterArc(camera.yaw, right.yaw) + view.horizontalFov()) < 1e-9);
    QCOMPARE(right.pitch, 0.0);

    // Dragging down by a third of the height raises the pitch by a third of the vertical field and
    // leaves the yaw untouched.
    const ViewDirection down = dragView(camera, QPointF(0, viewport.height() / 3), view, viewport);
    QVERIFY(std::abs(down.pitch - view.verticalFov() / 3) < 1e-9);
    QCOMPARE(down.yaw, camera.yaw);

    // Dragging down three heights would pass the zenith, but the pitch stops at exactly π/2.
    const ViewDirection pastZenith = dragView(camera, QPointF(0, viewport.height() * 3), view, viewport);
    QCOMPARE(pastZenith.pitch, kPi / 2);
}

void TestPanoramaMath::placement_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<double>("left");
    QTest::addColumn<double>("top");
    QTest::addColumn<double>("width");
    QTest::addColumn<double>("height");
    // Fractions are of the full panorama. For 3000 × 1000, top = (1500 − 1000) / 2 / 1500 = 1/6
    // and height = 1000 / 1500 = 2/3. For 1000 × 1000, left = (2000 − 1000) / 2 / 2000 = 0.25.
    QTest::newRow("2:1 covers the sphere") << QSize(4000, 2000) << 0.0 << 0.0 << 1.0 << 1.0;
    // 3000 wide: the full panorama is 3000 × 1500 and the image sits in its middle rows
    QTest::newRow("3:1 centred vertically") << QSize(3000, 1000) << 0.0 << 1.0 / 6.0 << 1.0 << 2.0 / 3.0;
    // 1000 high: the full panorama is 2000 × 1000 and the image sits in its middle columns
    QTest::newRow("1:1 centred horizontally") << QSize(1000, 1000) << 0.25 << 0.0 << 0.5 << 1.0;
}

void TestPanoramaMath::placement()
{
    QFETCH(QSize, size);
    QFETCH(double, left);
    QFETCH(double, top);
    QFETCH(double, width);
    QFETCH(double, height);
    // No GPano crop is passed, so the placement comes from the image's own size.
    const PanoramaPlacement placed = placePanorama(size, std::nullopt);
    QCOMPARE(placed.left, left);
    // Top and height are compared with a tolerance because 1/6 and 2/3 have no exact binary form,
    // unlike 0, 0.25, 0.5 and 1.
    QVERIFY(std::abs(placed.top - top) < 1e-12);
    QCOMPARE(placed.width, width);
    QVERIFY(std::abs(placed.height - height) < 1e-12);
}

void TestPanoramaMath::gpanoCrop_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("imageWidth");
    // The fields are in gpanoXmp's order: full width and height, then cropped width and height,
    // then cropped left and top.
    const GPanoCrop crop{8000, 4000, 3000, 1000, 4500, 1200};
    // At 300 × 100 the image keeps the crop's 3:1 shape at a tenth of its size.
    const QImage image = bandedImage(QSize(300, 100), 10);
    QTest::newRow("JPEG, attributes") << jpegWithXmp(encode(image, "JPG"), gpanoXmp(crop, XmpForm::Attributes)) << 300;
    QTest::newRow("JPEG, elements") << jpegWithXmp(encode(image, "JPG"), gpanoXmp(crop, XmpForm::Elements)) << 300;
    QTest::newRow("PNG, attributes") << pngWithXmp(encode(image, "PNG"), gpanoXmp(crop, XmpForm::Attributes)) << 300;
}

// The crop places the image itself, not the "centred" rule: 3000 × 1000 pixels
// from (4500, 1200) of an 8000 × 4000 panorama. The image is stored smaller
// than the crop it stands for; the fractions hold all the same.
void TestPanoramaMath::gpanoCrop()
{
    QFETCH(QByteArray, file);
    QFETCH(int, imageWidth);
    // readGPanoCrop reads the packet straight from the encoded bytes, without decoding the image.
    const auto crop = readGPanoCrop(file);
    QVERIFY(crop);
    QCOMPARE(crop->fullWidth, 8000);
    QCOMPARE(crop->croppedLeft, 4500);
    QCOMPARE(crop->croppedTop, 1200);

    QTemporaryDir dir;
    // The file is decoded from a plain path, and the 16384 limit is far above 300 px, so nothing
    // is scaled.
    const DecodedPanorama decoded = decodePanorama(writeFile(dir, QStringLiteral("crop"), file), 16384);
    QCOMPARE(decoded.image.width(), imageWidth);
    // Each field is a fraction of the full panorama: 4500/8000 = 0.5625, 1200/4000 = 0.3,
    // 3000/8000 = 0.375 and 1000/4000 = 0.25.
    QCOMPARE(decoded.placement, (PanoramaPlacement{4500.0 / 8000, 1200.0 / 4000, 3000.0 / 8000, 1000.0 / 4000}));
}

void TestPanoramaMath::gpanoCropRejected_data()
{
    QTest::addColumn<QByteArray>("file");
    const QByteArray jpeg = encode(bandedImage(QSize(300, 100), 10), "JPG");
    QTest::newRow("no XMP") << jpeg;
    // This row and the next each break one rule: 2000 cropped pixels in a 1000-wide panorama, or a
    // top of 300 plus a height of 300 in a panorama only 500 high.
    QTest::newRow("crop wider than the panorama")
        << jpegWithXmp(jpeg, gpanoXmp({1000, 500, 2000, 100, 0, 0}, XmpForm::Attributes));
    QTest::newRow("crop below the bottom")
        << jpegWithXmp(jpeg, gpanoXmp({1000, 500, 1000, 300, 0, 300}, XmpForm::Attributes));
    QTest::newRow("zero-sized panorama") << jpegWithXmp(jpeg, gpanoXmp({0, 0, 0, 0, 0, 0}, XmpForm::Elements));
    // Cutting the file to 40 bytes ends it inside the APP1 segment, which starts after the 2-byte
    // SOI.
    QTest::newRow("truncated segment") << jpegWithXmp(jpeg, gpanoXmp({1000, 500, 300, 100, 0, 0}, XmpForm::Attributes)).left(40);
    // The text holds a GPano name but is neither a JPEG nor a PNG.
    QTest::newRow("not an image") << QByteArray("GPano:FullPanoWidthPixels=\"100\"");
}

void TestPanoramaMath::gpanoCropRejected()
{
    QFETCH(QByteArray, file);
    // Every case must yield no crop at all; an exception would fail the test too.
    QVERIFY(!readGPanoCrop(file));
}

void TestPanoramaMath::decodeReportsUnreadableFiles_data()
{
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<bool>("exists");
    QTest::newRow("missing") << QByteArray() << false;
    QTest::newRow("empty") << QByteArray() << true;
    QTest::newRow("not an image") << QByteArray("just some text, no pixels") << true;
    QTest::newRow("truncated JPEG") << encode(bandedImage(QSize(400, 200), 0), "JPG").left(30) << true;
}

void TestPanoramaMath::decodeReportsUnreadableFiles()
{
    QFETCH(QByteArray, contents);
    QFETCH(bool, exists);
    QTemporaryDir dir;
    // Only rows that exist write a file; the missing row points at a name that is never written.
    const QString path = exists ? writeFile(dir, QStringLiteral("pano.jpg"), contents) : dir.filePath(QStringLiteral("none.jpg"));
    try {
        // The decoder is given a file URL, yet its error message must name the local path.
        decodePanorama(QUrl::fromLocalFile(path).toString(), 16384);
        // Reached only if decodePanorama returned instead of throwing.
        QFAIL("decoding succeeded");
    } catch (const Error &error) {
        QVERIFY2(error.message().contains(path), qPrintable(error.message()));
    }
}

void TestPanoramaMath::decodeScalesDownToTheLargestTexture()
{
    QTemporaryDir dir;
    const QString path = writeFile(dir, QStringLiteral("wide.png"), encode(bandedImage(QSize(1440, 720), 50), "PNG"));
    const DecodedPanorama decoded = decodePanorama(path, 512);
    // A 1440 × 720 image under a 512 limit keeps its 2:1 shape at 512 × 256.
    QCOMPARE(decoded.image.size(), QSize(512, 256));
    QCOMPARE(decoded.image.format(), QImage::Format_RGB32);
    QCOMPARE(decoded.placement, (PanoramaPlacement{0, 0, 1, 1}));
    // still the same picture: the band at the centre of the image
    QCOMPARE(decoded.image.pixel(256 + 3, 128 + 3), bandColourAt(0.51, 0.51, 50));
}

// Large panoramas are decoded into memory of their own; the pixels are
// those Qt's reader gives, whether it writes into that memory (a JPEG or PNG
// at its size) or makes an image of its own (a JPEG scaled to the limit).
void TestPanoramaMath::largePanoramasDecodeToTheReadersPixels_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QByteArray>("format");
    QTest::addColumn<int>("maxTextureSize");
    QTest::addColumn<QSize>("decodedSize");
    QTest::newRow("JPEG at its size") << QSize(2900, 1450) << QByteArray("JPG") << 16384 << QSize(2900, 1450);
    QTest::newRow("PNG at its size") << QSize(2900, 1450) << QByteArray("PNG") << 16384 << QSize(2900, 1450);
    QTest::newRow("JPEG scaled to the limit") << QSize(6000, 3000) << QByteArray("JPG") << 4096 << QSize(4096, 2048);
}

void TestPanoramaMath::largePanoramasDecodeToTheReadersPixels()
{
    QFETCH(QSize, size);
    QFETCH(QByteArray, format);
    QFETCH(int, maxTextureSize);
    QFETCH(QSize, decodedSize);
    const QByteArray file = encode(bandedImage(size, 40), format.constData());

    // decodePanorama also takes the encoded bytes directly, with a name as its second argument.
    const DecodedPanorama decoded = decodePanorama(file, QStringLiteral("large"), maxTextureSize);

    QBuffer buffer;
    buffer.setData(file);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // Only the scaled row asks the reader to scale while decoding; 6000 × 3000 under a 4096 limit
    // becomes 4096 × 2048.
    if (decodedSize != size)
        reader.setScaledSize(decodedSize);
    const QImage expected = reader.read().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(decoded.image.size(), decodedSize);
    QCOMPARE(decoded.image.format(), QImage::Format_RGB32);
    // The check is exact equality: the decoder's pixels must be the reader's, not merely close to
    // them.
    QVERIFY(decoded.image == expected);
}

void TestPanoramaMath::firstPictureOfLargePanoramas_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("maxTextureSize");
    QTest::addColumn<QSize>("previewSize"); // invalid: no first picture
    // A 4096-wide image decodes whole. A 4100-wide one gets an eighth-size first picture, since
    // 4100/8 = 512.5 and 2050/8 = 256.25, giving 512 × 256. Under a 2048 limit no first picture is
    // made.
    QTest::newRow("4096 wide decodes in full at once") << QSize(4096, 2048) << 16384 << QSize();
    QTest::newRow("4100 wide shows an eighth-size picture first") << QSize(4100, 2050) << 16384 << QSize(512, 256);
    QTest::newRow("scaled to the texture limit first") << QSize(4100, 2050) << 2048 << QSize();
}

void TestPanoramaMath::firstPictureOfLargePanoramas()
{
    QFETCH(QSize, size);
    QFETCH(int, maxTextureSize);
    QFETCH(QSize, previewSize);
    const QByteArray file = encode(bandedImage(size, 30), "JPG");
    const auto preview = decodeFirstPicture(file, {}, QStringLiteral("large.jpg"), maxTextureSize);
    // A first picture exists exactly when the row gives its size.
    QCOMPARE(preview.has_value(), previewSize.isValid());
    if (!preview)
        return;
    QCOMPARE(preview->image.size(), previewSize);
    QCOMPARE(preview->image.format(), QImage::Format_RGB32);
    // the first picture lies exactly where the full image will
    QCOMPARE(preview->placement, decodePanorama(file, QStringLiteral("large.jpg"), maxTextureSize).placement);
    // Samples a point a quarter in plus 5 px and compares it with the band at the same fraction,
    // allowing a channel distance of 6 for JPEG error and the downscale.
    QVERIFY(channelDistance(preview->image.pixel(previewSize.width() / 4 + 5, previewSize.height() / 4 + 5),
                            bandColourAt(0.25 + 5.0 / previewSize.width(), 0.25 + 5.0 / previewSize.height(), 30))
            <= 6);
}

// A Hebrew key the view does not know would never show; `loading` stays
// English on purpose.
void TestPanoramaMath::hebrewLabelsNameOnlyBuiltInKeys()
{
    // Every Hebrew key must be one the built-in labels know.
    const QHash<QString, QString> &hebrew = viewerStrings(u"he").rendererLabels;
    for (auto it = hebrew.cbegin(); it != hebrew.cend(); ++it)
        QVERIFY2(ControlLabels::builtIn().contains(it.key()), qPrintable(it.key()));
    QVERIFY(!hebrew.contains(QStringLiteral("loading")));
    // English, with an empty overlay, still shows Loading..., so loading is a built-in key. With
    // every Hebrew key built in and loading absent, this size leaves loading as the one built-in
    // key Hebrew does not cover.
    QCOMPARE(hebrew.size(), ControlLabels::builtIn().size() - 1);
    // English has no overlay, so its texts are the built-in ones.
    QVERIFY(viewerStrings(u"en").rendererLabels.isEmpty());
}

void TestPanoramaMath::labelsOverlay_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("text");
    QTest::newRow("English zoom in") << "en" << "zoomIn" << "Zoom in";
    QTest::newRow("English loading") << "en" << "loading" << "Loading...";
    QTest::newRow("Hebrew zoom in") << "he" << "zoomIn" << "התקרבות";
    QTest::newRow("Hebrew load error") << "he" << "loadError" << "לא ניתן לטעון את התמונה הפנורמית";
    QTest::newRow("Hebrew keeps English loading") << "he" << "loading" << "Loading...";
}

void TestPanoramaMath::labelsOverlay()
{
    QFETCH(QString, locale);
    QFETCH(QString, key);
    QFETCH(QString, text);
    // Keys missing from the overlay fall back to the built-in text, as the Hebrew loading row
    // shows.
    QCOMPARE(ControlLabels(viewerStrings(locale).rendererLabels).text(key), text);
}

// Runs the tests under a QCoreApplication, without a GUI.
QTEST_GUILESS_MAIN(TestPanoramaMath)
#include "tst_panoramamath.moc"

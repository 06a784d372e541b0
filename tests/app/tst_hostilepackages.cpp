// Hostile packages through the whole application, in the real main window
// under Xvfb: each is imported as a file the user chose and its tour opened
// from the library, and ends either shown or refused with the application's
// own texts, with the process alive. The peak memory and the longest stall of
// the user-interface thread of each case are printed, not asserted.
#include "LibraryWindow.h"

#include "host/QmlPlugins.h"
#include "i18n/ShownText.h"
#include "support/LargeImages.h"
#include "support/QmlItems.h"
#include "support/ReadableText.h"
#include "support/TourFixtures.h"
#include "viewer/PlanImage.h"
#include "viewer/TourViewer.h"
#include "viewer/ViewerMarkers.h"
#include "ui/ImageDecodingLimit.h"
#include "viewer/renderer/PanoramaView.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QTimer>

#include <algorithm>

using namespace kavira;
using kavira::test::await;
using kavira::test::largeJpeg;
using kavira::test::PackageBuilder;
using kavira::test::pngDeclaring;
using kavira::test::PropertyFixture;
using kavira::test::propertyPackage;
using kavira::test::solidImage;
using kavira::test::LibraryWindow;
using kavira::test::readable;
using kavira::test::cardItem;

namespace {

constexpr int kLongWaitMs = 60000;
const QString kPanorama = QStringLiteral("media/pano-1.jpg");
const QString kCover = QStringLiteral("media/thumb-1.jpg");
const QString kPlan = QStringLiteral("media/plan.png");
const QString kPicture = QStringLiteral("media/picture.png");
const QString kLogo = QStringLiteral("media/logo.png");
// 100,000 × 100,000 pixels: 40 GB once decoded, from a file of a few hundred bytes
const QSize kBombSize(100000, 100000);

// The longest time the user-interface thread did not come back to its event
// loop, seen by a timer that asks to run every few milliseconds.
class StallWatch {
public:
    StallWatch()
    {
        m_timer.setInterval(kTickMs);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            const qint64 now = m_clock.elapsed();
            m_longest = std::max(m_longest, now - m_last - kTickMs);
            m_last = now;
        });
        m_clock.start();
        m_timer.start();
    }
    qint64 longestMs() const { return m_longest; }
    qint64 elapsedMs() const { return m_clock.elapsed(); }

private:
    static constexpr int kTickMs = 5;
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_last = 0;
    qint64 m_longest = 0;
};

// The first label under `root` that had to cut its text; null when none did.
QQuickItem *cutLabel(QQuickItem *root)
{
    if (root->property("truncated").toBool())
        return root;
    for (QQuickItem *child : root->childItems()) {
        if (QQuickItem *label = cutLabel(child))
            return label;
    }
    return nullptr;
}

// The pointer rests on a label that cut its text: whether its whole text
// shows in a tooltip, and goes when the pointer leaves. What showed instead
// goes to the log.
[[nodiscard]] bool wholeTextOnHover(QQuickWindow *window, QQuickItem *label)
{
    if (!label)
        return false;
    const QString text = label->property("text").toString();
    QTest::mouseMove(window, sceneRect(label).center().toPoint());
    if (!QTest::qWaitFor([&] { return shownTooltip(window->contentItem()) == text; })) {
        qWarning("the tooltip shows \"%s\"", qPrintable(shownTooltip(window->contentItem())));
        return false;
    }
    QTest::mouseMove(window, QPoint(window->width() - 2, window->height() - 2));
    if (!QTest::qWaitFor([&] { return shownTooltip(window->contentItem()).isEmpty(); })) {
        qWarning("the tooltip still shows \"%s\"", qPrintable(shownTooltip(window->contentItem())));
        return false;
    }
    return true;
}

// The process's peak resident memory in kilobytes; resetPeak makes it start
// again from what is resident now.
qint64 peakMemoryKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const QRegularExpression line(QStringLiteral("VmHWM:\\s*(\\d+)"));
    const QRegularExpressionMatch match = line.match(QString::fromLatin1(status.readAll()));
    return match.hasMatch() ? match.captured(1).toLongLong() : -1;
}

void resetPeak()
{
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    if (refs.open(QIODevice::WriteOnly))
        refs.write("5");
}

// The test tour with a real panorama, a plan, a logo and an image hotspot
// facing the start view; each case then makes one part of it hostile.
PackageBuilder baseTour(const QString &name)
{
    PropertyFixture propertyFixture;
    propertyFixture.projectId = QStringLiteral("hostile");
    propertyFixture.name = name;
    PackageBuilder builder = propertyPackage(propertyFixture);
    Json project = Json::parse(builder.filesByPath().value(QStringLiteral("project.json")).toStdString());
    Json &hotspot = project["hotspots"][0];
    hotspot["type"] = "image";
    hotspot["yaw"] = 0;
    hotspot["pitch"] = 0;
    hotspot["mediaFile"] = kPicture.toStdString();
    project["branding"]["logoFile"] = kLogo.toStdString();
    builder.setJsonFile(QStringLiteral("project.json"), project);
    builder.setFile(kPanorama, solidImage(Qt::darkCyan, QSize(1024, 512)));
    builder.setFile(kPicture, solidImage(Qt::yellow, QSize(300, 200), "PNG"));
    builder.setFile(kLogo, solidImage(Qt::blue, QSize(120, 40), "PNG"));
    return builder;
}

Json projectOf(const PackageBuilder &builder)
{
    return Json::parse(builder.filesByPath().value(QStringLiteral("project.json")).toStdString());
}

QString hugeName()
{
    const QString words = QStringLiteral("Harbour Loft with a view over the bay ");
    QString name;
    while (name.size() < 1024 * 1024)
        name += words;
    name.truncate(1024 * 1024);
    return name;
}

PackageBuilder hostilePackage(const QString &which)
{
    if (which == u"name")
        return baseTour(hugeName());
    PackageBuilder builder = baseTour(QStringLiteral("Hostile"));
    if (which == u"long title") {
        Json project = projectOf(builder);
        project["hotspots"][0]["title"] = QString(500, u'W').toStdString();
        builder.setJsonFile(QStringLiteral("project.json"), project);
    } else if (which == u"hotspots") {
        Json project = projectOf(builder);
        Json hotspots = Json::array();
        for (int i = 0; i < 10000; ++i) {
            hotspots.push_back({{"id", "h-" + std::to_string(i)}, {"panoramaId", "pano-1"}, {"type", "text"},
                                {"title", "Point " + std::to_string(i)}, {"description", nullptr},
                                {"yaw", -180 + (i % 360)}, {"pitch", -80 + (i / 360) * 5.0},
                                {"icon", nullptr}, {"actionValue", nullptr}, {"mediaFile", nullptr},
                                {"isVisible", true}});
        }
        project["hotspots"] = hotspots;
        builder.setJsonFile(QStringLiteral("project.json"), project);
    } else if (which == u"wide plan") {
        builder.setFile(kPlan, solidImage(Qt::white, QSize(60000, 400), "PNG"));
    } else if (which == u"huge panorama") {
        builder.setFile(kPanorama, largeJpeg(QSize(30000, 15000), Qt::darkCyan));
    } else if (which == u"bomb panorama") {
        builder.setFile(kPanorama, pngDeclaring(kBombSize));
    } else if (which == u"bomb pictures") {
        for (const QString &path : {kCover, kPlan, kPicture, kLogo})
            builder.setFile(path, pngDeclaring(kBombSize));
    }
    return builder;
}

int imageStatus(QQuickItem *image)
{
    return image ? image->property("status").toInt() : -1;
}

// Image.status of QtQuick
constexpr int kImageReady = 1;
constexpr int kImageError = 3;

} // namespace

class HostilePackagesTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { limitImageDecoding(); }

    void longTextsKeepTheirPlace_data();
    void longTextsKeepTheirPlace();

    void shownOrRefused_data()
    {
        QTest::addColumn<QString>("which");
        // the panorama: "shown" or the view's message; either, where the
        // outcome depends on the largest texture the graphics card takes
        QTest::addColumn<QStringList>("panorama");
        // the viewer's own message when its first panorama fails
        QTest::addColumn<QString>("viewerError");
        QTest::addColumn<bool>("planShown");
        QTest::addColumn<bool>("picturesShown");
        QTest::addColumn<int>("markers");

        const QString loadError = QStringLiteral("The panorama cannot be loaded");
        const QString failed = QStringLiteral("The panorama could not be loaded.");
        const QStringList shown{QStringLiteral("shown")};
        QTest::newRow("project name of 1 MB") << "name" << shown << QString() << true << true << 2;
        // only the first hundred markers are made
        QTest::newRow("10,000 hotspots") << "hotspots" << shown << QString() << true << true << int(kMaxMarkersPerPanorama);
        QTest::newRow("plan 60,000 px wide") << "wide plan" << shown << QString() << true << true << 2;
        // its first picture and a full decode as large as the limit allows, or nothing
        QTest::newRow("panorama 30,000 x 15,000")
            << "huge panorama" << QStringList{QStringLiteral("shown"), loadError} << QString() << true << true << 2;
        QTest::newRow("panorama declaring 100,000 x 100,000")
            << "bomb panorama" << QStringList{loadError} << failed << true << true << 2;
        QTest::newRow("every other picture declaring 100,000 x 100,000")
            << "bomb pictures" << shown << QString() << false << false << 2;
    }

    void shownOrRefused()
    {
        QFETCH(QString, which);
        QFETCH(QStringList, panorama);
        QFETCH(QString, viewerError);
        QFETCH(bool, planShown);
        QFETCH(bool, picturesShown);
        QFETCH(int, markers);

        const PackageBuilder builder = hostilePackage(which);
        const QByteArray package = builder.build();
        const QString name = QString::fromStdString(projectOf(builder)["project"]["name"].get<std::string>());
        LibraryWindow screen;
        const qint64 before = peakMemoryKb();
        resetPeak();
        std::optional<StallWatch> watch(std::in_place);

        await(screen.app->importFile(package, QStringLiteral("hostile.kavira")));
        QCOMPARE(screen.app->bannerKind(), QStringLiteral("ok"));
        QCOMPARE(readable(screen.app->bannerText()), QStringLiteral("\"%1\" imported (v3)").arg(shownText(name)));
        const qint64 imported = watch->elapsedMs();

        screen.app->openClicked(QStringLiteral("hostile"));
        QTRY_VERIFY(screen.app->viewer() && screen.app->viewer()->panoramaView());
        TourViewer *viewer = screen.app->viewer();
        PanoramaView *view = viewer->panoramaView();
        QTRY_VERIFY_WITH_TIMEOUT(view->isNavigationShown() || !view->message().isEmpty(), kLongWaitMs);
        const QString outcome = view->isNavigationShown() ? QStringLiteral("shown") : view->message();
        QVERIFY2(panorama.contains(outcome), qPrintable(outcome));
        QCOMPARE(viewer->errorText(), outcome == u"shown" ? QString() : viewerError);
        QCOMPARE(screen.app->viewedName(), name);
        QCOMPARE(view->markerModel()->rowCount(), markers);

        // the floor plan, or its alternative text in its place
        QQuickItem *plan = screen.item(QStringLiteral("planImage"));
        QVERIFY(plan);
        QTRY_VERIFY_WITH_TIMEOUT(plan->property("status").toInt() != int(PlanImage::Status::Loading), kLongWaitMs);
        QCOMPARE(plan->property("status").toInt(),
                 int(planShown ? PlanImage::Status::Ready : PlanImage::Status::Error));
        QCOMPARE(screen.item(QStringLiteral("planAlt"))->isVisible(), !planShown);

        // the logo, and the picture of the hotspot facing the start view
        QQuickItem *logo = screen.item(QStringLiteral("brandingLogo"));
        const int pictureStatus = picturesShown ? kImageReady : kImageError;
        QTRY_COMPARE_WITH_TIMEOUT(imageStatus(logo), pictureStatus, kLongWaitMs);
        if (which == u"hotspots") {
            // the arrow and the first 99 of 10,000, in their order
            QVERIFY(findItem(view, QStringLiteral("marker:hotspot:h-98")));
            QVERIFY(!findItem(view, QStringLiteral("marker:hotspot:h-99")));
        } else if (outcome == u"shown") {
            // the hotspot facing the start view
            QQuickItem *marker = findItem(view, QStringLiteral("marker:hotspot:h-1"));
            QVERIFY(marker && marker->isVisible());
            QTest::mouseClick(screen.window, Qt::LeftButton, Qt::NoModifier,
                              view->mapToScene(view->markerModel()->bubbleOf(QStringLiteral("hotspot:h-1")).center()).toPoint());
            QTRY_VERIFY(viewer->isHotspotOpen());
            QQuickItem *picture = screen.item(QStringLiteral("hotspotImage"));
            QTRY_COMPARE_WITH_TIMEOUT(imageStatus(picture), pictureStatus, kLongWaitMs);
        }
        const qint64 opened = watch->elapsedMs();
        qInfo("%s: %s; peak memory %lld MB (%lld MB before), longest UI stall %lld ms, import %lld ms, "
              "tour shown %lld ms later",
              QTest::currentDataTag(), qPrintable(outcome), peakMemoryKb() / 1024, before / 1024,
              watch->longestMs(), imported, opened - imported);
        watch.reset();

        // and back to the library, whose card shows the cover or the house in its place
        screen.app->backClicked();
        QTRY_COMPARE(screen.app->screenName(), QStringLiteral("library"));
        QTRY_VERIFY(screen.item(QStringLiteral("coverImage")));
        QTRY_COMPARE_WITH_TIMEOUT(imageStatus(screen.item(QStringLiteral("coverImage"))), pictureStatus,
                                  kLongWaitMs);
    }
};

void HostilePackagesTest::longTextsKeepTheirPlace_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("which");
    for (const QString &locale : {QStringLiteral("en"), QStringLiteral("he")}) {
        QTest::addRow("project name of 1 MB, %s", qPrintable(locale)) << locale << "name";
        QTest::addRow("hotspot title of 500 characters, %s", qPrintable(locale)) << locale << "long title";
    }
}

// In the smallest window the viewer is made for, a megabyte-long name and a
// 500-character title stay in their own room: the banner within its lines,
// the card's name within its card, the viewed name clear of the Details
// button, the marker's title no wider than a marker's title may grow.
void HostilePackagesTest::longTextsKeepTheirPlace()
{
    QFETCH(QString, locale);
    QFETCH(QString, which);
    LibraryWindow screen;
    if (screen.app->locale() != locale)
        screen.app->languageClicked();
    screen.window->resize(900, 600);
    await(screen.app->importFile(hostilePackage(which).build(), QStringLiteral("long.kavira")));
    QCOMPARE(screen.app->bannerKind(), QStringLiteral("ok"));
    QVERIFY(QQuickTest::qWaitForPolish(screen.window));
    const QRectF window(0, 0, screen.window->width(), screen.window->height());
    QQuickItem *banner = screen.item(QStringLiteral("banner"));
    QVERIFY(banner && banner->height() < 100);
    const QRectF card = sceneRect(cardItem(screen, QString()));
    QVERIFY(card.contains(sceneRect(cardItem(screen, QStringLiteral("cardName")))));
    if (which == u"name")
        QVERIFY(wholeTextOnHover(screen.window, cutLabel(cardItem(screen, QStringLiteral("cardName")))));

    screen.app->openClicked(QStringLiteral("hostile"));
    QTRY_VERIFY(screen.app->viewer() && screen.app->viewer()->panoramaView());
    PanoramaView *view = screen.app->viewer()->panoramaView();
    QTRY_VERIFY_WITH_TIMEOUT(view->isNavigationShown(), kLongWaitMs);
    QTRY_VERIFY(screen.item(QStringLiteral("brandingDetailsButton")));
    QVERIFY(QQuickTest::qWaitForPolish(screen.window));
    const QRectF name = sceneRect(screen.item(QStringLiteral("viewedName")));
    const QRectF details = sceneRect(screen.item(QStringLiteral("brandingDetailsButton")));
    QVERIFY(!details.isEmpty());
    QVERIFY2(!name.intersects(details), qPrintable(QStringLiteral("name %1,%2 %3 wide; Details at %4")
                                                       .arg(name.x()).arg(name.y()).arg(name.width()).arg(details.x())));
    QVERIFY(window.contains(name));
    QQuickItem *marker = findItem(view, QStringLiteral("marker:hotspot:h-1"));
    QVERIFY(marker);
    // a title's room and its pill's padding
    QVERIFY2(marker->width() <= 240, qPrintable(QString::number(marker->width())));
    QVERIFY(wholeTextOnHover(screen.window, cutLabel(which == u"name" ? screen.item(QStringLiteral("viewedName")) : marker)));
}

QTEST_MAIN(HostilePackagesTest)

#include "tst_hostilepackages.moc"

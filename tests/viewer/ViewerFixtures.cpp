/*
 * Builds the tour on disk that the viewer tests use, and a harness that shows a TourViewer in a
 * TourStage window. TourFiles writes the plan images, plus one banded panorama for each entry of
 * the blue table, into its temporary directory. It then fills TourData with floors, positions,
 * panoramas, connections and hotspots whose locators are file URLs into that directory.
 * ViewerHarness moves the data into TourViewerOptions and sends the position and event callbacks
 * to a shared log. It also gives waiting, item lookup, clicks through the window and frame grabs.
 * Tests build a harness, call waitReady before they act, and read the log afterwards.
 */
#include "ViewerFixtures.h"

#include "TourStage.h"
#include "support/QmlItems.h"
#include "viewer/renderer/PanoramaFixtures.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <QUrl>

namespace kavira::testing {

namespace {

// The limit for each of the two waits in waitReady, so one full wait can take up to twice this
// long.
constexpr int kReadyWaitMs = 15000;
const QSize kPanoramaSize(720, 360);

// Maps each position that gets a panorama file to the blue of its banded image. broken has no
// entry, so no file is written for it.
const QHash<QString, int> &blues()
{
    static const QHash<QString, int> blues{{QStringLiteral("hall"), 40},     {QStringLiteral("living"), 80},
                                           {QStringLiteral("kitchen"), 120}, {QStringLiteral("study"), 160},
                                           {QStringLiteral("landing"), 200}, {QStringLiteral("attic"), 230},
                                           {QStringLiteral("hidden"), 250}};
    return blues;
}

// A floor plan of one colour in RGB32, at the size given.
QImage plan(QSize size, QColor colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

TourPosition makePosition(const QString &id, const QString &name, const QString &floor, double x, double y,
                      double orientation, bool start = false, bool visible = true)
{
    // The panorama id is always "pano-" plus the position id, the same rule the panorama list and
    // hotspots follow.
    return {id, QStringLiteral("pano-") + id, name, floor, x, y, orientation, start, visible};
}

ConnectionEntry connection(const QString &id, const QString &from, const QString &to, double yaw, double pitch,
                           std::optional<QString> label, bool twoWay = false)
{
    return {id, from, to, yaw, pitch, std::move(label), twoWay};
}

TourHotspot hotspot(const QString &id, const QString &position, HotspotType type, const QString &title, double yaw,
                    double pitch, std::optional<QString> icon = {}, bool visible = true)
{
    TourHotspot hotspot;
    hotspot.id = id;
    // Ties the hotspot to a position's panorama through the same "pano-" rule.
    hotspot.panoramaId = QStringLiteral("pano-") + position;
    hotspot.type = type;
    hotspot.title = title;
    hotspot.icon = std::move(icon);
    hotspot.yaw = yaw;
    hotspot.pitch = pitch;
    hotspot.isVisible = visible;
    return hotspot;
}

} // namespace

int blueOf(const QString &positionId)
{
    // QHash::value gives 0 for an id it lacks, so blueOf("broken") is 0.
    return blues().value(positionId);
}

TourFiles::TourFiles()
{
    // Each locator is a file URL into dir, so the tour's files can only be read while this
    // TourFiles exists.
    const auto url = [this](const QString &file) { return QUrl::fromLocalFile(path(file)).toString(); };
    writeFile(dir, QStringLiteral("ground.png"), encode(plan(QSize(1200, 750), QColor(230, 220, 200)), "PNG"));
    writeFile(dir, QStringLiteral("upper.png"), encode(plan(QSize(200, 200), QColor(200, 220, 230)), "PNG"));

    tour.projectName = QStringLiteral("Fixture house");
    tour.floors = {{QStringLiteral("ground"), QStringLiteral("Ground floor"), url(QStringLiteral("ground.png"))},
                   {QStringLiteral("upper"), QStringLiteral("Upper floor"), url(QStringLiteral("upper.png"))},
                   {QStringLiteral("attic"), QStringLiteral("Attic"), std::nullopt}};
    tour.positions = {
        makePosition(QStringLiteral("hall"), QStringLiteral("Hall"), QStringLiteral("ground"), 0.5, 0.5, 350, true),
        makePosition(QStringLiteral("living"), QStringLiteral("Living room"), QStringLiteral("ground"), 0.2, 0.3, 0),
        makePosition(QStringLiteral("kitchen"), QStringLiteral("Kitchen"), QStringLiteral("ground"), 0.8, 0.3, 90),
        makePosition(QStringLiteral("study"), QStringLiteral("Study"), QStringLiteral("ground"), 0.5, 0.9, 180),
        makePosition(QStringLiteral("broken"), QStringLiteral("Broken room"), QStringLiteral("ground"), 0.9, 0.9, 0),
        makePosition(QStringLiteral("hidden"), QStringLiteral("Hidden room"), QStringLiteral("ground"), 0.1, 0.9, 0,
                 false, false),
        makePosition(QStringLiteral("landing"), QStringLiteral("Landing"), QStringLiteral("upper"), 0.5, 0.5, 0),
        makePosition(QStringLiteral("attic"), QStringLiteral("Attic room"), QStringLiteral("attic"), 0.5, 0.5, 0),
    };
    // QHash iteration order is unspecified, so the order of the panoramas in the list is not
    // fixed.
    for (auto it = blues().cbegin(); it != blues().cend(); ++it) {
        const QString file = it.key() + QStringLiteral(".png");
        writeFile(dir, file, encode(bandedImage(kPanoramaSize, it.value()), "PNG"));
        tour.panoramas.append({QStringLiteral("pano-") + it.key(), url(file), 0, 0});
    }
    // never written
    tour.panoramas.append({QStringLiteral("pano-broken"), url(QStringLiteral("broken.png")), 0, 0});
    // The panoramas were appended with yaw and pitch 0. This sets hall to open at yaw 10, and
    // kitchen at yaw 90 with pitch 10.
    for (TourPanorama &panorama : tour.panoramas) {
        if (panorama.id == QLatin1String("pano-hall"))
            panorama.initialYaw = 10;
        if (panorama.id == QLatin1String("pano-kitchen")) {
            panorama.initialYaw = 90;
            panorama.initialPitch = 10;
        }
    }
    // The label argument covers three cases: text with markup (living), an engaged but empty
    // string (kitchen), and std::nullopt (study, hidden, broken, attic).
    tour.connections = {
        connection(QStringLiteral("c-living"), QStringLiteral("hall"), QStringLiteral("living"), 350, -5,
                   QStringLiteral("Living <b>room</b>"), true),
        connection(QStringLiteral("c-kitchen"), QStringLiteral("hall"), QStringLiteral("kitchen"), 35, 5,
                   QString()),
        connection(QStringLiteral("c-study"), QStringLiteral("hall"), QStringLiteral("study"), 180, 0, std::nullopt),
        connection(QStringLiteral("c-hidden"), QStringLiteral("hall"), QStringLiteral("hidden"), 60, 0, std::nullopt),
        connection(QStringLiteral("c-up"), QStringLiteral("hall"), QStringLiteral("landing"), 20, 15,
                   QStringLiteral("Upstairs")),
        connection(QStringLiteral("c-broken"), QStringLiteral("living"), QStringLiteral("broken"), 0, 0,
                   std::nullopt),
        connection(QStringLiteral("c-attic"), QStringLiteral("kitchen"), QStringLiteral("attic"), 90, 0,
                   std::nullopt),
    };
    tour.hotspots = {
        hotspot(QStringLiteral("info"), QStringLiteral("hall"), HotspotType::Text, QStringLiteral("About <i>this</i>"),
                0, 25),
        hotspot(QStringLiteral("video"), QStringLiteral("hall"), HotspotType::Video, QStringLiteral("Film"), 200, 0),
        hotspot(QStringLiteral("secret"), QStringLiteral("hall"), HotspotType::Text, QStringLiteral("Secret"), 5, 0,
                std::nullopt, false),
        hotspot(QStringLiteral("bath"), QStringLiteral("living"), HotspotType::Text, QStringLiteral("Bath"), 0, 0,
                QStringLiteral("🛁")),
    };
}

QString TourFiles::panoramaPath(const QString &positionId) const
{
    return path(positionId + QStringLiteral(".png"));
}

QString TourFiles::panoramaOf(const QString &positionId) const
{
    return QUrl::fromLocalFile(panoramaPath(positionId)).toString();
}

// A linear search by id. An unknown id ends the run through qFatal, so no invalid reference is
// returned.
const TourPosition &TourFiles::position(const QString &id) const
{
    for (const TourPosition &position : tour.positions) {
        if (position.id == id)
            return position;
    }
    qFatal("no fixture position %s", qPrintable(id));
}

ViewerHarness::ViewerHarness(TourData data, const QString &locale, QSize size)
{
    TourViewerOptions options;
    options.data = std::move(data);
    options.locale = locale;
    // Each lambda holds its own copy of the shared_ptr, so the log stays alive as long as the
    // viewer keeps the callbacks.
    options.onPositionChange = [log = log](const TourPosition &position) {
        log->append(QStringLiteral("position:") + position.id);
    };
    options.onEvent = [log = log](const TourEvent &event) {
        // The id part falls back from positionId to hotspotId to action, then to an empty string.
        // For example, an event of type "x" with only the action "a" logs "event:x:a".
        log->append(QStringLiteral("event:%1:%2")
                        .arg(event.type, event.positionId.value_or(event.hotspotId.value_or(event.action.value_or(QString())))));
    };
    viewer = std::make_unique<TourViewer>(std::move(options));
    // The stage is built from the viewer, so it has to be made after it.
    stage = std::make_unique<TourStage>(*viewer, size);
    stage->show();
}

ViewerHarness::~ViewerHarness()
{
    // Members are destroyed in reverse order, so stage would go first anyway; the reset here makes
    // that order plain.
    stage.reset();
}

bool ViewerHarness::waitReady()
{
    // Returns false if the window is not exposed within QTest's own default timeout.
    if (!QTest::qWaitForWindowExposed(window()))
        return false;
    // The spy is made only while there is no view yet. After the signal, view() is checked again,
    // because the signal alone does not show that it is set.
    if (!view()) {
        QSignalSpy made(viewer.get(), &TourViewer::panoramaViewChanged);
        if (!made.wait(kReadyWaitMs) || !view())
            return false;
    }
    // once shown, the navigation bar stays
    if (view()->isNavigationShown())
        return true;
    // No events run between the check above and this spy, so the signal cannot fire unseen.
    QSignalSpy shown(view(), &PanoramaView::navigationShownChanged);
    return shown.wait(kReadyWaitMs) && view()->isNavigationShown();
}

QQuickWindow *ViewerHarness::window() const
{
    return stage->window();
}

QQuickItem *ViewerHarness::root() const
{
    return stage->view();
}

QQuickItem *ViewerHarness::item(const QString &objectName) const
{
    return findItem(root(), objectName);
}

bool ViewerHarness::click(const QQuickItem *item) const
{
    if (!item)
        return false;
    // The item's centre in scene coordinates, which are the window's own coordinates for the
    // click.
    clickAt(item->mapToScene(QPointF(item->width() / 2, item->height() / 2)));
    return true;
}

void ViewerHarness::clickAt(QPointF scenePoint) const
{
    // toPoint rounds the point to whole pixels.
    QTest::mouseClick(window(), Qt::LeftButton, Qt::NoModifier, scenePoint.toPoint());
}

QImage ViewerHarness::frame() const
{
    // Renders the current scene into an image.
    return window()->grabWindow();
}

} // namespace kavira::testing

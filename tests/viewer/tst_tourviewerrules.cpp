// The tour viewer's rules without a window: the markers it makes, what a
// marker selection does, the state it opens with, and the mini-map's model
// (modes and their controls, the floor shown, dots, the view cone).
#include "ViewerFixtures.h"

#include "support/ReadableText.h"
#include "viewer/MiniMapModel.h"
#include "viewer/TourViewer.h"
#include "viewer/ViewerMarkers.h"
#include "viewer/renderer/MarkerGlyphs.h"

#include <QSignalSpy>
#include <QTest>

using namespace kavira;
using namespace kavira::testing;

using MapMode = MiniMapModel::MapMode;

Q_DECLARE_METATYPE(std::optional<QString>)

namespace {

// Builds a viewer over the given tour and locale. With a log, each position change appends the
// position id, and each event appends its type, a colon and the first of positionId, hotspotId and
// action that is set. A hotspot opening for "info" therefore logs "hotspot-open:info". Without a
// log no callbacks are set and nothing is recorded. The lambdas hold copies of the shared pointer,
// so the list lives as long as the viewer's callbacks do.
std::unique_ptr<TourViewer> viewerOf(TourData data, const QString &locale, std::shared_ptr<QStringList> log = {})
{
    TourViewerOptions options;
    options.data = std::move(data);
    options.locale = locale;
    if (log) {
        options.onPositionChange = [log](const TourPosition &position) { log->append(position.id); };
        options.onEvent = [log](const TourEvent &event) {
            // The value_or chain fixes a precedence: a position id wins over a hotspot id, which
            // wins over an action. An event carrying none of them logs as "type:" with nothing
            // after the colon.
            log->append(event.type + QLatin1Char(':')
                        + event.positionId.value_or(event.hotspotId.value_or(event.action.value_or(QString()))));
        };
    }
    // The viewer is returned on the heap because the tests hand its address to QSignalSpy and keep
    // it through the whole test function.
    return std::make_unique<TourViewer>(std::move(options));
}

// Keeps the markers' order, so comparing the result checks order as well as membership.
QStringList idsOf(const QList<PanoramaMarker> &markers)
{
    QStringList ids;
    for (const PanoramaMarker &marker : markers)
        ids << marker.id;
    return ids;
}

// Reads PositionIdRole row by row, giving the dots in the model's own order.
QStringList dotIds(MapDotModel *dots)
{
    QStringList ids;
    for (int row = 0; row < dots->rowCount(); ++row)
        ids << dots->data(dots->index(row), MapDotModel::PositionIdRole).toString();
    return ids;
}

// Returns the id of the first row whose CurrentRole is true. When no row is current it returns an
// empty string, which is what rows expecting no current dot compare against.
QString currentDotOf(MapDotModel *dots)
{
    for (int row = 0; row < dots->rowCount(); ++row) {
        if (dots->data(dots->index(row), MapDotModel::CurrentRole).toBool())
            return dots->data(dots->index(row), MapDotModel::PositionIdRole).toString();
    }
    return {};
}

// Sets isStartPosition on the position whose id matches and clears it on every other, so there is
// at most one start. An id that matches no position leaves the tour with none.
TourData withStart(TourData tour, const QString &start)
{
    for (TourPosition &position : tour.positions)
        position.isStartPosition = position.id == start;
    return tour;
}

} // namespace

// Qt Test runs each private slot as a test, once per row of its matching _data slot, whose columns
// are read back with QFETCH.
class TestTourViewerRules : public QObject {
    Q_OBJECT
private slots:
    void arrowMarker_data();
    void arrowMarker();
    void hotspotMarker_data();
    void hotspotMarker();
    void markersOfAPosition_data();
    void markersOfAPosition();
    void aPanoramaShowsAtMostAHundredMarkers();
    void opening_data();
    void opening();
    void cameraYawOpensAtTheStartPanorama_data();
    void cameraYawOpensAtTheStartPanorama();
    void markerSelection_data();
    void markerSelection();
    void closingTheHotspotReportsNothing();
    void actionsAreReportedAsCtaClicks();
    void leadFormFollowsTheDisplayFlag_data();
    void leadFormFollowsTheDisplayFlag();
    void miniMapFollowsTheDisplayFlag_data();
    void miniMapFollowsTheDisplayFlag();
    void modeTable_data();
    void modeTable();
    void controlsOfEachMode_data();
    void controlsOfEachMode();
    void shownFloorAndItsDots_data();
    void shownFloorAndItsDots();
    void tabsOrTheOneFloorsName_data();
    void tabsOrTheOneFloorsName();
    void coneTurnsWithTheCamera_data();
    void coneTurnsWithTheCamera();
    void textsOfTheMap_data();
    void textsOfTheMap();

private:
    // The shared tour package. Tests that change the tour copy m_files.tour into a local TourData
    // first, so later tests still see the package unchanged. position() looks a position up by id,
    // and path() gives the path of one of its files, such as a floor plan.
    TourFiles m_files;
};

// The label column tells an absent label apart from an empty one. Both fall back to the target's
// name, while a non-empty label is shown exactly as typed, markup and quotes included.
void TestTourViewerRules::arrowMarker_data()
{
    QTest::addColumn<std::optional<QString>>("label");
    QTest::addColumn<QString>("shown");
    QTest::newRow("its own label") << std::optional(QStringLiteral("Upstairs")) << QStringLiteral("Upstairs");
    QTest::newRow("an empty label shows the target's name") << std::optional(QString()) << QStringLiteral("Kitchen");
    QTest::newRow("no label shows the target's name") << std::optional<QString>() << QStringLiteral("Kitchen");
    QTest::newRow("markup as typed") << std::optional(QStringLiteral("<b>Den</b> & 'co'"))
                                     << QStringLiteral("<b>Den</b> & 'co'");
}

void TestTourViewerRules::arrowMarker()
{
    QFETCH(std::optional<QString>, label);
    QFETCH(QString, shown);
    const PanoramaMarker marker = kavira::arrowMarker({QStringLiteral("c-9"), QStringLiteral("kitchen"),
                                               QStringLiteral("Kitchen"), 275.5, -12, label});
    QCOMPARE(marker.id, QStringLiteral("arrow:c-9:kitchen"));
    QCOMPARE(marker.yawDegrees, 275.5);
    QCOMPARE(marker.pitchDegrees, -12.0);
    QCOMPARE(marker.content.style, MarkerContent::Style::Arrow);
    QCOMPARE(marker.content.glyph, QStringLiteral("⬆"));
    QCOMPARE(marker.content.label, shown);
    QCOMPARE(marker.data, std::optional(MarkerData{QStringLiteral("arrow"), QStringLiteral("kitchen")}));
}

// Each of the eight hotspot types has its own default glyph. A non-empty icon replaces it whatever
// the type, and an empty icon counts as none, so the contact row still gets the contact glyph.
void TestTourViewerRules::hotspotMarker_data()
{
    QTest::addColumn<HotspotType>("type");
    QTest::addColumn<std::optional<QString>>("icon");
    QTest::addColumn<QString>("glyph");
    const std::optional<QString> none;
    QTest::newRow("text") << HotspotType::Text << none << QStringLiteral("ℹ️");
    QTest::newRow("image") << HotspotType::Image << none << QStringLiteral("🖼️");
    QTest::newRow("video") << HotspotType::Video << none << QStringLiteral("🎬");
    QTest::newRow("externalLink") << HotspotType::ExternalLink << none << QStringLiteral("🔗");
    QTest::newRow("document") << HotspotType::Document << none << QStringLiteral("📄");
    QTest::newRow("callToAction") << HotspotType::CallToAction << none << QStringLiteral("⭐");
    QTest::newRow("navigation") << HotspotType::Navigation << none << QStringLiteral("➡️");
    QTest::newRow("contact") << HotspotType::Contact << none << QStringLiteral("📞");
    QTest::newRow("its own icon") << HotspotType::Video << std::optional(QStringLiteral("🛁")) << QStringLiteral("🛁");
    QTest::newRow("an empty icon gives the type's") << HotspotType::Contact << std::optional(QString())
                                                    << QStringLiteral("📞");
}

// The title carries markup to show that the label is not escaped. A yaw of -40 checks that hotspot
// yaw is not wrapped into 0 to 360, unlike the camera's opening yaw.
void TestTourViewerRules::hotspotMarker()
{
    QFETCH(HotspotType, type);
    QFETCH(std::optional<QString>, icon);
    QFETCH(QString, glyph);
    TourHotspot hotspot;
    hotspot.id = QStringLiteral("h-1");
    hotspot.type = type;
    hotspot.title = QStringLiteral("Title <i>with</i> & markup");
    hotspot.icon = icon;
    hotspot.yaw = -40;
    hotspot.pitch = 7.5;
    const PanoramaMarker marker = kavira::hotspotMarker(hotspot);
    QCOMPARE(marker.id, QStringLiteral("hotspot:h-1"));
    QCOMPARE(marker.yawDegrees, -40.0);
    QCOMPARE(marker.pitchDegrees, 7.5);
    QCOMPARE(marker.content.style, MarkerContent::Style::Hotspot);
    QCOMPARE(marker.content.glyph, glyph);
    QCOMPARE(marker.content.label, QStringLiteral("Title <i>with</i> & markup"));
    QCOMPARE(marker.data, std::optional(MarkerData{QStringLiteral("hotspot"), QStringLiteral("h-1")}));
}

void TestTourViewerRules::markersOfAPosition_data()
{
    QTest::addColumn<QString>("position");
    QTest::addColumn<QStringList>("ids");
    // arrows first, in the order of the connections; hidden hotspots and
    // invisible targets give none
    QTest::newRow("hall") << QStringLiteral("hall")
                          << QStringList{QStringLiteral("arrow:c-living:living"), QStringLiteral("arrow:c-kitchen:kitchen"),
                                         QStringLiteral("arrow:c-study:study"), QStringLiteral("arrow:c-up:landing"),
                                         QStringLiteral("hotspot:info"), QStringLiteral("hotspot:video")};
    // the way back along the two-way connection comes first, as its connection does
    QTest::newRow("living") << QStringLiteral("living")
                            << QStringList{QStringLiteral("arrow:c-living:hall"), QStringLiteral("arrow:c-broken:broken"),
                                           QStringLiteral("hotspot:bath")};
    // Hall's c-up arrow reaches the landing, but the landing lists no arrow back, and no visible
    // hotspot sits on its panorama.
    QTest::newRow("landing: a one-way end") << QStringLiteral("landing") << QStringList{};
}

// markersOf needs the whole tour, not only the position, because arrows name their targets and
// hotspots are found by panorama.
void TestTourViewerRules::markersOfAPosition()
{
    QFETCH(QString, position);
    QFETCH(QStringList, ids);
    QCOMPARE(idsOf(markersOf(m_files.tour, m_files.position(position))), ids);
}

// A package with thousands of hotspots on one panorama: the arrows stay,
// the hotspots fill the rest up to the cap, in their order.
void TestTourViewerRules::aPanoramaShowsAtMostAHundredMarkers()
{
    // Works on a local copy, so the five thousand extra hotspots never reach other tests.
    TourData tour = m_files.tour;
    const TourPosition hall = m_files.position(QStringLiteral("hall"));
    for (int i = 0; i < 5000; ++i)
        tour.hotspots.append(TourHotspot{QStringLiteral("many-%1").arg(i), hall.panoramaId});
    // Hall has 4 arrows (indices 0 to 3) and 2 visible hotspots (4 and 5). The added ones start at
    // index 6 with many-0. The last kept is many-93, so 94 are added and the total is 4 + 2 + 94 =
    // 100, the cap.
    const QStringList ids = idsOf(markersOf(tour, hall));
    QCOMPARE(ids.size(), kMaxMarkersPerPanorama);
    QCOMPARE(ids.first(), QStringLiteral("arrow:c-living:living"));
    QCOMPARE(ids.mid(4, 3), (QStringList{QStringLiteral("hotspot:info"), QStringLiteral("hotspot:video"),
                                         QStringLiteral("hotspot:many-0")}));
    QCOMPARE(ids.last(), QStringLiteral("hotspot:many-93"));
}

// A viewer with no locale behaves as English. Hebrew switches the direction to "rtl" as well as
// the text.
void TestTourViewerRules::opening_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("dir");
    QTest::addColumn<QString>("noPositions");
    QTest::newRow("no locale") << QString() << QStringLiteral("ltr") << QStringLiteral("This tour has no published positions yet.");
    QTest::newRow("English") << QStringLiteral("en") << QStringLiteral("ltr")
                             << QStringLiteral("This tour has no published positions yet.");
    QTest::newRow("Hebrew") << QStringLiteral("he") << QStringLiteral("rtl")
                            << QStringLiteral("בסיור הזה עדיין אין עמדות שפורסמו.");
}

// Checks the state a viewer opens with, before any panorama view exists.
void TestTourViewerRules::opening()
{
    QFETCH(QString, locale);
    QFETCH(QString, dir);
    QFETCH(QString, noPositions);
    auto log = std::make_shared<QStringList>();
    const auto viewer = viewerOf(m_files.tour, locale, log);
    QCOMPARE(viewer->strings().dir, dir);
    // The direction is read both from the strings struct and from the string map, and the two must
    // agree.
    QCOMPARE(viewer->stringMap().value(QStringLiteral("dir")).toString(), dir);
    QCOMPARE(viewer->stringMap().value(QStringLiteral("noPositions")).toString(), noPositions);
    QVERIFY(viewer->hasPositions());
    QCOMPARE(viewer->currentPositionId(), QStringLiteral("hall"));
    QCOMPARE(viewer->currentFloorId(), QStringLiteral("ground"));
    QCOMPARE(viewer->mapMode(), MapMode::Mini);
    QVERIFY(!viewer->isMoving());
    QCOMPARE(viewer->movingNotice(), QString());
    QVERIFY(!viewer->hasFailed());
    QVERIFY(!viewer->isHotspotOpen());
    // The fixture tour has two floors with plans and seven positions counted as visible. Hidden
    // positions, such as the one the markerSelection rows call "hidden", are not among them.
    QCOMPARE(viewer->mapFloors().size(), 2);
    QCOMPARE(viewer->visiblePositions().size(), 7);
    // nothing made yet, nothing reported, and no move before the view exists
    QVERIFY(!viewer->panoramaView());
    // "living" is visible and reached from hall by an arrow, so the refused move comes from the
    // missing view and not from a bad target.
    viewer->goToPosition(m_files.position(QStringLiteral("living")));
    QCOMPARE(viewer->currentPositionId(), QStringLiteral("hall"));
    QVERIFY(log->isEmpty());
}

// The opening yaw is wrapped into [0, 360). -30 becomes 330, while 360 and -360 both become 0, and
// 10 stays as it is.
void TestTourViewerRules::cameraYawOpensAtTheStartPanorama_data()
{
    QTest::addColumn<double>("initialYaw");
    QTest::addColumn<double>("yaw");
    QTest::newRow("as it is") << 10.0 << 10.0;
    QTest::newRow("negative") << -30.0 << 330.0;
    QTest::newRow("a full turn") << 360.0 << 0.0;
    QTest::newRow("-360") << -360.0 << 0.0;
}

void TestTourViewerRules::cameraYawOpensAtTheStartPanorama()
{
    QFETCH(double, initialYaw);
    QFETCH(double, yaw);
    // Only pano-hall is changed, because the viewer opens at hall and its camera yaw comes from
    // that panorama.
    TourData tour = m_files.tour;
    for (TourPanorama &panorama : tour.panoramas) {
        if (panorama.id == QLatin1String("pano-hall"))
            panorama.initialYaw = initialYaw;
    }
    QCOMPARE(viewerOf(tour, QString())->cameraYawDegrees(), yaw);
}

// Only a hotspot that exists opens, and it logs "hotspot-open:" with its id. Arrows to invisible
// or unknown positions do nothing. A kind other than hotspot or arrow is ignored even when its id,
// "info", names a real hotspot, and a marker without data does nothing.
void TestTourViewerRules::markerSelection_data()
{
    QTest::addColumn<std::optional<MarkerData>>("data");
    QTest::addColumn<QString>("openHotspot");
    QTest::addColumn<QStringList>("log");
    QTest::newRow("a hotspot opens") << std::optional(MarkerData{QStringLiteral("hotspot"), QStringLiteral("info")})
                                     << QStringLiteral("info") << QStringList{QStringLiteral("hotspot-open:info")};
    // looked up among all hotspots, not only the visible ones
    QTest::newRow("a hidden hotspot by its id") << std::optional(MarkerData{QStringLiteral("hotspot"), QStringLiteral("secret")})
                                                << QStringLiteral("secret")
                                                << QStringList{QStringLiteral("hotspot-open:secret")};
    QTest::newRow("an unknown hotspot") << std::optional(MarkerData{QStringLiteral("hotspot"), QStringLiteral("nope")})
                                        << QString() << QStringList{};
    QTest::newRow("an arrow to an invisible position")
        << std::optional(MarkerData{QStringLiteral("arrow"), QStringLiteral("hidden")}) << QString() << QStringList{};
    QTest::newRow("an arrow to an unknown position")
        << std::optional(MarkerData{QStringLiteral("arrow"), QStringLiteral("nope")}) << QString() << QStringList{};
    QTest::newRow("an unknown kind") << std::optional(MarkerData{QStringLiteral("door"), QStringLiteral("info")})
                                     << QString() << QStringList{};
    QTest::newRow("no data") << std::optional<MarkerData>() << QString() << QStringList{};
}

// The same checks run for every row, whether the selection opened something or not.
void TestTourViewerRules::markerSelection()
{
    QFETCH(std::optional<MarkerData>, data);
    QFETCH(QString, openHotspot);
    QFETCH(QStringList, log);
    auto reported = std::make_shared<QStringList>();
    const auto viewer = viewerOf(m_files.tour, QString(), reported);
    QSignalSpy opened(viewer.get(), &TourViewer::openHotspotChanged);
    // The marker's own id "m", its zero yaw and pitch and its empty content play no part. The
    // outcome rests on the data alone.
    viewer->selectMarker({QStringLiteral("m"), 0, 0, {}, data});
    QCOMPARE(viewer->openHotspot() ? viewer->openHotspot()->id : QString(), openHotspot);
    QCOMPARE(viewer->isHotspotOpen(), !openHotspot.isEmpty());
    // openHotspotChanged fires exactly once when a hotspot opens and never when a selection is
    // ignored.
    QCOMPARE(opened.size(), openHotspot.isEmpty() ? 0 : 1);
    QCOMPARE(*reported, log);
    // No selection moves the viewer, not even the arrow rows, so the position stays at the start.
    QCOMPARE(viewer->currentPositionId(), QStringLiteral("hall"));
}

// Opens the video hotspot through a marker selection, closes it, and checks that closing adds
// nothing to the log.
void TestTourViewerRules::closingTheHotspotReportsNothing()
{
    auto reported = std::make_shared<QStringList>();
    const auto viewer = viewerOf(m_files.tour, QString(), reported);
    viewer->selectMarker({QStringLiteral("m"), 0, 0, {}, MarkerData{QStringLiteral("hotspot"), QStringLiteral("video")}});
    QVERIFY(viewer->isHotspotOpen());
    viewer->closeHotspot();
    QVERIFY(!viewer->isHotspotOpen());
    QCOMPARE(*reported, QStringList{QStringLiteral("hotspot-open:video")});
}

// Each reportAction call becomes one "cta-click" event carrying the action, logged in call order.
// The action is last in viewerOf's value_or chain, so these events carry neither a position id nor
// a hotspot id.
void TestTourViewerRules::actionsAreReportedAsCtaClicks()
{
    auto reported = std::make_shared<QStringList>();
    const auto viewer = viewerOf(m_files.tour, QString(), reported);
    for (const char *action : {"whatsapp", "phone", "email", "visit"})
        viewer->reportAction(QString::fromLatin1(action));
    QCOMPARE(*reported, (QStringList{QStringLiteral("cta-click:whatsapp"), QStringLiteral("cta-click:phone"),
                                     QStringLiteral("cta-click:email"), QStringLiteral("cta-click:visit")}));
}

// The third DisplayOptions field is the lead-form flag. The submitter is handed on unless that
// flag is explicitly false, and never when no callback is given. The other three fields have no
// effect, as the rows that set them to false show.
void TestTourViewerRules::leadFormFollowsTheDisplayFlag_data()
{
    QTest::addColumn<std::optional<DisplayOptions>>("display");
    QTest::addColumn<bool>("given");
    QTest::addColumn<bool>("handedOn");
    QTest::newRow("no display options") << std::optional<DisplayOptions>() << true << true;
    QTest::newRow("leadForm absent") << std::optional(DisplayOptions{false, false, std::nullopt, false}) << true << true;
    QTest::newRow("leadForm true") << std::optional(DisplayOptions{std::nullopt, std::nullopt, true, std::nullopt})
                                   << true << true;
    QTest::newRow("leadForm false") << std::optional(DisplayOptions{true, true, false, true}) << true << false;
    QTest::newRow("no callback") << std::optional<DisplayOptions>() << false << false;
}

// Builds the options directly rather than through viewerOf, because this test sets a lead callback
// and success text that viewerOf does not.
void TestTourViewerRules::leadFormFollowsTheDisplayFlag()
{
    QFETCH(std::optional<DisplayOptions>, display);
    QFETCH(bool, given);
    QFETCH(bool, handedOn);
    TourViewerOptions options;
    options.data = m_files.tour;
    options.data.display = display;
    // The callback is a coroutine that finishes at once. Only whether it exists matters here.
    if (given)
        options.onSubmitLead = [](LeadSubmission) -> QCoro::Task<> { co_return; };
    options.leadSuccessText = QStringLiteral("Saved");
    const TourViewer viewer(std::move(options));
    QCOMPARE(bool(viewer.leadSubmitter()), handedOn);
    // The success text is passed on in every row, whatever the flag and whether a callback exists.
    QCOMPARE(viewer.leadSuccessText(), std::optional(QStringLiteral("Saved")));
}

// The first DisplayOptions field is the mini-map flag. The map shows unless that flag is
// explicitly false, and the other fields do not change it.
void TestTourViewerRules::miniMapFollowsTheDisplayFlag_data()
{
    QTest::addColumn<std::optional<DisplayOptions>>("display");
    QTest::addColumn<bool>("shown");
    QTest::newRow("no display options") << std::optional<DisplayOptions>() << true;
    QTest::newRow("miniMap absent") << std::optional(DisplayOptions{std::nullopt, false, false, false}) << true;
    QTest::newRow("miniMap false") << std::optional(DisplayOptions{false, true, true, true}) << false;
}

void TestTourViewerRules::miniMapFollowsTheDisplayFlag()
{
    QFETCH(std::optional<DisplayOptions>, display);
    QFETCH(bool, shown);
    TourData tour = m_files.tour;
    tour.display = display;
    QCOMPARE(viewerOf(tour, QString())->showsMiniMap(), shown);
}

// In full screen, both close and Escape return to the large map rather than hiding it. Escape does
// nothing in any other mode. Leaving full screen also always lands on large, even when it was
// entered from mini.
void TestTourViewerRules::modeTable_data()
{
    QTest::addColumn<MapMode>("from");
    QTest::addColumn<QString>("control");
    QTest::addColumn<MapMode>("to");
    QTest::newRow("hidden, Map button") << MapMode::Hidden << QStringLiteral("showMap") << MapMode::Mini;
    QTest::newRow("mini, size") << MapMode::Mini << QStringLiteral("toggleSize") << MapMode::Large;
    QTest::newRow("large, size") << MapMode::Large << QStringLiteral("toggleSize") << MapMode::Mini;
    QTest::newRow("mini, full screen") << MapMode::Mini << QStringLiteral("toggleFullscreen") << MapMode::Fullscreen;
    QTest::newRow("large, full screen") << MapMode::Large << QStringLiteral("toggleFullscreen") << MapMode::Fullscreen;
    QTest::newRow("fullscreen, full screen") << MapMode::Fullscreen << QStringLiteral("toggleFullscreen") << MapMode::Large;
    QTest::newRow("mini, close") << MapMode::Mini << QStringLiteral("close") << MapMode::Hidden;
    QTest::newRow("large, close") << MapMode::Large << QStringLiteral("close") << MapMode::Hidden;
    QTest::newRow("fullscreen, close") << MapMode::Fullscreen << QStringLiteral("close") << MapMode::Large;
    QTest::newRow("fullscreen, Escape") << MapMode::Fullscreen << QStringLiteral("escape") << MapMode::Large;
    QTest::newRow("mini, Escape") << MapMode::Mini << QStringLiteral("escape") << MapMode::Mini;
    QTest::newRow("hidden, Escape") << MapMode::Hidden << QStringLiteral("escape") << MapMode::Hidden;
    // controls a mode does not show do nothing there
    QTest::newRow("fullscreen, size") << MapMode::Fullscreen << QStringLiteral("toggleSize") << MapMode::Fullscreen;
    QTest::newRow("hidden, close") << MapMode::Hidden << QStringLiteral("close") << MapMode::Hidden;
    QTest::newRow("mini, Map button") << MapMode::Mini << QStringLiteral("showMap") << MapMode::Mini;
}

// The control is called by name, so each one must be invokable on MiniMapModel. QVERIFY fails when
// invokeMethod finds no method of that name.
void TestTourViewerRules::modeTable()
{
    QFETCH(MapMode, from);
    QFETCH(QString, control);
    QFETCH(MapMode, to);
    const auto viewer = viewerOf(m_files.tour, QString());
    viewer->setMapMode(from);
    // The spy is attached after setMapMode, so it counts only the change made by the control.
    // modeChanged fires once when the mode changes and never when it stays.
    QSignalSpy changed(viewer->miniMap(), &MiniMapModel::modeChanged);
    QVERIFY(QMetaObject::invokeMethod(viewer->miniMap(), control.toLatin1().constData()));
    // The viewer's mapMode and the model's mode must agree after every control.
    QCOMPARE(viewer->mapMode(), to);
    QCOMPARE(viewer->miniMap()->mode(), to);
    QCOMPARE(changed.size(), from == to ? 0 : 1);
}

// The size button is hidden in full screen, so its glyph and label are only checked where it
// shows. In full screen the fullscreen control turns into an exit control. The close control's
// tooltip there differs from its label, and names show on the dots in large and full screen but
// not in mini.
void TestTourViewerRules::controlsOfEachMode_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<MapMode>("mode");
    QTest::addColumn<bool>("sizeShown");
    QTest::addColumn<QString>("sizeGlyph");
    QTest::addColumn<QString>("sizeLabel");
    QTest::addColumn<QString>("fullscreenGlyph");
    QTest::addColumn<QString>("fullscreenLabel");
    QTest::addColumn<QString>("closeLabel");
    QTest::addColumn<QString>("closeTooltip");
    QTest::addColumn<bool>("names");
    QTest::newRow("mini") << QStringLiteral("en") << MapMode::Mini << true << QStringLiteral("⤢")
                          << QStringLiteral("Enlarge map") << QStringLiteral("⛶") << QStringLiteral("Full-screen map")
                          << QStringLiteral("Hide map") << QStringLiteral("Hide map") << false;
    QTest::newRow("large") << QStringLiteral("en") << MapMode::Large << true << QStringLiteral("⤡")
                           << QStringLiteral("Shrink map") << QStringLiteral("⛶") << QStringLiteral("Full-screen map")
                           << QStringLiteral("Hide map") << QStringLiteral("Hide map") << true;
    QTest::newRow("fullscreen") << QStringLiteral("en") << MapMode::Fullscreen << false << QStringLiteral("⤢")
                                << QStringLiteral("Enlarge map") << QStringLiteral("🗗")
                                << QStringLiteral("Exit full-screen map") << QStringLiteral("Close full-screen map")
                                << QStringLiteral("Close") << true;
    QTest::newRow("Hebrew large") << QStringLiteral("he") << MapMode::Large << true << QStringLiteral("⤡")
                                  << QStringLiteral("הקטנת המפה") << QStringLiteral("⛶") << QStringLiteral("מפה במסך מלא")
                                  << QStringLiteral("הסתרת המפה") << QStringLiteral("הסתרת המפה") << true;
    QTest::newRow("Hebrew fullscreen") << QStringLiteral("he") << MapMode::Fullscreen << false << QStringLiteral("⤢")
                                       << QStringLiteral("הגדלת המפה") << QStringLiteral("🗗")
                                       << QStringLiteral("יציאה ממסך מלא") << QStringLiteral("סגירת המפה")
                                       << QStringLiteral("סגירה") << true;
}

void TestTourViewerRules::controlsOfEachMode()
{
    QFETCH(QString, locale);
    QFETCH(MapMode, mode);
    QFETCH(bool, sizeShown);
    QFETCH(QString, sizeGlyph);
    QFETCH(QString, sizeLabel);
    QFETCH(QString, fullscreenGlyph);
    QFETCH(QString, fullscreenLabel);
    QFETCH(QString, closeLabel);
    QFETCH(QString, closeTooltip);
    QFETCH(bool, names);
    // The mode is set directly rather than through the controls, so each row starts from its own
    // mode.
    const auto viewer = viewerOf(m_files.tour, locale);
    viewer->setMapMode(mode);
    const MiniMapModel *map = viewer->miniMap();
    QCOMPARE(map->sizeButtonShown(), sizeShown);
    // The row's size glyph and label go unchecked when the button is hidden.
    if (sizeShown) {
        QCOMPARE(map->sizeGlyph(), sizeGlyph);
        QCOMPARE(map->sizeLabel(), sizeLabel);
    }
    QCOMPARE(map->fullscreenGlyph(), fullscreenGlyph);
    QCOMPARE(map->fullscreenLabel(), fullscreenLabel);
    QCOMPARE(map->closeGlyph(), QStringLiteral("✕"));
    QCOMPARE(map->closeLabel(), closeLabel);
    QCOMPARE(map->closeTooltip(), closeTooltip);
    QCOMPARE(map->namesShown(), names);
}

// An attic without a plan falls back to the first map floor, ground. When hall is the start, the
// view then looks as if nothing was picked. When the attic is the start, ground is shown with no
// current dot and no cone, since the current position is not on it. Picking upper shows its one
// dot, landing, with no current dot or cone.
void TestTourViewerRules::shownFloorAndItsDots_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("pickedFloor"); // empty: none picked
    QTest::addColumn<QString>("shownFloor");
    QTest::addColumn<QStringList>("dots");
    QTest::addColumn<QString>("currentDot");
    QTest::addColumn<bool>("cone");
    const QStringList ground{QStringLiteral("hall"), QStringLiteral("living"), QStringLiteral("kitchen"),
                             QStringLiteral("study"), QStringLiteral("broken")};
    QTest::newRow("the current floor") << QStringLiteral("hall") << QString() << QStringLiteral("ground") << ground
                                       << QStringLiteral("hall") << true;
    QTest::newRow("another floor picked") << QStringLiteral("hall") << QStringLiteral("upper") << QStringLiteral("upper")
                                          << QStringList{QStringLiteral("landing")} << QString() << false;
    QTest::newRow("a floor without a plan picked: the first map floor")
        << QStringLiteral("hall") << QStringLiteral("attic") << QStringLiteral("ground") << ground
        << QStringLiteral("hall") << true;
    QTest::newRow("the current position on a floor without a plan")
        << QStringLiteral("attic") << QString() << QStringLiteral("ground") << ground << QString() << false;
}

// Each row starts the viewer at its own position through withStart.
void TestTourViewerRules::shownFloorAndItsDots()
{
    QFETCH(QString, start);
    QFETCH(QString, pickedFloor);
    QFETCH(QString, shownFloor);
    QFETCH(QStringList, dots);
    QFETCH(QString, currentDot);
    QFETCH(bool, cone);
    auto log = std::make_shared<QStringList>();
    const auto viewer = viewerOf(withStart(m_files.tour, start), QString(), log);
    MiniMapModel *map = viewer->miniMap();
    if (!pickedFloor.isEmpty())
        map->selectFloor(pickedFloor);
    QCOMPARE(map->shownFloorId(), shownFloor);
    // The plan is the file URL of the shown floor's id with ".png" added, inside the package's
    // directory.
    QCOMPARE(map->planSource(), QUrl::fromLocalFile(m_files.path(shownFloor + QStringLiteral(".png"))).toString());
    QCOMPARE(dotIds(map->dots()), dots);
    QCOMPARE(currentDotOf(map->dots()), currentDot);
    QCOMPARE(map->coneShown(), cone);
    // picking a floor does not move
    QCOMPARE(viewer->currentPositionId(), start);
    QVERIFY(log->isEmpty());
}

void TestTourViewerRules::tabsOrTheOneFloorsName_data()
{
    // Floors left out of the list lose their plan below, and only floors with a plan count as map
    // floors.
    QTest::addColumn<QStringList>("plans"); // the floors that keep their plan
    QTest::addColumn<bool>("hasFloor");
    QTest::addColumn<bool>("tabs");
    QTest::addColumn<QString>("name");
    QTest::newRow("two map floors") << QStringList{QStringLiteral("ground"), QStringLiteral("upper")} << true << true
                                    << QStringLiteral("Ground floor");
    QTest::newRow("one map floor") << QStringList{QStringLiteral("ground")} << true << false
                                   << QStringLiteral("Ground floor");
    // the start's floor has no plan: the one map floor is shown
    QTest::newRow("one map floor, not the start's") << QStringList{QStringLiteral("upper")} << true << false
                                                    << QStringLiteral("Upper floor");
    QTest::newRow("no plan at all") << QStringList{} << false << false << QString();
}

void TestTourViewerRules::tabsOrTheOneFloorsName()
{
    QFETCH(QStringList, plans);
    QFETCH(bool, hasFloor);
    QFETCH(bool, tabs);
    QFETCH(QString, name);
    TourData tour = m_files.tour;
    // Dropping planUrl takes a floor off the map while its positions stay in the tour.
    for (TourFloor &floor : tour.floors) {
        if (!plans.contains(floor.id))
            floor.planUrl.reset();
    }
    const auto viewer = viewerOf(tour, QString());
    const MiniMapModel *map = viewer->miniMap();
    // Tabs appear only with two or more map floors, and one map floor shows its own name instead.
    // With no plan at all there is no floor to show, and the name is empty.
    QCOMPARE(map->hasFloor(), hasFloor);
    QCOMPARE(map->showsTabs(), tabs);
    QCOMPARE(map->floors().size(), plans.size());
    QCOMPARE(map->shownFloorName(), name);
}

// The cone's rotation is the start position's orientation plus the camera yaw, wrapped into [0,
// 360). For example, 350 + 20 = 370 gives 10, 90 + 300 = 390 gives 30, and 180 + 180 = 360 gives
// 0.
void TestTourViewerRules::coneTurnsWithTheCamera_data()
{
    QTest::addColumn<double>("orientation");
    QTest::addColumn<double>("yaw");
    QTest::addColumn<double>("rotation");
    QTest::newRow("across north") << 350.0 << 20.0 << 10.0;
    QTest::newRow("east, a little down") << 90.0 << 30.0 << 120.0;
    QTest::newRow("east, turned to 300") << 90.0 << 300.0 << 30.0;
    QTest::newRow("north") << 0.0 << 0.0 << 0.0;
    QTest::newRow("a full turn") << 180.0 << 180.0 << 0.0;
}

// The camera's yaw is the start panorama's opening yaw until the view
// reports a turn.
void TestTourViewerRules::coneTurnsWithTheCamera()
{
    QFETCH(double, orientation);
    QFETCH(double, yaw);
    QFETCH(double, rotation);
    // Both hall's orientation and its panorama's opening yaw are set, because the rotation adds
    // the two.
    TourData tour = m_files.tour;
    for (TourPosition &position : tour.positions) {
        if (position.id == QLatin1String("hall"))
            position.orientationDegrees = orientation;
    }
    for (TourPanorama &panorama : tour.panoramas) {
        if (panorama.id == QLatin1String("pano-hall"))
            panorama.initialYaw = yaw;
    }
    const auto viewer = viewerOf(tour, QString());
    QVERIFY(viewer->miniMap()->coneShown());
    // The cone sits at hall's point on the ground plan, whose x is the 0.5 that textsOfTheMap
    // reads from hall's dot.
    QCOMPARE(viewer->miniMap()->conePoint(), QPointF(0.5, 0.5));
    QCOMPARE(viewer->miniMap()->coneRotation(), rotation);
}

// Only the surrounding text is translated. The floor name and the position name come from the tour
// and stay as written in both locales.
void TestTourViewerRules::textsOfTheMap_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("alt");
    QTest::addColumn<QString>("dotLabel");
    QTest::newRow("English") << QStringLiteral("en") << QStringLiteral("Floor plan: Ground floor")
                             << QStringLiteral("Go to Hall");
    QTest::newRow("Hebrew") << QStringLiteral("he") << QStringLiteral("תוכנית קומה: Ground floor")
                            << QStringLiteral("מעבר אל Hall");
}

void TestTourViewerRules::textsOfTheMap()
{
    QFETCH(QString, locale);
    QFETCH(QString, alt);
    QFETCH(QString, dotLabel);
    const auto viewer = viewerOf(m_files.tour, locale);
    MapDotModel *dots = viewer->miniMap()->dots();
    QCOMPARE(kavira::test::readable(viewer->miniMap()->planAlt()), alt);
    // Row 0 is hall's dot. LabelRole holds the localized "go to" text, NameRole the position's
    // plain name, and XRole its x on the plan.
    QCOMPARE(kavira::test::readable(dots->data(dots->index(0), MapDotModel::LabelRole).toString()), dotLabel);
    QCOMPARE(dots->data(dots->index(0), MapDotModel::NameRole).toString(), QStringLiteral("Hall"));
    QCOMPARE(dots->data(dots->index(0), MapDotModel::XRole).toDouble(), 0.5);
}

// Runs the tests with a core application only, since no window is made. The moc include is needed
// because the Q_OBJECT test class is declared in this source file.
QTEST_GUILESS_MAIN(TestTourViewerRules)
#include "tst_tourviewerrules.moc"

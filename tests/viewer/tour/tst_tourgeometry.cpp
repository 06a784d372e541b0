/*
 * Checks the tour geometry helpers with table-driven Qt tests: angle normalisation and addition,
 * plan bearings between positions, the navigation arrows a position gets, which positions, floors
 * and hotspots are shown, and which neighbouring panoramas are loaded ahead. Each row sketches its
 * tour as short strings. The helpers in the anonymous namespace turn those strings into
 * TourPosition, TourData and ConnectionEntry values, and the results are turned back into short
 * strings so that a failing row prints compactly. RequestedLocators is the one stateful type used.
 * A single instance lives across all the positions entered in a row and is replaced to stand for a
 * new viewer.
 */
#include "viewer/tour/Degrees.h"
#include "viewer/tour/NavigationArrow.h"
#include "viewer/tour/RequestedLocators.h"
#include "viewer/tour/TourGeometry.h"

#include <QTest>

#include <cmath>

using namespace kavira;

namespace {

// Tours are sketched in the tables as short texts, so each row shows what
// makes it special.

// "id [s] [h] [m] [@floor]": s marks the start, h hides the position, m gives
// it a panorama that does not exist; the floor is "f1" unless given. Its
// panorama is "pano-{id}" and lies at (0.5, 0.5), orientation 0.
TourPosition sketchedPosition(const QString &sketch)
{
    // SkipEmptyParts lets extra spaces between the id and its flags pass. parts.at(0) is read
    // without a check, so an empty or all-space sketch leaves no id to read.
    const QStringList parts = sketch.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    TourPosition position;
    position.id = parts.at(0);
    position.name = QStringLiteral("Room ") + position.id;
    position.panoramaId = QStringLiteral("pano-") + position.id;
    position.floorId = QStringLiteral("f1");
    position.x = 0.5;
    position.y = 0.5;
    // Flags after the id may come in any order and later ones win. A flag that is not one of the
    // four forms is ignored. An '@' flag sets the floor to the rest of the word, so "@f2" gives
    // floor f2.
    for (const QString &flag : parts.mid(1)) {
        if (flag == QLatin1String("s"))
            position.isStartPosition = true;
        else if (flag == QLatin1String("h"))
            position.isVisible = false;
        else if (flag == QLatin1String("m"))
            position.panoramaId = QStringLiteral("missing-") + position.id;
        else if (flag.startsWith(QLatin1Char('@')))
            position.floorId = flag.mid(1);
    }
    return position;
}

// A tour of those positions with one panorama per position (none for those
// marked m).
TourData sketchedTour(const QStringList &positions)
{
    TourData tour;
    for (const QString &sketch : positions) {
        const TourPosition position = sketchedPosition(sketch);
        tour.positions.append(position);
        // Only positions whose panorama id still starts with "pano-" get a TourPanorama, so an "m"
        // position points at an id that tour.panoramas lacks. The locator is "url:" plus the id,
        // which preloadNeighbours strips again to compare short names.
        if (position.panoramaId.startsWith(QLatin1String("pano-")))
            tour.panoramas.append(TourPanorama{position.panoramaId, QStringLiteral("url:") + position.panoramaId, 0, 0, std::nullopt});
    }
    return tour;
}

// "id from to yaw pitch one-way|two-way" and, after "|", the label (absent: null).
ConnectionEntry sketchedConnection(const QString &sketch)
{
    // bar is -1 when the sketch has no '|'. left(-1) then returns the whole string and the label
    // stays unset. A trailing '|' gives an empty label that is still present.
    const qsizetype bar = sketch.indexOf(QLatin1Char('|'));
    const QStringList parts = sketch.left(bar).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    ConnectionEntry connection;
    connection.id = parts.at(0);
    connection.fromPositionId = parts.at(1);
    connection.toPositionId = parts.at(2);
    connection.yaw = parts.at(3).toDouble();
    connection.pitch = parts.at(4).toDouble();
    // Any word other than exactly "two-way" makes the connection one-way.
    connection.isBidirectional = parts.at(5) == QLatin1String("two-way");
    if (bar >= 0)
        connection.label = sketch.mid(bar + 1);
    return connection;
}

QStringList idsOf(const QList<TourPosition> &positions)
{
    QStringList ids;
    for (const TourPosition &position : positions)
        ids << position.id;
    return ids;
}

// "C1>P2 (Room P2) 30.00/-5.00 null" or ... "Hall"
QString described(const NavigationArrow &arrow)
{
    // Angles are printed with two fixed decimals so rows can compare them as text; yaw 45 and
    // pitch -12 print as 45.00/-12.00. A present label is quoted, so an empty label prints as ""
    // and stays distinct from null.
    return QStringLiteral("%1>%2 (%3) %4/%5 %6")
        .arg(arrow.connectionId, arrow.targetPositionId, arrow.targetName, QString::number(arrow.yaw, 'f', 2),
             QString::number(arrow.pitch, 'f', 2),
             arrow.label ? QLatin1Char('"') + *arrow.label + QLatin1Char('"') : QStringLiteral("null"));
}

// Only the coordinates and orientation are filled. The bearing tests use nothing else of the
// position.
TourPosition placed(double x, double y, double orientation = 0)
{
    TourPosition position;
    position.x = x;
    position.y = y;
    position.orientationDegrees = orientation;
    return position;
}

// Expected angles are written with two decimals.
bool closeTo(double actual, double expected)
{
    // Half of the last written decimal: an expected 63.43 accepts any result strictly between
    // 63.425 and 63.435.
    return std::abs(actual - expected) < 0.005;
}

} // namespace

class TourGeometryTest : public QObject {
    Q_OBJECT

private slots:
    // Rows cover whole turns in both directions, sums that need one or more turns added (-255 +
    // 360 = 105, -725.5 + 1080 = 354.5), and values right at the edges of [0, 360).
    void normalizeDegrees_data()
    {
        QTest::addColumn<double>("degrees");
        QTest::addColumn<double>("normalized");
        QTest::newRow("720") << 720.0 << 0.0;
        QTest::newRow("-255") << -255.0 << 105.0;
        QTest::newRow("359.5 stays") << 359.5 << 359.5;
        QTest::newRow("360") << 360.0 << 0.0;
        QTest::newRow("-360") << -360.0 << 0.0;
        // -0.0 must come out as +0. The second check in normalizeDegrees tests this with signbit,
        // because == cannot tell the two zeros apart.
        QTest::newRow("-0") << -0.0 << 0.0;
        QTest::newRow("-725.5") << -725.5 << 354.5;
        // -1e-20 + 360 rounds to 360, which is outside [0, 360)
        QTest::newRow("a whisker below zero") << -1e-20 << 0.0;
        // The largest double below 360 must come back unchanged, neither rounded up to 360 nor
        // wrapped to 0.
        QTest::newRow("a whisker below 360") << 359.99999999999994 << 359.99999999999994;
    }

    void normalizeDegrees()
    {
        QFETCH(double, degrees);
        QFETCH(double, normalized);
        const double result = kavira::normalizeDegrees(degrees);
        // Compared exactly, since normalising must not add rounding error. The message prints 17
        // significant digits so that the near-edge rows stay legible on failure.
        QVERIFY2(result == normalized, qPrintable(QString::number(result, 'g', 17)));
        // Needed because -0.0 == 0.0 is true, so the comparison above lets a negative zero
        // through.
        QVERIFY2(!std::signbit(result), "a negative zero");
    }

    void addDegrees_data()
    {
        QTest::addColumn<double>("a");
        QTest::addColumn<double>("b");
        QTest::addColumn<double>("sum");
        // Worked sums: 350 + 20 = 370 wraps to 10, 90 - 135 = -45 wraps to 315, and 180 + 180 =
        // 360 becomes 0.
        QTest::newRow("across 360: orientation 350, yaw 20") << 350.0 << 20.0 << 10.0;
        QTest::newRow("negative yaw") << 90.0 << -135.0 << 315.0;
        QTest::newRow("half turns") << 180.0 << 180.0 << 0.0;
        QTest::newRow("within range") << 10.0 << 20.5 << 30.5;
    }

    void addDegrees()
    {
        QFETCH(double, a);
        QFETCH(double, b);
        QFETCH(double, sum);
        QCOMPARE(kavira::addDegrees(a, b), sum);
    }

    // Plan y grows downward and bearings run clockwise from up. A point with smaller y is at 0,
    // one to the right at 90, one below at 180 and one to the left at 270.
    void planBearing_data()
    {
        QTest::addColumn<double>("ax");
        QTest::addColumn<double>("ay");
        QTest::addColumn<double>("bx");
        QTest::addColumn<double>("by");
        QTest::addColumn<double>("bearing");
        QTest::newRow("above") << 0.50 << 0.50 << 0.50 << 0.20 << 0.0;
        QTest::newRow("right") << 0.50 << 0.50 << 0.80 << 0.50 << 90.0;
        QTest::newRow("below") << 0.50 << 0.50 << 0.50 << 0.90 << 180.0;
        QTest::newRow("left") << 0.50 << 0.50 << 0.20 << 0.50 << 270.0;
        QTest::newRow("up and right") << 0.30 << 0.70 << 0.70 << 0.30 << 45.0;
        QTest::newRow("down and left") << 0.70 << 0.30 << 0.30 << 0.70 << 225.0;
        // The coordinates are used as given. dx = 0.5 to the right and 0.25 upward give atan2(0.5,
        // 0.25) ≈ 63.43°, whatever the plan's pixel width and height.
        QTest::newRow("normalised coordinates, not pixels") << 0.25 << 0.50 << 0.75 << 0.25 << 63.43;
        // Two positions on the same spot are expected to give 180, not 0 and not a failure, even
        // at the origin.
        QTest::newRow("coincident points") << 0.50 << 0.50 << 0.50 << 0.50 << 180.0;
        QTest::newRow("coincident at the origin") << 0.0 << 0.0 << 0.0 << 0.0 << 180.0;
    }

    void planBearing()
    {
        QFETCH(double, ax);
        QFETCH(double, ay);
        QFETCH(double, bx);
        QFETCH(double, by);
        QFETCH(double, bearing);
        const double result = kavira::planBearing(placed(ax, ay), placed(bx, by));
        QVERIFY2(closeTo(result, bearing), qPrintable(QString::number(result)));
        // Whatever the row, the result must lie in [0, 360).
        QVERIFY(result >= 0 && result < 360);
    }

    void relativeBearing_data()
    {
        QTest::addColumn<double>("ax");
        QTest::addColumn<double>("ay");
        QTest::addColumn<double>("orientation");
        QTest::addColumn<double>("bx");
        QTest::addColumn<double>("by");
        QTest::addColumn<double>("yaw");
        // The expected yaw is the plan bearing less the position's orientation, wrapped. 225 - 180
        // = 45; 225 - 270 = -45 becomes 315; 45 - 300 = -255 becomes 105. Coincident points use
        // bearing 180, so 180 - 30 = 150.
        QTest::newRow("225 seen from 180") << 0.70 << 0.30 << 180.0 << 0.30 << 0.70 << 45.0;
        QTest::newRow("225 seen from 270") << 0.70 << 0.30 << 270.0 << 0.30 << 0.70 << 315.0;
        QTest::newRow("45 seen from 300") << 0.30 << 0.70 << 300.0 << 0.70 << 0.30 << 105.0;
        QTest::newRow("coincident: 180 less the orientation") << 0.5 << 0.5 << 30.0 << 0.5 << 0.5 << 150.0;
        QTest::newRow("orientation 0 keeps the bearing") << 0.5 << 0.5 << 0.0 << 0.8 << 0.5 << 90.0;
    }

    void relativeBearing()
    {
        QFETCH(double, ax);
        QFETCH(double, ay);
        QFETCH(double, orientation);
        QFETCH(double, bx);
        QFETCH(double, by);
        QFETCH(double, yaw);
        const double result = kavira::relativeBearing(placed(ax, ay, orientation), placed(bx, by));
        QVERIFY2(closeTo(result, yaw), qPrintable(QString::number(result)));
    }

    void arrowsFor_data()
    {
        QTest::addColumn<QStringList>("connections");
        QTest::addColumn<QString>("at");
        QTest::addColumn<QStringList>("arrows");
        // P1 (0.30, 0.70) oriented 0 and P2 (0.70, 0.30) oriented 180 (plan
        // bearing 225 from P2 to P1); P3 hidden; P4 without a panorama; P5 on P2's
        // point, oriented 30.
        const QString c1 = QStringLiteral("C1 P1 P2 30 -5 two-way");
        // Seen from its source P1, the arrow uses the connection's stored yaw 30 and pitch -5
        // unchanged.
        QTest::newRow("forward arrow stands where the connection says")
            << QStringList{c1} << "P1" << QStringList{"C1>P2 (Room P2) 30.00/-5.00 null"};
        // Seen from P2, the arrow back to P1 takes the plan bearing 225 less P2's orientation 180,
        // which is 45. Every backward arrow in these rows gets pitch -12, whatever pitch is
        // stored.
        QTest::newRow("the way back is placed by the plan")
            << QStringList{c1} << "P2" << QStringList{"C1>P1 (Room P1) 45.00/-12.00 null"};
        QTest::newRow("both ends carry the label")
            << QStringList{c1 + "|To the hall"} << "P2" << QStringList{"C1>P1 (Room P1) 45.00/-12.00 \"To the hall\""};
        QTest::newRow("an empty label stays empty")
            << QStringList{c1 + "|"} << "P1" << QStringList{"C1>P2 (Room P2) 30.00/-5.00 \"\""};
        QTest::newRow("one-way: no arrow at the target")
            << QStringList{"C1 P1 P2 30 -5 one-way"} << "P2" << QStringList{};
        QTest::newRow("one-way: arrow at the source")
            << QStringList{"C1 P1 P2 30 -5 one-way"} << "P1" << QStringList{"C1>P2 (Room P2) 30.00/-5.00 null"};
        QTest::newRow("to a hidden position") << QStringList{"C1 P1 P3 30 -5 two-way"} << "P1" << QStringList{};
        QTest::newRow("from a hidden position") << QStringList{"C1 P3 P1 30 -5 two-way"} << "P1" << QStringList{};
        QTest::newRow("to a position without panorama")
            << QStringList{"C1 P1 P4 30 -5 two-way"} << "P1" << QStringList{};
        QTest::newRow("from a position without panorama")
            << QStringList{"C1 P4 P1 30 -5 two-way"} << "P1" << QStringList{};
        // A target id that no position has gives no arrow rather than a failure.
        QTest::newRow("to no position at all") << QStringList{"C1 P1 P9 30 -5 two-way"} << "P1" << QStringList{};
        // A connection from P1 to P1 matches both ends, yet yields a single arrow, which uses the
        // stored angles.
        QTest::newRow("to itself") << QStringList{"C1 P1 P1 10 0 two-way"} << "P1"
                                   << QStringList{"C1>P1 (Room P1) 10.00/0.00 null"};
        // At P5 the arrow back to P2 joins two points on the same spot: bearing 180 less P5's
        // orientation 30 gives yaw 150.
        QTest::newRow("coincident points: 180 less the orientation")
            << QStringList{"C1 P2 P5 0 0 two-way"} << "P5" << QStringList{"C1>P2 (Room P2) 150.00/-12.00 null"};
        // The stored yaw -300 and pitch 80 apply only from P1. At P2 the arrow is still 45/-12.
        QTest::newRow("stored angles of the way back are ignored")
            << QStringList{"C1 P1 P2 -300 80 two-way"} << "P2" << QStringList{"C1>P1 (Room P1) 45.00/-12.00 null"};
        // At P2: C1 leads backward to P1; C2 leads forward with its own angles; C3 is dropped
        // because P3 is hidden; C4 leads backward to P5, a coincident point, so 180 - 180 = 0; C5
        // is one-way away from P2 and dropped. The arrows keep the connections' order.
        QTest::newRow("the order of the connections")
            << QStringList{"C1 P1 P2 30 -5 two-way", "C2 P2 P1 200 3 one-way", "C3 P2 P3 0 0 two-way",
                           "C4 P5 P2 0 0 two-way", "C5 P1 P5 0 0 one-way"}
            << "P2"
            << QStringList{"C1>P1 (Room P1) 45.00/-12.00 null", "C2>P1 (Room P1) 200.00/3.00 null",
                           "C4>P5 (Room P5) 0.00/-12.00 null"};
    }

    void arrowsFor()
    {
        QFETCH(QStringList, connections);
        QFETCH(QString, at);
        QFETCH(QStringList, arrows);
        // The order of the sketch matters: the indices 0, 1 and 4 used below are P1, P2 and P5.
        TourData tour = sketchedTour({"P1", "P2", "P3 h", "P4 m", "P5"});
        tour.positions[0].x = 0.30;
        tour.positions[0].y = 0.70;
        tour.positions[1].x = 0.70;
        tour.positions[1].y = 0.30;
        tour.positions[1].orientationDegrees = 180;
        tour.positions[4].x = 0.70;
        tour.positions[4].y = 0.30;
        tour.positions[4].orientationDegrees = 30;
        for (const QString &sketch : connections)
            tour.connections.append(sketchedConnection(sketch));
        // at is always one of the sketched ids, so the iterator is dereferenced without a check.
        const auto position = std::find_if(tour.positions.cbegin(), tour.positions.cend(),
                                           [&](const TourPosition &p) { return p.id == at; });

        QStringList seen;
        for (const NavigationArrow &arrow : kavira::arrowsFor(tour, *position))
            seen << described(arrow);
        QCOMPARE(seen, arrows);
    }

    void visibleAndStartPositions_data()
    {
        QTest::addColumn<QStringList>("positions");
        QTest::addColumn<QStringList>("visible");
        QTest::addColumn<QString>("start"); // empty: none
        // The expected rule is the first visible position with a panorama that is marked s.
        // Without such a position it is the first visible position with a panorama, and with none
        // there is no start.
        QTest::newRow("none marked: the first visible") << QStringList{"a h", "b", "c"} << QStringList{"b", "c"} << "b";
        QTest::newRow("several marked: the first") << QStringList{"a", "b s", "c s"} << QStringList{"a", "b", "c"} << "b";
        QTest::newRow("a hidden mark does not count")
            << QStringList{"a", "b s h", "c s"} << QStringList{"a", "c"} << "c";
        QTest::newRow("a mark without panorama does not count")
            << QStringList{"a", "b s m"} << QStringList{"a"} << "a";
        // The floor plays no part in choosing the start: the marked position on f2 wins over the
        // unmarked one on f1.
        QTest::newRow("a mark on a later floor wins")
            << QStringList{"a @f1", "b @f2 s"} << QStringList{"a", "b"} << "b";
        // A start mark on a hidden position makes no start, even when nothing else is left.
        QTest::newRow("every position hidden or without panorama")
            << QStringList{"a h s", "b m"} << QStringList{} << "";
        QTest::newRow("no positions") << QStringList{} << QStringList{} << "";
    }

    void visibleAndStartPositions()
    {
        QFETCH(QStringList, positions);
        QFETCH(QStringList, visible);
        QFETCH(QString, start);
        const TourData tour = sketchedTour(positions);
        // The visible positions keep document order and leave out hidden and panorama-less
        // positions alike.
        QCOMPARE(idsOf(visiblePositions(tour)), visible);
        const std::optional<TourPosition> found = startPosition(tour);
        // An absent start is compared as an empty id, matching the empty start column.
        QCOMPARE(found ? found->id : QString(), start);
    }

    void mapFloors_data()
    {
        // A floor is expected on the map only if it has a plan and at least one visible position
        // with a panorama. Floors keep the order of tour.floors, as the first row's f2, f1 shows.
        QTest::addColumn<QStringList>("floors"); // "id" with a plan, "id -" without
        QTest::addColumn<QStringList>("positions");
        QTest::addColumn<QStringList>("mapFloors");
        QTest::newRow("floors with plans and visible positions, in order")
            << QStringList{"f2", "f1"} << QStringList{"a @f1", "b @f2"} << QStringList{"f2", "f1"};
        QTest::newRow("a floor without plan") << QStringList{"f1 -", "f2"} << QStringList{"a @f1", "b @f2"}
                                              << QStringList{"f2"};
        QTest::newRow("a floor with only hidden positions")
            << QStringList{"f1", "f2"} << QStringList{"a @f1 h", "b @f2"} << QStringList{"f2"};
        QTest::newRow("a floor with only positions without panorama")
            << QStringList{"f1", "f2"} << QStringList{"a @f1 m", "b @f2"} << QStringList{"f2"};
        QTest::newRow("a floor without positions") << QStringList{"f1", "f2"} << QStringList{"b @f2"}
                                                   << QStringList{"f2"};
        // Positions on a floor id absent from tour.floors add no floor.
        QTest::newRow("positions of a floor that does not exist")
            << QStringList{"f1"} << QStringList{"a @f9"} << QStringList{};
    }

    void mapFloors()
    {
        QFETCH(QStringList, floors);
        QFETCH(QStringList, positions);
        QFETCH(QStringList, mapFloors);
        TourData tour = sketchedTour(positions);
        for (const QString &sketch : floors) {
            // Split without SkipEmptyParts: "f1 -" gives two parts and so no plan. Any second word
            // would do the same.
            const QStringList parts = sketch.split(QLatin1Char(' '));
            std::optional<QString> plan;
            if (parts.size() == 1)
                plan = QStringLiteral("url:plan-") + parts.at(0);
            tour.floors.append(TourFloor{parts.at(0), QStringLiteral("Floor ") + parts.at(0), plan});
        }
        QStringList ids;
        for (const TourFloor &floor : kavira::mapFloors(tour))
            ids << floor.id;
        QCOMPARE(ids, mapFloors);
    }

    void visibleHotspots_data()
    {
        QTest::addColumn<QStringList>("hotspots"); // "id panorama [h]"
        QTest::addColumn<QString>("panorama");
        QTest::addColumn<QStringList>("shown");
        // Hotspots keep the order of tour.hotspots. Only the visible ones of the requested
        // panorama come back.
        QTest::newRow("in document order") << QStringList{"h2 pano-a", "h1 pano-a"} << "pano-a" << QStringList{"h2", "h1"};
        QTest::newRow("hidden ones never") << QStringList{"h1 pano-a h", "h2 pano-a"} << "pano-a" << QStringList{"h2"};
        QTest::newRow("other panoramas' not") << QStringList{"h1 pano-b", "h2 pano-a"} << "pano-a" << QStringList{"h2"};
        QTest::newRow("none there") << QStringList{"h1 pano-b"} << "pano-a" << QStringList{};
    }

    void visibleHotspots()
    {
        QFETCH(QStringList, hotspots);
        QFETCH(QString, panorama);
        QFETCH(QStringList, shown);
        TourData tour = sketchedTour({"a"});
        for (const QString &sketch : hotspots) {
            const QStringList parts = sketch.split(QLatin1Char(' '));
            TourHotspot hotspot;
            hotspot.id = parts.at(0);
            hotspot.panoramaId = parts.at(1);
            hotspot.title = QStringLiteral("Title");
            // Any third word in the sketch hides the hotspot.
            hotspot.isVisible = parts.size() < 3;
            tour.hotspots.append(hotspot);
        }
        QStringList ids;
        for (const TourHotspot &hotspot : kavira::visibleHotspots(tour, panorama))
            ids << hotspot.id;
        QCOMPARE(ids, shown);
    }

    void preloadNeighbours_data()
    {
        QTest::addColumn<QStringList>("entered"); // positions entered one after another; "|" opens a new viewer
        QTest::addColumn<QStringList>("loaded");  // per entry, the panoramas loaded ahead
        // Hub has five arrows: A, B, C, D, E. A leads to Hub, B, F, G.
        // Twin shares A's panorama; Pair leads to A, Twin, B, C.
        QTest::newRow("the first three of five") << QStringList{"Hub"} << QStringList{"A B C"};
        // Hub loads A, B and C. A's first three arrows are Hub, B and F; B was already asked for,
        // so only Hub and F load, and G stays out. Back at Hub, A, B and C are all held, so
        // nothing loads.
        QTest::newRow("each panorama once per viewer")
            << QStringList{"Hub", "A", "Hub"} << QStringList{"A B C", "Hub F", ""};
        // A loads Hub, B and F. Hub's first three arrows are A, B and C: A and B are held, so only
        // C is new. Only three arrows are considered, so D does not take a held arrow's place.
        QTest::newRow("a skipped arrow does not let a fourth in")
            << QStringList{"A", "Hub"} << QStringList{"Hub B F", "A C"};
        // Pair's first three arrows lead to A, Twin and B. Twin uses A's panorama, so A is asked
        // for once and the result has two entries.
        QTest::newRow("a shared panorama is one request")
            << QStringList{"Pair"} << QStringList{"A B"};
        // Replacing the RequestedLocators forgets everything asked before, so Hub loads A, B and C
        // again.
        QTest::newRow("a new viewer starts empty")
            << QStringList{"Hub", "|", "Hub"} << QStringList{"A B C", "", "A B C"};
        // Lone has no connections, so nothing is loaded.
        QTest::newRow("a position without arrows") << QStringList{"Lone"} << QStringList{""};
    }

    void preloadNeighbours()
    {
        QFETCH(QStringList, entered);
        QFETCH(QStringList, loaded);
        // Index 8 is Twin; from here on it points at A's panorama.
        TourData tour = sketchedTour({"Hub", "A", "B", "C", "D", "E", "F", "G", "Twin", "Pair", "Lone"});
        tour.positions[8].panoramaId = QStringLiteral("pano-A");
        int n = 0;
        // Connections get the ids c1, c2, … in the order they are made. Here arrows matter only by
        // their order and target.
        const auto connect = [&](const QString &from, const QStringList &targets) {
            for (const QString &to : targets)
                tour.connections.append(ConnectionEntry{QStringLiteral("c%1").arg(++n), from, to, 0, 0, {}, false});
        };
        connect(QStringLiteral("Hub"), {"A", "B", "C", "D", "E"});
        connect(QStringLiteral("A"), {"Hub", "B", "F", "G"});
        connect(QStringLiteral("Pair"), {"A", "Twin", "B", "C"});

        // One RequestedLocators holds what one viewer has asked for. It carries over from one
        // entered position to the next within a row.
        RequestedLocators viewer;
        QStringList results;
        for (const QString &id : entered) {
            if (id == QLatin1String("|")) {
                viewer = RequestedLocators();
                // A "|" adds an empty result so that the loaded column lines up entry for entry
                // with entered.
                results << QString();
                continue;
            }
            const TourPosition position = *std::find_if(tour.positions.cbegin(), tour.positions.cend(),
                                                        [&](const TourPosition &p) { return p.id == id; });
            const QStringList locators = viewer.preloadNeighbours(tour, position);
            // Every locator handed back must also be recorded as requested.
            for (const QString &locator : locators)
                QVERIFY(viewer.contains(locator));
            // Locators read "url:pano-<id>". Removing that prefix leaves the position names the
            // table is written in.
            results << locators.join(QLatin1Char(' ')).remove(QStringLiteral("url:pano-"));
        }
        QCOMPARE(results, loaded);
    }
};

// The tests open no window, so no GUI application is created.
QTEST_GUILESS_MAIN(TourGeometryTest)
#include "tst_tourgeometry.moc"

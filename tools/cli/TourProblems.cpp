/*
 * Checks an assembled tour and collects its problems as sentences. tourProblems computes the
 * visible positions once and hands them to a breadth-first walk from the start position along the
 * arrows of arrowsFor, and to a scan for connections with one end visible and the other not. It
 * then checks each hotspot's panorama id against the tour's panoramas and each floor for a plan.
 * visibleById indexes the visible positions, and whyInvisible explains an invisible end by
 * searching all positions, not only the visible ones.
 */
#include "TourProblems.h"

#include "viewer/tour/NavigationArrow.h"
#include "viewer/tour/TourGeometry.h"

#include <QHash>
#include <QQueue>
#include <QSet>

#include <algorithm>

namespace kavira::cli {

namespace {

QString quoted(const QString &text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}

// The positions, by id, that arrows can lead to and from.
QHash<QString, TourPosition> visibleById(const QList<TourPosition> &visible)
{
    QHash<QString, TourPosition> byId;
    for (const TourPosition &position : visible) {
        // With duplicate ids the first position in list order wins.
        if (!byId.contains(position.id))
            byId.insert(position.id, position);
    }
    return byId;
}

QStringList unreachablePositions(const TourData &data, const QList<TourPosition> &visible)
{
    const std::optional<TourPosition> start = startPosition(data);
    // Without a start position there is nothing to walk from, so no position is reported as
    // unreachable.
    if (!start)
        return {};
    const QHash<QString, TourPosition> byId = visibleById(visible);
    // The start counts as reached before the walk, so an arrow back to it does not queue it again.
    QSet<QString> reached{start->id};
    QQueue<TourPosition> queue;
    queue.enqueue(*start);
    while (!queue.isEmpty()) {
        const TourPosition position = queue.dequeue();
        for (const NavigationArrow &arrow : arrowsFor(data, position)) {
            // Each id is queued at most once, so the walk ends even when the arrows form cycles.
            if (reached.contains(arrow.targetPositionId))
                continue;
            reached.insert(arrow.targetPositionId);
            // A target is marked reached when queued, not when dequeued, so one reached by two
            // arrows is queued once.
            queue.enqueue(byId.value(arrow.targetPositionId));
        }
    }
    QStringList problems;
    // Reported in the order of the visible list; with start A and the single arrow A to B, a
    // visible C gives one text, for C.
    for (const TourPosition &position : visible) {
        if (!reached.contains(position.id))
            problems << QStringLiteral("position %1 %2 cannot be reached from the start position %3")
                            .arg(position.id, quoted(position.name), start->id);
    }
    return problems;
}

// Why the position of that id is not visible, as the end of a sentence.
QString whyInvisible(const TourData &data, const QString &positionId)
{
    const auto position = std::find_if(data.positions.cbegin(), data.positions.cend(),
                                       [&](const TourPosition &p) { return p.id == positionId; });
    // The checks run in order: not in the tour, then hidden; whatever else is put down to the
    // position's panorama.
    if (position == data.positions.cend())
        return QStringLiteral("which is not a position of the tour");
    if (!position->isVisible)
        return QStringLiteral("which is hidden");
    return QStringLiteral("whose panorama %1 does not exist").arg(position->panoramaId);
}

QStringList deadConnections(const TourData &data, const QList<TourPosition> &visible)
{
    const QHash<QString, TourPosition> byId = visibleById(visible);
    QStringList problems;
    for (const ConnectionEntry &connection : data.connections) {
        const bool fromVisible = byId.contains(connection.fromPositionId);
        const bool toVisible = byId.contains(connection.toPositionId);
        // A one-way connection is reported only when its start is visible and its end is not; a
        // hidden-to-visible one-way connection, or one with both ends invisible, gives nothing.
        if (fromVisible && !toVisible)
            problems << QStringLiteral("connection %1 from %2 leads to %3, %4")
                            .arg(connection.id, connection.fromPositionId, connection.toPositionId,
                                 whyInvisible(data, connection.toPositionId));
        else if (connection.isBidirectional && toVisible && !fromVisible)
            problems << QStringLiteral("two-way connection %1 cannot lead back from %2 to %3, %4")
                            .arg(connection.id, connection.toPositionId, connection.fromPositionId,
                                 whyInvisible(data, connection.fromPositionId));
    }
    return problems;
}

} // namespace

QStringList tourProblems(const TourData &data)
{
    const QList<TourPosition> visible = visiblePositions(data);
    QStringList problems = unreachablePositions(data, visible);
    problems << deadConnections(data, visible);

    // Hotspots are checked against all panoramas of the tour, not only those of visible positions.
    QSet<QString> panoramaIds;
    for (const TourPanorama &panorama : data.panoramas)
        panoramaIds.insert(panorama.id);
    for (const TourHotspot &hotspot : data.hotspots) {
        if (!panoramaIds.contains(hotspot.panoramaId))
            problems << QStringLiteral("hotspot %1 stands in panorama %2, which does not exist")
                            .arg(hotspot.id, hotspot.panoramaId);
    }
    for (const TourFloor &floor : data.floors) {
        // A floor whose planUrl holds no value is reported, whatever else the floor has.
        if (!floor.planUrl)
            problems << QStringLiteral("floor %1 %2 has no plan").arg(floor.id, quoted(floor.name));
    }
    return problems;
}

} // namespace kavira::cli

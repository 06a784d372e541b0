/*
 * Presents the tour viewer's floor-plan map to QML: which floor's plan shows, its dots, the view
 * cone, and the labels of the size, fullscreen and close buttons. It holds no mode of its own;
 * mode() reads the viewer, and the buttons ask the viewer to switch between Hidden, Mini, Large
 * and Fullscreen. Viewer signals drive it: a floor change rebuilds the dots through followFloor, a
 * position change only marks the current dot, and yaw changes re-announce the cone. The
 * constructor calls followFloor once, so a floor shows before any signal arrives.
 */
#include "viewer/MiniMapModel.h"

#include "viewer/TourViewer.h"
#include "viewer/tour/Degrees.h"

namespace kavira {

namespace {

const QString kEnlargeGlyph = QStringLiteral("⤢");
const QString kShrinkGlyph = QStringLiteral("⤡");
const QString kFullscreenGlyph = QStringLiteral("⛶");
const QString kExitFullscreenGlyph = QStringLiteral("🗗");
const QString kCloseGlyph = QStringLiteral("✕");

} // namespace

MiniMapModel::MiniMapModel(TourViewer &viewer) : QObject(&viewer), m_viewer(viewer), m_dots(viewer.strings())
{
    // mapModeChanged is forwarded straight to modeChanged, since every mode-dependent property is
    // read from the viewer.
    connect(&viewer, &TourViewer::mapModeChanged, this, &MiniMapModel::modeChanged);
    connect(&viewer, &TourViewer::currentFloorChanged, this, &MiniMapModel::followFloor);
    connect(&viewer, &TourViewer::currentPositionChanged, this, &MiniMapModel::followPosition);
    connect(&viewer, &TourViewer::cameraYawChanged, this, &MiniMapModel::coneChanged);
    followFloor();
}

MiniMapModel::MapMode MiniMapModel::mode() const
{
    return m_viewer.mapMode();
}

bool MiniMapModel::hasFloor() const
{
    return !m_viewer.mapFloors().isEmpty();
}

QVariantList MiniMapModel::floors() const
{
    QVariantList floors;
    for (const TourFloor &floor : m_viewer.mapFloors())
        floors.append(QVariantMap{{QStringLiteral("id"), floor.id}, {QStringLiteral("name"), floor.name}});
    return floors;
}

bool MiniMapModel::showsTabs() const
{
    return m_viewer.mapFloors().size() > 1;
}

QString MiniMapModel::planSource() const
{
    return m_shownFloor ? m_shownFloor->planUrl.value_or(QString()) : QString();
}

QString MiniMapModel::planAlt() const
{
    return m_shownFloor ? m_viewer.strings().floorPlanAlt(m_shownFloor->name) : QString();
}

bool MiniMapModel::namesShown() const
{
    return mode() == MapMode::Large || mode() == MapMode::Fullscreen;
}

bool MiniMapModel::coneShown() const
{
    const std::optional<TourPosition> &current = m_viewer.currentPosition();
    // The cone shows only while the current position lies on the floor being shown, not on another
    // tab's floor.
    return current && m_shownFloor && current->floorId == m_shownFloor->id;
}

QPointF MiniMapModel::conePoint() const
{
    const std::optional<TourPosition> &current = m_viewer.currentPosition();
    return current ? QPointF(current->x, current->y) : QPointF();
}

double MiniMapModel::coneRotation() const
{
    const std::optional<TourPosition> &current = m_viewer.currentPosition();
    return current ? addDegrees(current->orientationDegrees, m_viewer.cameraYawDegrees()) : 0.0;
}

bool MiniMapModel::sizeButtonShown() const
{
    return mode() != MapMode::Fullscreen;
}

QString MiniMapModel::sizeGlyph() const
{
    return mode() == MapMode::Large ? kShrinkGlyph : kEnlargeGlyph;
}

QString MiniMapModel::sizeLabel() const
{
    return mode() == MapMode::Large ? m_viewer.strings().text.shrinkMap : m_viewer.strings().text.enlargeMap;
}

QString MiniMapModel::fullscreenGlyph() const
{
    return mode() == MapMode::Fullscreen ? kExitFullscreenGlyph : kFullscreenGlyph;
}

QString MiniMapModel::fullscreenLabel() const
{
    const ViewerTexts &text = m_viewer.strings().text;
    return mode() == MapMode::Fullscreen ? text.exitFullscreenMap : text.fullscreenMap;
}

QString MiniMapModel::closeGlyph() const
{
    return kCloseGlyph;
}

QString MiniMapModel::closeLabel() const
{
    const ViewerTexts &text = m_viewer.strings().text;
    return mode() == MapMode::Fullscreen ? text.closeFullscreenMap : text.hideMap;
}

QString MiniMapModel::closeTooltip() const
{
    const ViewerTexts &text = m_viewer.strings().text;
    return mode() == MapMode::Fullscreen ? text.close : text.hideMap;
}

void MiniMapModel::showMap()
{
    if (mode() == MapMode::Hidden)
        m_viewer.setMapMode(MapMode::Mini);
}

void MiniMapModel::toggleSize()
{
    // Fullscreen and Hidden are left alone; the size button is not shown in Fullscreen.
    if (mode() == MapMode::Mini)
        m_viewer.setMapMode(MapMode::Large);
    else if (mode() == MapMode::Large)
        m_viewer.setMapMode(MapMode::Mini);
}

void MiniMapModel::toggleFullscreen()
{
    if (mode() == MapMode::Mini || mode() == MapMode::Large)
        m_viewer.setMapMode(MapMode::Fullscreen);
    else if (mode() == MapMode::Fullscreen)
        m_viewer.setMapMode(MapMode::Large);
}

void MiniMapModel::close()
{
    // In Fullscreen, close steps back to Large rather than hiding the map.
    if (mode() == MapMode::Mini || mode() == MapMode::Large)
        m_viewer.setMapMode(MapMode::Hidden);
    else if (mode() == MapMode::Fullscreen)
        m_viewer.setMapMode(MapMode::Large);
}

bool MiniMapModel::escape()
{
    // Returns false outside Fullscreen, telling the caller that the key was not handled here.
    if (mode() != MapMode::Fullscreen)
        return false;
    m_viewer.setMapMode(MapMode::Large);
    return true;
}

void MiniMapModel::selectFloor(const QString &floorId)
{
    m_viewer.setCurrentFloor(floorId);
}

void MiniMapModel::selectPosition(const QString &positionId)
{
    // Only positions among the shown dots can be chosen; an unknown id does nothing.
    for (const TourPosition &position : m_dots.positions()) {
        if (position.id == positionId) {
            m_viewer.goToPosition(position);
            return;
        }
    }
}

void MiniMapModel::followFloor()
{
    const QList<TourFloor> &floors = m_viewer.mapFloors();
    // Falls back to the first map floor when the viewer's current floor is not among the map
    // floors, and to none when there are no map floors.
    const TourFloor *shown = floors.isEmpty() ? nullptr : &floors.first();
    for (const TourFloor &floor : floors) {
        if (floor.id == m_viewer.currentFloorId()) {
            shown = &floor;
            break;
        }
    }
    // Compared by address, so the dots are rebuilt only when a different floor entry is picked;
    // picking the same floor again returns early.
    if (shown == m_shownFloor)
        return;
    m_shownFloor = shown;
    QList<TourPosition> onFloor;
    if (shown) {
        for (const TourPosition &position : m_viewer.visiblePositions()) {
            if (position.floorId == shown->id)
                onFloor.append(position);
        }
    }
    // Passes the current id along, so the dots are reset with the right current mark in one step.
    m_dots.setPositions(onFloor, m_viewer.currentPositionId());
    emit shownFloorChanged();
    emit coneChanged();
}

void MiniMapModel::followPosition()
{
    // Marks the current dot in place instead of resetting, so the dot list and the shown floor
    // stay as they are.
    m_dots.setCurrent(m_viewer.currentPositionId());
    emit coneChanged();
}

} // namespace kavira

#pragma once

#include "viewer/MapDotModel.h"

#include <QObject>
#include <QPointF>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace kavira {

class TourViewer;

// The floor-plan mini-map as MiniMap.qml shows it: which floor and plan it
// shows, its dots and the view cone, and the controls of each mode with
// their glyphs, accessible names and tooltips. It keeps no state of its own:
// mode, current position, current floor and camera yaw are the viewer's, and
// its controls change them through the viewer.
class MiniMapModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The tour viewer holds its mini-map.")
    Q_PROPERTY(MapMode mode READ mode NOTIFY modeChanged)
    Q_PROPERTY(bool hasFloor READ hasFloor CONSTANT)
    Q_PROPERTY(QVariantList floors READ floors CONSTANT)
    Q_PROPERTY(bool showsTabs READ showsTabs CONSTANT)
    Q_PROPERTY(QString shownFloorId READ shownFloorId NOTIFY shownFloorChanged)
    Q_PROPERTY(QString shownFloorName READ shownFloorName NOTIFY shownFloorChanged)
    Q_PROPERTY(QString planSource READ planSource NOTIFY shownFloorChanged)
    Q_PROPERTY(QString planAlt READ planAlt NOTIFY shownFloorChanged)
    Q_PROPERTY(kavira::MapDotModel *dots READ dots CONSTANT)
    Q_PROPERTY(bool namesShown READ namesShown NOTIFY modeChanged)
    Q_PROPERTY(bool coneShown READ coneShown NOTIFY coneChanged)
    Q_PROPERTY(QPointF conePoint READ conePoint NOTIFY coneChanged)
    Q_PROPERTY(double coneRotation READ coneRotation NOTIFY coneChanged)
    Q_PROPERTY(bool sizeButtonShown READ sizeButtonShown NOTIFY modeChanged)
    Q_PROPERTY(QString sizeGlyph READ sizeGlyph NOTIFY modeChanged)
    Q_PROPERTY(QString sizeLabel READ sizeLabel NOTIFY modeChanged)
    Q_PROPERTY(QString fullscreenGlyph READ fullscreenGlyph NOTIFY modeChanged)
    Q_PROPERTY(QString fullscreenLabel READ fullscreenLabel NOTIFY modeChanged)
    Q_PROPERTY(QString closeGlyph READ closeGlyph CONSTANT)
    Q_PROPERTY(QString closeLabel READ closeLabel NOTIFY modeChanged)
    Q_PROPERTY(QString closeTooltip READ closeTooltip NOTIFY modeChanged)
public:
    enum class MapMode { Hidden, Mini, Large, Fullscreen };
    Q_ENUM(MapMode)

    explicit MiniMapModel(TourViewer &viewer);

    MapMode mode() const;
    // whether there is a floor to show at all (a map floor)
    bool hasFloor() const;
    // the map floors as {id, name}, in order
    QVariantList floors() const;
    // tabs with more than one map floor; with one, its name stands alone
    bool showsTabs() const;
    // The current floor when it is a map floor, else the first map floor.
    QString shownFloorId() const { return m_shownFloor ? m_shownFloor->id : QString(); }
    QString shownFloorName() const { return m_shownFloor ? m_shownFloor->name : QString(); }
    QString planSource() const;
    QString planAlt() const;
    MapDotModel *dots() { return &m_dots; }
    bool namesShown() const;

    // The cone stands on the current position when that lies on the shown
    // floor, turned to the plan bearing the camera looks along.
    bool coneShown() const;
    QPointF conePoint() const;
    // degrees clockwise, [0, 360)
    double coneRotation() const;

    bool sizeButtonShown() const;
    QString sizeGlyph() const;
    QString sizeLabel() const; // accessible name and tooltip
    QString fullscreenGlyph() const;
    QString fullscreenLabel() const; // accessible name and tooltip
    QString closeGlyph() const;
    QString closeLabel() const; // accessible name
    QString closeTooltip() const;

    // the controls of the mode table
    Q_INVOKABLE void showMap();
    Q_INVOKABLE void toggleSize();
    Q_INVOKABLE void toggleFullscreen();
    Q_INVOKABLE void close();
    // Escape: the full-screen map becomes the large one. False when the key
    // means nothing to the map.
    Q_INVOKABLE bool escape();
    Q_INVOKABLE void selectFloor(const QString &floorId);
    // A click on a dot: a move there (the current one does nothing).
    Q_INVOKABLE void selectPosition(const QString &positionId);

signals:
    void modeChanged();
    void shownFloorChanged();
    void coneChanged();

private:
    void followFloor();
    void followPosition();

    TourViewer &m_viewer;
    const TourFloor *m_shownFloor = nullptr;
    MapDotModel m_dots;
};

} // namespace kavira

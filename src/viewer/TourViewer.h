#pragma once

#include "i18n/ViewerStrings.h"
#include "viewer/ExternalOpener.h"
#include "viewer/LeadSubmitter.h"
#include "viewer/MiniMapModel.h"
#include "viewer/tour/LeadSubmission.h"
#include "viewer/tour/RequestedLocators.h"
#include "viewer/tour/TourIndex.h"
#include "viewer/tour/TourData.h"
#include "viewer/tour/TourEvent.h"
#include "viewer/renderer/PanoramaMarker.h"
#include "viewer/renderer/PanoramaView.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

namespace kavira {

// What the library screen opens a tour with; read once, when the viewer opens.
struct TourViewerOptions {
    TourData data;
    QString locale; // "en" or "he"; empty means "en"
    std::function<void(const TourPosition &)> onPositionChange; // may be empty
    std::function<QCoro::Task<>(LeadSubmission)> onSubmitLead;  // may be empty; used by the lead form
    std::optional<QString> leadSuccessText;
    std::function<void(const TourEvent &)> onEvent; // may be empty
    // where the overlays' links and documents go; none opens without one
    ExternalOpener *opener = nullptr;
};

// The screen of one open tour: its state and every rule of it, which
// TourViewerView.qml shows. It shows the panorama of the current position
// through the PanoramaView that the view declares and hands it, with
// the arrows and hotspot markers of that position; moves from position to
// position with a cross-fade; loads the neighbours' panoramas ahead; and
// holds the mini-map's state (MiniMapModel). It stores nothing: what the
// visitor does goes to the callbacks of its options.
//
// One viewer per opening of a tour: its state starts fresh (the start
// position, map mode "mini", nothing loaded ahead yet).
class TourViewer : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The library screen makes the viewer of the tour it opens.")
    Q_PROPERTY(QVariantMap strings READ stringMap CONSTANT)
    Q_PROPERTY(bool hasPositions READ hasPositions CONSTANT)
    Q_PROPERTY(bool showsMiniMap READ showsMiniMap CONSTANT)
    Q_PROPERTY(kavira::MiniMapModel *miniMap READ miniMap CONSTANT)
    Q_PROPERTY(QString currentPositionId READ currentPositionId NOTIFY currentPositionChanged)
    Q_PROPERTY(QString currentFloorId READ currentFloorId NOTIFY currentFloorChanged)
    Q_PROPERTY(double cameraYawDegrees READ cameraYawDegrees NOTIFY cameraYawChanged)
    Q_PROPERTY(bool moving READ isMoving NOTIFY movingChanged)
    Q_PROPERTY(QString movingNotice READ movingNotice NOTIFY movingNoticeChanged)
    Q_PROPERTY(QString errorText READ errorText NOTIFY errorTextChanged)
    Q_PROPERTY(QString failedPositionName READ failedPositionName NOTIFY errorTextChanged)
    Q_PROPERTY(bool hotspotOpen READ isHotspotOpen NOTIFY openHotspotChanged)
    Q_PROPERTY(bool rendererDue READ isRendererDue NOTIFY rendererDueChanged)
    Q_PROPERTY(kavira::PanoramaView *panoramaView READ panoramaView NOTIFY panoramaViewChanged)
    Q_PROPERTY(bool panoramaShown READ isPanoramaShown NOTIFY panoramaShownChanged)
    Q_PROPERTY(bool rendererFullScreen READ isRendererFullScreen NOTIFY rendererFullScreenChanged)
    Q_PROPERTY(bool closed READ isClosed NOTIFY closing)
    // what the overlays are given: the open hotspot, the branding and the
    // lead form's callback (null when the tour turns the form off)
    Q_PROPERTY(QVariant openHotspotValue READ openHotspotValue NOTIFY openHotspotChanged)
    Q_PROPERTY(bool hasBranding READ hasBranding CONSTANT)
    Q_PROPERTY(QVariant branding READ brandingValue CONSTANT)
    Q_PROPERTY(QVariant display READ displayValue CONSTANT)
    Q_PROPERTY(QString projectName READ projectName CONSTANT)
    Q_PROPERTY(kavira::LeadSubmitter *leadSubmitter READ leadSubmitterObject CONSTANT)
    Q_PROPERTY(QVariant leadSuccessText READ leadSuccessValue CONSTANT)
    Q_PROPERTY(kavira::ExternalOpener *opener READ opener CONSTANT)
public:
    using MapMode = MiniMapModel::MapMode;

    explicit TourViewer(TourViewerOptions options, QObject *parent = nullptr);
    ~TourViewer() override;

    // The panorama view is due on the turn of the event loop after the
    // viewer opens, unless the viewer closes first, and never for a tour
    // without positions; the view's QML makes it while this holds.
    bool isRendererDue() const { return m_rendererDue; }
    // The view's QML hands over the panorama view it made: the viewer starts
    // it with the tour's settings and follows it, one view at a time.
    Q_INVOKABLE void attachPanoramaView(kavira::PanoramaView *view);
    // Leaves the tour: a pending creation of the panorama view is cancelled,
    // the view let go of, for its QML to destroy (which also ends its full
    // screen). Also done on destruction, where `closing` comes first, so
    // that what shows the viewer lets go of it while it is whole.
    void close();
    bool isClosed() const { return m_closed; }

    const TourData &data() const { return m_data; }
    const ViewerStrings &strings() const { return m_strings; }
    QVariantMap stringMap() const { return m_strings.textMap(); }
    // computed when the viewer opens
    const QList<TourPosition> &visiblePositions() const { return m_visible; }
    const QList<TourFloor> &mapFloors() const { return m_mapFloors; }
    bool hasPositions() const { return m_current.has_value(); }
    bool showsMiniMap() const;

    const std::optional<TourPosition> &currentPosition() const { return m_current; }
    QString currentPositionId() const { return m_current ? m_current->id : QString(); }
    QString currentFloorId() const { return m_currentFloor; }
    // [0, 360)
    double cameraYawDegrees() const { return m_cameraYaw; }
    bool isMoving() const { return m_moving; }
    // `movingTo` of the target while moving, else empty
    QString movingNotice() const;
    // `panoramaError` while the panorama of the current position cannot be
    // loaded, else empty. It costs that position alone: the next move that
    // shows its panorama clears it.
    QString errorText() const { return hasFailed() ? m_strings.text.panoramaError : QString(); }
    // the name of the position whose panorama failed, while errorText shows
    QString failedPositionName() const;
    bool hasFailed() const { return m_failedPosition.has_value(); }

    MapMode mapMode() const { return m_mapMode; }
    void setMapMode(MapMode mode);
    // Shows another floor on the mini-map; does not move.
    void setCurrentFloor(const QString &floorId);
    MiniMapModel *miniMap() { return &m_miniMap; }

    // The one way to move: to a visible position, with a cross-fade. Does
    // nothing before the panorama view exists, when 3-D rendering is not
    // available, for a position whose panorama is missing or for the current
    // position. A failure shows the error overlay over the panorama area
    // while that position is the current one; its arrows still lead on.
    QCoro::Task<> goToPosition(TourPosition position);
    // What a marker selection does: an arrow moves to its target, a hotspot
    // opens; a marker whose reference is unknown, or without data, does nothing.
    void selectMarker(const PanoramaMarker &marker);

    // The hotspot whose dialog is open.
    const std::optional<TourHotspot> &openHotspot() const { return m_openHotspot; }
    bool isHotspotOpen() const { return m_openHotspot.has_value(); }
    Q_INVOKABLE void closeHotspot();

    // For the branding panel: the lead callback unless the tour turns the
    // lead form off, the success text, and an action reported as "cta-click".
    std::function<QCoro::Task<>(LeadSubmission)> leadSubmitter() const;
    std::optional<QString> leadSuccessText() const { return m_options.leadSuccessText; }
    Q_INVOKABLE void reportAction(const QString &action);

    QVariant openHotspotValue() const;
    bool hasBranding() const { return m_data.branding.has_value(); }
    QVariant brandingValue() const;
    QVariant displayValue() const;
    QString projectName() const { return m_data.projectName; }
    LeadSubmitter *leadSubmitterObject() const { return m_leadSubmitter; }
    QVariant leadSuccessValue() const;
    ExternalOpener *opener() const { return m_options.opener; }

    // null until made, and again once closed
    PanoramaView *panoramaView() const { return m_view; }
    // A panorama is on screen: from the first one displayed on, until the
    // view is closed or 3-D rendering is lost.
    bool isPanoramaShown() const;
    bool isRendererFullScreen() const;

signals:
    // the viewer closes: nothing may show it any more
    void closing();
    void currentPositionChanged();
    void currentFloorChanged();
    void cameraYawChanged();
    void mapModeChanged();
    void movingChanged();
    void movingNoticeChanged();
    void errorTextChanged();
    void openHotspotChanged();
    void rendererDueChanged();
    void panoramaViewChanged();
    void panoramaShownChanged();
    void rendererFullScreenChanged();

private:
    void setMoving(bool moving);
    // the panorama of the current position cannot be shown
    void fail();
    void setFailedPosition(std::optional<QString> positionId);
    void preloadNeighbours(const TourPosition &position);
    const TourPanorama *panoramaOf(const TourPosition &position) const;

    const TourViewerOptions m_options;
    const TourData &m_data;
    const ViewerStrings &m_strings;
    const QList<TourPosition> m_visible;
    const QList<TourFloor> m_mapFloors;
    const detail::TourIndex m_index; // panoramas and visible positions by id
    QHash<QString, const TourHotspot *> m_hotspots; // visible or not

    std::optional<TourPosition> m_current;
    QString m_currentFloor;
    double m_cameraYaw = 0;
    MapMode m_mapMode = MapMode::Mini;
    bool m_moving = false;
    // counts the moves, so that only the latest one ends the moving state
    quint64 m_moveSerial = 0;
    // the id of the current position when its panorama failed
    std::optional<QString> m_failedPosition;
    std::optional<TourHotspot> m_openHotspot;
    RequestedLocators m_requested;

    MiniMapModel m_miniMap;
    LeadSubmitter *m_leadSubmitter = nullptr; // a child; null without a lead form
    QTimer m_creation;
    bool m_rendererDue = false;
    QPointer<PanoramaView> m_view;
    bool m_closed = false;
};

} // namespace kavira

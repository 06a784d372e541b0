/*
 * Drives one tour. It holds the current position, floor, camera yaw, map mode and open hotspot,
 * and reports their changes to QML and to the embedding's callbacks. A panorama view is attached
 * only after a zero-interval timer raises rendererDue, and it starts at the start position. Later
 * moves go through goToPosition, which switches the view's panorama and uses a serial so that only
 * the latest move clears the moving state. close detaches the view and stops the timer, and the
 * destructor calls it.
 */
#include "viewer/TourViewer.h"

#include "core/OwnerTie.h"

#include "viewer/OverlayValues.h"
#include "viewer/ViewerMarkers.h"
#include "viewer/tour/Degrees.h"
#include "viewer/tour/TourGeometry.h"
#include "viewer/renderer/Angles.h"
#include "viewer/renderer/PanoramaView.h"

#include <algorithm>

namespace kavira {

namespace {

// Turns a panorama and its position into the renderer's opening settings. The angles stay in
// degrees here, while goToPosition converts them to radians for switchPanorama.
PanoramaSettings rendererSettings(const TourPanorama &panorama, const TourPosition &start,
                                  const ViewerStrings &strings)
{
    PanoramaSettings settings;
    settings.panorama = panorama.url;
    settings.thumbnail = panorama.thumbnailUrl.value_or(QString());
    settings.caption = start.name;
    settings.openingYawDegrees = panorama.initialYaw;
    settings.openingPitchDegrees = panorama.initialPitch;
    settings.loadingText = strings.text.loading;
    // empty for English, which keeps the view's own labels
    settings.labels = strings.rendererLabels;
    settings.unavailableText = strings.renderingUnavailable;
    return settings;
}

} // namespace

TourViewer::TourViewer(TourViewerOptions options, QObject *parent)
    : QObject(parent), m_options(std::move(options)), m_data(m_options.data),
      m_strings(viewerStrings(m_options.locale)), m_visible(kavira::visiblePositions(m_data)),
      m_mapFloors(kavira::mapFloors(m_data)), m_index(m_data), m_current(startPosition(m_data)),
      m_currentFloor(m_current ? m_current->floorId : QString()), m_miniMap(*this)
{
    // The moving notice depends on both the flag and the current position's name, so a change to
    // either notifies it.
    connect(this, &TourViewer::movingChanged, this, &TourViewer::movingNoticeChanged);
    connect(this, &TourViewer::currentPositionChanged, this, &TourViewer::movingNoticeChanged);
    // the first of an id wins, as a walk through the list would find it
    for (const TourHotspot &hotspot : m_data.hotspots)
        m_hotspots.insert(hotspot.id, m_hotspots.value(hotspot.id, &hotspot));
    if (m_current) {
        if (const TourPanorama *panorama = panoramaOf(*m_current))
            m_cameraYaw = normalizeDegrees(panorama->initialYaw);
    }
    // Created only when the display allows the lead form and a submit callback was given.
    if (auto submit = leadSubmitter())
        m_leadSubmitter = new LeadSubmitter(std::move(submit), this);
    // With a zero interval, rendererDue turns true on a later pass of the event loop rather than
    // inside the constructor.
    m_creation.setSingleShot(true);
    m_creation.setInterval(0);
    connect(&m_creation, &QTimer::timeout, this, [this] {
        m_rendererDue = true;
        emit rendererDueChanged();
    });
    // Without a start position, no renderer is ever asked for.
    if (m_current)
        m_creation.start();
}

TourViewer::~TourViewer()
{
    close();
}

bool TourViewer::showsMiniMap() const
{
    return !m_data.display || m_data.display->showsMiniMap();
}

void TourViewer::close()
{
    // closing is emitted once; the rest of close runs on every call and returns early when no view
    // is attached.
    if (!m_closed) {
        m_closed = true;
        emit closing();
    }
    m_creation.stop();
    if (m_rendererDue) {
        m_rendererDue = false;
        emit rendererDueChanged();
    }
    if (!m_view)
        return;
    // Drops every connection from the view to this viewer, so late camera, failure or marker
    // signals no longer reach it.
    disconnect(m_view, nullptr, this, nullptr);
    m_view = nullptr;
    emit panoramaViewChanged();
    emit panoramaShownChanged();
    emit rendererFullScreenChanged();
}

void TourViewer::attachPanoramaView(PanoramaView *view)
{
    const TourPanorama *panorama = m_current ? panoramaOf(*m_current) : nullptr;
    // Ignored after close, when a view is already attached, for a null view, or when the current
    // position has no panorama.
    if (m_closed || m_view || !view || !panorama)
        return;
    m_view = view;
    connect(m_view, &PanoramaView::cameraChanged, this, [this](double yaw, double) {
        // A camera report notifies only when the yaw differs after conversion from radians and
        // normalization.
        const double degrees = normalizeDegrees(radiansToDegrees(yaw));
        if (degrees == m_cameraYaw)
            return;
        m_cameraYaw = degrees;
        emit cameraYawChanged();
    });
    connect(m_view, &PanoramaView::loadFailed, this, &TourViewer::fail);
    connect(m_view, &PanoramaView::markerSelected, this, &TourViewer::selectMarker);
    connect(m_view, &PanoramaView::ready, this, [this] {
        if (m_current)
            preloadNeighbours(*m_current);
    });
    connect(m_view, &PanoramaView::fullScreenChanged, this, &TourViewer::rendererFullScreenChanged);
    // the navigation bar shows from the first panorama on
    connect(m_view, &PanoramaView::navigationShownChanged, this, &TourViewer::panoramaShownChanged);
    m_view->start(rendererSettings(*panorama, *m_current, m_strings));
    // no move can come before the view exists, so these are the start's
    m_view->setMarkers(markersOf(m_data, *m_current));
    emit panoramaViewChanged();
}

QString TourViewer::movingNotice() const
{
    return m_moving && m_current ? m_strings.movingTo(m_current->name) : QString();
}

void TourViewer::setMapMode(MapMode mode)
{
    if (mode == m_mapMode)
        return;
    m_mapMode = mode;
    emit mapModeChanged();
}

void TourViewer::setCurrentFloor(const QString &floorId)
{
    if (floorId == m_currentFloor)
        return;
    m_currentFloor = floorId;
    emit currentFloorChanged();
}

const TourPanorama *TourViewer::panoramaOf(const TourPosition &position) const
{
    return m_index.panorama(position.panoramaId);
}

QCoro::Task<> TourViewer::goToPosition(TourPosition position)
{
    const TourPanorama *panorama = panoramaOf(position);
    // Nothing changes with no view, no rendering, an unknown panorama, or a move to the current
    // position.
    if (!m_view || !m_view->isRenderingAvailable() || !panorama || (m_current && m_current->id == position.id))
        co_return;

    // Each move takes a new serial. A later move raises it, so an earlier one does not clear
    // moving or report its failure.
    const quint64 serial = ++m_moveSerial;
    setMoving(true);
    // The state moves at once, before the switch finishes, so the floor and position follow the
    // target while it loads.
    m_current = position;
    emit currentPositionChanged();
    setCurrentFloor(position.floorId);
    // the message was the position left's; this one's own failure says it again
    setFailedPosition(std::nullopt);
    closeHotspot();
    // A move takes the full-screen map down to the large one.
    if (m_mapMode == MapMode::Fullscreen)
        setMapMode(MapMode::Large);
    // The old position's markers go at once, so none can be clicked during the switch; the new
    // ones are set after Displayed.
    m_view->clearMarkers();

    // copied out: the tour outlives no viewer, and this one may close during the move
    const QString locator = panorama->url;
    const QString thumbnail = panorama->thumbnailUrl.value_or(QString());
    const double yaw = degreesToRadians(panorama->initialYaw);
    const double pitch = degreesToRadians(panorama->initialPitch);
    try {
        QCoro::Task<PanoramaView::SwitchResult> switching = m_view->switchPanorama(locator, position.name, yaw, pitch,
                                                                                        thumbnail);
        const PanoramaView::SwitchResult result = co_await tiedTo(this, std::move(switching));
        // A later move took over: its own markers and reports follow. A
        // closed viewer reports nothing more.
        if (result == PanoramaView::SwitchResult::Displayed && !m_closed) {
            if (m_view)
                m_view->setMarkers(markersOf(m_data, position));
            if (m_options.onPositionChange)
                m_options.onPositionChange(position);
            if (m_options.onEvent)
                m_options.onEvent(TourEvent{QStringLiteral("position-enter"), position.id, {}, {}});
            preloadNeighbours(position);
        }
    } catch (const std::exception &) {
        // a failed switch, or a callback that failed after it
        // the failed position's arrows lead on from it; a later move has its own
        if (!m_closed && serial == m_moveSerial) {
            fail();
            if (m_view)
                m_view->setMarkers(markersOf(m_data, position));
        }
    }
    // Only the latest move clears moving: with moves A then B, A ending after B starts leaves B's
    // flag set.
    if (serial == m_moveSerial)
        setMoving(false);
}

void TourViewer::selectMarker(const PanoramaMarker &marker)
{
    if (!marker.data)
        return;
    // An arrow moves only to a position visiblePosition finds; any other target does nothing.
    if (marker.data->kind == QLatin1String("arrow")) {
        if (const TourPosition *target = m_index.visiblePosition(marker.data->refId))
            goToPosition(*target);
    } else if (marker.data->kind == QLatin1String("hotspot")) {
        const TourHotspot *hotspot = m_hotspots.value(marker.data->refId);
        if (!hotspot)
            return;
        // A copy of the record, not the pointer into the tour data.
        m_openHotspot = *hotspot;
        emit openHotspotChanged();
        if (m_options.onEvent)
            m_options.onEvent(TourEvent{QStringLiteral("hotspot-open"), {}, hotspot->id, {}});
    }
}

void TourViewer::closeHotspot()
{
    if (!m_openHotspot)
        return;
    m_openHotspot.reset();
    emit openHotspotChanged();
}

std::function<QCoro::Task<>(LeadSubmission)> TourViewer::leadSubmitter() const
{
    const bool leadForm = !m_data.display || m_data.display->showsLeadForm();
    // With the lead form hidden, there is no submitter, so the constructor creates no
    // LeadSubmitter.
    return leadForm ? m_options.onSubmitLead : nullptr;
}

void TourViewer::reportAction(const QString &action)
{
    if (m_options.onEvent)
        m_options.onEvent(TourEvent{QStringLiteral("cta-click"), {}, {}, action});
}

QVariant TourViewer::openHotspotValue() const
{
    // An unset optional becomes an invalid QVariant, which the overlays read as no record.
    return toQml(m_openHotspot);
}

QVariant TourViewer::brandingValue() const
{
    return toQml(m_data.branding);
}

QVariant TourViewer::displayValue() const
{
    return toQml(m_data.display);
}

QVariant TourViewer::leadSuccessValue() const
{
    // Without a success text the value is invalid, as an absent record's is.
    return m_options.leadSuccessText ? QVariant(*m_options.leadSuccessText) : QVariant();
}

bool TourViewer::isPanoramaShown() const
{
    // False while no view is attached.
    return m_view && m_view->isNavigationShown();
}

bool TourViewer::isRendererFullScreen() const
{
    return m_view && m_view->isFullScreenView();
}

void TourViewer::setMoving(bool moving)
{
    if (moving == m_moving)
        return;
    m_moving = moving;
    emit movingChanged();
}

void TourViewer::fail()
{
    // Without a current position, nothing is marked failed.
    if (m_current)
        setFailedPosition(m_current->id);
}

void TourViewer::setFailedPosition(std::optional<QString> positionId)
{
    // An unchanged id emits nothing; nullopt clears the error text.
    if (positionId == m_failedPosition)
        return;
    m_failedPosition = std::move(positionId);
    emit errorTextChanged();
}

QString TourViewer::failedPositionName() const
{
    // Names the current position, since fail records only the current position's id and a move
    // clears it.
    return hasFailed() && m_current ? m_current->name : QString();
}

void TourViewer::preloadNeighbours(const TourPosition &position)
{
    if (!m_view)
        return;
    // Each locator is matched back to its panorama by URL only to find its thumbnail; a locator
    // with no match preloads with none.
    for (const QString &locator : m_requested.preloadNeighbours(m_data, position)) {
        const auto panorama = std::find_if(m_data.panoramas.cbegin(), m_data.panoramas.cend(),
                                           [&](const TourPanorama &entry) { return entry.url == locator; });
        m_view->preload(locator, panorama != m_data.panoramas.cend() ? panorama->thumbnailUrl.value_or(QString())
                                                                     : QString());
    }
}

} // namespace kavira

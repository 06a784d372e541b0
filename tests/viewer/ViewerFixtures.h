#pragma once

#include "viewer/TourViewer.h"

#include <QImage>
#include <QSize>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

class QQuickItem;
class QQuickWindow;

namespace kavira {
class TourStage;
}

namespace kavira::testing {

// A small tour on disk for the viewer's tests, its files in a folder of its
// own. Three floors: "ground" with a 1200 × 750 plan, "upper" with a 200 × 200
// plan, "attic" with none. Every panorama is a 720 × 360 banded PNG whose
// blue tells which it is (blueOf). Positions:
//   hall     ground (0.50, 0.50), oriented 350°, the start; its panorama opens at yaw 10°
//   living   ground (0.20, 0.30), oriented 0°
//   kitchen  ground (0.80, 0.30), oriented 90°
//   study    ground (0.50, 0.90), oriented 180°
//   broken   ground (0.90, 0.90), its panorama's file does not exist
//   hidden   ground, not visible
//   landing  upper  (0.50, 0.50), oriented 0°
//   attic    attic  (0.50, 0.50)
// Arrows of hall, in order: living (yaw 350, label "Living <b>room</b>",
// two-way), kitchen (yaw 35, empty label), study (yaw 180, no label),
// landing (yaw 20, "Upstairs"); a connection to hidden gives none. living
// leads on to broken; kitchen to attic. Hotspots in hall's panorama: "info"
// (text) and "video" (no icon) visible, "secret" hidden; "bath" (icon 🛁) in
// living's.
struct TourFiles {
    TourFiles();
    QTemporaryDir dir;
    TourData tour;

    QString path(const QString &file) const { return dir.filePath(file); }
    QString panoramaPath(const QString &positionId) const;
    // the locator of a position's panorama
    QString panoramaOf(const QString &positionId) const;
    const TourPosition &position(const QString &id) const;
};

int blueOf(const QString &positionId);

// The tour viewer in a window of its own (TourStage), with a log of what it
// reports: "position:{id}" for onPositionChange, "event:{type}:{id or action}"
// for onEvent.
struct ViewerHarness {
    ViewerHarness(TourData data, const QString &locale = QStringLiteral("en"), QSize size = QSize(960, 640));
    ~ViewerHarness();

    // The panorama view made and its first panorama shown.
    bool waitReady();
    PanoramaView *view() const { return viewer->panoramaView(); }
    QQuickWindow *window() const;
    QQuickItem *root() const;
    QQuickItem *item(const QString &objectName) const;
    // a real click, through the window, at the middle of the item; false,
    // and no click, when there is no item
    [[nodiscard]] bool click(const QQuickItem *item) const;
    void clickAt(QPointF scenePoint) const;
    // the frame as the window shows it
    QImage frame() const;

    std::shared_ptr<QStringList> log = std::make_shared<QStringList>();
    std::unique_ptr<TourViewer> viewer;
    // goes before the viewer it shows
    std::unique_ptr<TourStage> stage;
};

} // namespace kavira::testing

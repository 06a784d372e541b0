#pragma once

#include "package/ProjectDocument.h"

#include <QList>
#include <QString>

#include <optional>

namespace kavira {

// The tour as the viewer sees it, assembled from an installed property's
// documents by loadTour. A value: the viewer gets it by value and never
// touches the store or the documents. File references have become locators
// (what Platform::fileUrl gives), which the image, video and link loaders open.
// Lists keep document order; sort orders are never consulted.

struct TourFloor {
    QString id{};
    QString name{};
    std::optional<QString> planUrl{}; // null: no plan, never offered on the mini-map

    bool operator==(const TourFloor &) const = default;
};

struct TourPosition {
    QString id{};
    QString panoramaId{};
    QString name{};
    QString floorId{}; // the floor document that lists the position
    double x = 0;    // [0, 1] of the plan's width, from its left edge
    double y = 0;    // [0, 1] of the plan's height, from its top edge
    // The plan bearing in which the position's panorama has yaw 0, [0, 360).
    // Turns a plan bearing into a yaw (subtract) and a yaw into a bearing (add).
    double orientationDegrees = 0;
    bool isStartPosition = false;
    bool isVisible = true;

    bool operator==(const TourPosition &) const = default;
};

struct TourPanorama {
    QString id{};
    QString url{};
    double initialYaw = 0;   // [-360, 360]
    double initialPitch = 0; // [-90, 90]
    // The package's small picture of the panorama, which the view shows at
    // once while the large image decodes; null when the package has none.
    std::optional<QString> thumbnailUrl{};

    bool operator==(const TourPanorama &) const = default;
};

struct TourHotspot {
    QString id{};
    QString panoramaId{};
    HotspotType type = HotspotType::Text;
    QString title{};
    std::optional<QString> description{};
    std::optional<QString> icon{};
    std::optional<QString> actionValue{};
    double yaw = 0;
    double pitch = 0;
    std::optional<QString> mediaUrl{};
    bool isVisible = true;

    bool operator==(const TourHotspot &) const = default;
};

struct TourBranding {
    bool enabled = true;
    std::optional<QString> logoUrl{};
    std::optional<QString> brandColor{};
    std::optional<QString> contactName{};
    std::optional<QString> contactPhone{};
    std::optional<QString> contactEmail{};
    std::optional<QString> contactWhatsapp{};
    std::optional<QString> price{};
    std::optional<double> areaSqm{};
    std::optional<double> rooms{};
    std::optional<QString> marketingDescription{};

    bool operator==(const TourBranding &) const = default;
};

struct TourData {
    QString projectName{};
    QList<TourFloor> floors;       // one per floor file, in floorFiles order
    QList<TourPosition> positions{}; // floor by floor, then in each floor's order
    QList<TourPanorama> panoramas{};
    QList<ConnectionEntry> connections{}; // as the project document holds them
    QList<TourHotspot> hotspots{};
    std::optional<TourBranding> branding{}; // absent: no branding panel
    std::optional<DisplayOptions> display{}; // absent: everything shown

    bool operator==(const TourData &) const = default;
};

} // namespace kavira

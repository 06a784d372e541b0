#pragma once

#include "package/Json.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace kavira {

// The project document (the package's entry file, project.json).
// Every record holds exactly the fields the format defines: unlisted fields
// are dropped. "Text or null" fields and optional fields are std::optional; an
// optional field that was absent stays empty (the format does not accept null
// for it, so the two never need telling apart).
// Integers are read as doubles (as JSON numbers are) and held as qint64;
// integral values beyond the qint64 range are held saturated.

struct ProjectInfo {
    QString id;
    QString name;
    QString slug;
    std::optional<QString> description;
    std::optional<QString> address;
    std::optional<QString> propertyType;
    qint64 version = 1;  // > 0
    QString publishedAt; // document timestamp, as written

    bool operator==(const ProjectInfo &) const = default;
};

struct PanoramaEntry {
    QString id;
    std::optional<QString> floorId;
    QString name;
    std::optional<QString> description;
    QString file;
    std::optional<QString> thumbnailFile;
    qint64 width = 1;
    qint64 height = 1;
    double initialYaw = 0;   // [-360, 360]
    double initialPitch = 0; // [-90, 90]

    bool operator==(const PanoramaEntry &) const = default;
};

struct ConnectionEntry {
    QString id;
    QString fromPositionId;
    QString toPositionId;
    double yaw = 0;
    double pitch = 0;
    std::optional<QString> label; // empty or null: the target position's name is shown
    bool isBidirectional = false;

    bool operator==(const ConnectionEntry &) const = default;
};

enum class HotspotType { Text, Image, Video, ExternalLink, Document, CallToAction, Navigation, Contact };

// The document's text for a type: "text", "image", "video", "externalLink",
// "document", "callToAction", "navigation", "contact".
QString hotspotTypeName(HotspotType type);
// The type of one of those texts (case-sensitive), or nothing.
std::optional<HotspotType> hotspotTypeFromName(QStringView name);

struct HotspotEntry {
    QString id;
    QString panoramaId;
    HotspotType type = HotspotType::Text;
    QString title;
    std::optional<QString> description;
    double yaw = 0;
    double pitch = 0;
    std::optional<QString> icon;
    std::optional<QString> actionValue;
    std::optional<QString> mediaFile;
    bool isVisible = true;

    bool operator==(const HotspotEntry &) const = default;
};

struct BrandingSettings {
    bool enabled = true;
    std::optional<QString> logoFile;
    std::optional<QString> brandColor;
    std::optional<QString> contactName;
    std::optional<QString> contactPhone;
    std::optional<QString> contactEmail;
    std::optional<QString> contactWhatsapp;
    std::optional<QString> price;
    std::optional<double> areaSqm;
    std::optional<double> rooms;
    std::optional<QString> marketingDescription;

    bool operator==(const BrandingSettings &) const = default;
};

// Each switch is optional; only an explicit false turns its element off.
struct DisplayOptions {
    std::optional<bool> miniMap = std::nullopt;
    std::optional<bool> facts = std::nullopt;
    std::optional<bool> leadForm = std::nullopt;
    std::optional<bool> contact = std::nullopt;

    bool showsMiniMap() const { return miniMap.value_or(true); }
    bool showsFacts() const { return facts.value_or(true); }
    bool showsLeadForm() const { return leadForm.value_or(true); }
    bool showsContact() const { return contact.value_or(true); }

    bool operator==(const DisplayOptions &) const = default;
};

struct ProjectDocument {
    ProjectInfo project;
    QStringList floorFiles; // file references, in the order the floors are shown
    QList<PanoramaEntry> panoramas;
    QList<ConnectionEntry> connections;
    QList<HotspotEntry> hotspots;
    std::optional<BrandingSettings> branding; // absent: no branding panel
    std::optional<DisplayOptions> display;    // absent: everything shown

    bool operator==(const ProjectDocument &) const = default;
};

// Checks the whole value against the document rules; a single broken rule anywhere fails
// the whole document (nothing is returned, and no text: callers word their
// own message). Pure: no input but the value.
std::optional<ProjectDocument> parseProjectDocument(const Json &value);

} // namespace kavira

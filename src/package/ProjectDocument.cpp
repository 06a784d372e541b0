/*
 * Checks a parsed JSON value against the project document's rules and fills a ProjectDocument from
 * it. Each record is read by one function that chains rule checks from DocumentRules with &&, so
 * the first broken rule stops reading and returns false. The results travel up through parseArray
 * and parseOptional to parseProjectDocument, where any false discards the whole document. Hotspot
 * types are matched both ways through one name table.
 */
#include "package/ProjectDocument.h"

#include "package/DocumentRules.h"

namespace kavira {

using namespace rules;

namespace {

// Passed to number() as the lower and upper bounds, with their negatives, for every yaw and pitch
// field.
constexpr double kYawLimit = 360;
constexpr double kPitchLimit = 90;

bool parseProjectInfo(const Json &v, ProjectInfo &out)
{
    // Because && short-circuits, `out` may be partly filled when this returns false; callers throw
    // the record away in that case.
    return v.is_object()
        && text(v, "id", out.id)
        && text(v, "name", out.name)
        && text(v, "slug", out.slug)
        && textOrNull(v, "description", out.description)
        && textOrNull(v, "address", out.address)
        && textOrNull(v, "propertyType", out.propertyType)
        && integer(v, "version", out.version, 1)
        && timestamp(v, "publishedAt", out.publishedAt);
}

bool parsePanorama(const Json &v, PanoramaEntry &out)
{
    return v.is_object()
        && text(v, "id", out.id)
        && nonEmptyTextOrNull(v, "floorId", out.floorId)
        && text(v, "name", out.name)
        && textOrNull(v, "description", out.description)
        && text(v, "file", out.file)
        && nonEmptyTextOrNull(v, "thumbnailFile", out.thumbnailFile)
        && integer(v, "width", out.width, 1)
        && integer(v, "height", out.height, 1)
        && number(v, "initialYaw", out.initialYaw, -kYawLimit, kYawLimit)
        && number(v, "initialPitch", out.initialPitch, -kPitchLimit, kPitchLimit);
}

bool parseConnection(const Json &v, ConnectionEntry &out)
{
    return v.is_object()
        && text(v, "id", out.id)
        && text(v, "fromPositionId", out.fromPositionId)
        && text(v, "toPositionId", out.toPositionId)
        && number(v, "yaw", out.yaw, -kYawLimit, kYawLimit)
        && number(v, "pitch", out.pitch, -kPitchLimit, kPitchLimit)
        && textOrNull(v, "label", out.label)
        && boolean(v, "isBidirectional", out.isBidirectional);
}

// The type must be present and a string. An unknown name fails the hotspot, because
// hotspotTypeFromName is case-sensitive.
bool parseHotspotType(const Json &v, HotspotType &out)
{
    const auto found = v.find("type");
    if (found == v.end() || !found->is_string())
        return false;
    const auto type = hotspotTypeFromName(jsonString(*found));
    if (!type)
        return false;
    out = *type;
    return true;
}

bool parseHotspot(const Json &v, HotspotEntry &out)
{
    return v.is_object()
        && text(v, "id", out.id)
        && text(v, "panoramaId", out.panoramaId)
        && parseHotspotType(v, out.type)
        && text(v, "title", out.title)
        && textOrNull(v, "description", out.description)
        && number(v, "yaw", out.yaw, -kYawLimit, kYawLimit)
        && number(v, "pitch", out.pitch, -kPitchLimit, kPitchLimit)
        && textOrNull(v, "icon", out.icon)
        && textOrNull(v, "actionValue", out.actionValue)
        && nonEmptyTextOrNull(v, "mediaFile", out.mediaFile)
        && boolean(v, "isVisible", out.isVisible);
}

bool parseBranding(const Json &v, BrandingSettings &out)
{
    return v.is_object()
        && boolean(v, "enabled", out.enabled)
        && nonEmptyTextOrNull(v, "logoFile", out.logoFile)
        && textOrNull(v, "brandColor", out.brandColor)
        && textOrNull(v, "contactName", out.contactName)
        && textOrNull(v, "contactPhone", out.contactPhone)
        && textOrNull(v, "contactEmail", out.contactEmail)
        && textOrNull(v, "contactWhatsapp", out.contactWhatsapp)
        && textOrNull(v, "price", out.price)
        && numberOrNull(v, "areaSqm", out.areaSqm)
        && numberOrNull(v, "rooms", out.rooms)
        && textOrNull(v, "marketingDescription", out.marketingDescription);
}

bool parseDisplay(const Json &v, DisplayOptions &out)
{
    return v.is_object()
        && optionalBoolean(v, "miniMap", out.miniMap)
        && optionalBoolean(v, "facts", out.facts)
        && optionalBoolean(v, "leadForm", out.leadForm)
        && optionalBoolean(v, "contact", out.contact);
}

// A missing or non-array field, or any single bad item, fails the whole list. Each item is parsed
// into a fresh Record, so a failed item never leaves partial data in `out`.
template<typename Record, typename Parse>
bool parseArray(const Json &object, const char *key, QList<Record> &out, Parse parse)
{
    const Json *items = array(object, key);
    if (!items)
        return false;
    out.reserve(static_cast<qsizetype>(items->size()));
    for (const Json &item : *items) {
        Record record;
        if (!parse(item, record))
            return false;
        out.append(std::move(record));
    }
    return true;
}

bool parseFloorFiles(const Json &object, QStringList &out)
{
    const Json *items = array(object, "floorFiles");
    if (!items)
        return false;
    for (const Json &item : *items) {
        // The std::string is tested for emptiness before conversion, so an empty entry fails the
        // document. Duplicate entries are kept as they stand.
        if (!item.is_string() || item.get_ref<const std::string &>().empty())
            return false;
        out.append(jsonString(item));
    }
    return true;
}

// An optional object field: absent is fine, anything present must parse.
template<typename Record, typename Parse>
bool parseOptional(const Json &object, const char *key, std::optional<Record> &out, Parse parse)
{
    // Absent leaves `out` as nullopt and succeeds. A present null reaches parse, where the
    // is_object test rejects it.
    const auto found = object.find(key);
    if (found == object.end())
        return true;
    Record record;
    if (!parse(*found, record))
        return false;
    out = std::move(record);
    return true;
}

} // namespace

QString hotspotTypeName(HotspotType type)
{
    // Every enumerator returns inside the switch; the empty string after it is reached only for a
    // value outside the enum.
    switch (type) {
    case HotspotType::Text: return QStringLiteral("text");
    case HotspotType::Image: return QStringLiteral("image");
    case HotspotType::Video: return QStringLiteral("video");
    case HotspotType::ExternalLink: return QStringLiteral("externalLink");
    case HotspotType::Document: return QStringLiteral("document");
    case HotspotType::CallToAction: return QStringLiteral("callToAction");
    case HotspotType::Navigation: return QStringLiteral("navigation");
    case HotspotType::Contact: return QStringLiteral("contact");
    }
    return {};
}

std::optional<HotspotType> hotspotTypeFromName(QStringView name)
{
    // Matching against hotspotTypeName's own texts keeps the two directions consistent: "video"
    // gives Video, while "Video" gives nothing.
    for (HotspotType type : {HotspotType::Text, HotspotType::Image, HotspotType::Video, HotspotType::ExternalLink,
                             HotspotType::Document, HotspotType::CallToAction, HotspotType::Navigation,
                             HotspotType::Contact}) {
        if (name == hotspotTypeName(type))
            return type;
    }
    return std::nullopt;
}

std::optional<ProjectDocument> parseProjectDocument(const Json &value)
{
    ProjectDocument document;
    // When the value is not an object, `project` is set to end() and the chain below fails at its
    // first test.
    const auto project = value.is_object() ? value.find("project") : value.end();
    // The project, floorFiles, panoramas, connections and hotspots fields are required, while
    // branding and display may be absent; they are checked in this order.
    const bool ok = value.is_object()
        && project != value.end() && parseProjectInfo(*project, document.project)
        && parseFloorFiles(value, document.floorFiles)
        && parseArray(value, "panoramas", document.panoramas, parsePanorama)
        && parseArray(value, "connections", document.connections, parseConnection)
        && parseArray(value, "hotspots", document.hotspots, parseHotspot)
        && parseOptional(value, "branding", document.branding, parseBranding)
        && parseOptional(value, "display", document.display, parseDisplay);
    if (!ok)
        return std::nullopt;
    return document;
}

} // namespace kavira

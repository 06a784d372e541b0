/*
 * Turns a parsed floor JSON value into a FloorDocument by chaining the shared field rules with &&.
 * Evaluation stops at the first rule that fails, and the floor becomes std::nullopt with no
 * message. Positions come from the required positions array in order. Every position must pass all
 * its rules, so one bad position rejects the whole floor.
 */
#include "package/FloorDocument.h"

#include "package/DocumentRules.h"

namespace kavira {

using namespace rules;

namespace {

bool parsePosition(const Json &v, PositionEntry &out)
{
    return v.is_object()
        && text(v, "id", out.id)
        && text(v, "panoramaId", out.panoramaId)
        && text(v, "name", out.name)
        && number(v, "xNormalized", out.xNormalized, 0, 1)
        && number(v, "yNormalized", out.yNormalized, 0, 1)
        && number(v, "orientationDegrees", out.orientationDegrees, 0, 360, /*maxExclusive=*/true)
        && boolean(v, "isVisible", out.isVisible)
        && boolean(v, "isStartPosition", out.isStartPosition)
        && integer(v, "sortOrder", out.sortOrder);
}

bool parsePositions(const Json &object, QList<PositionEntry> &out)
{
    // The array must exist. An empty array is accepted and yields a floor with no positions.
    const Json *items = array(object, "positions");
    if (!items)
        return false;
    out.reserve(static_cast<qsizetype>(items->size()));
    for (const Json &item : *items) {
        PositionEntry position;
        if (!parsePosition(item, position))
            return false;
        out.append(std::move(position));
    }
    return true;
}

} // namespace

std::optional<FloorDocument> parseFloorDocument(const Json &value)
{
    FloorDocument floor;
    // planFile, width and height may be null but must be present, because textOrNull and
    // numberOrNull fail on a missing key.
    const bool ok = value.is_object()
        && text(value, "id", floor.id)
        && text(value, "name", floor.name)
        && integer(value, "floorNumber", floor.floorNumber)
        && integer(value, "sortOrder", floor.sortOrder)
        && nonEmptyTextOrNull(value, "planFile", floor.planFile)
        && numberOrNull(value, "width", floor.width, /*positiveOnly=*/true)
        && numberOrNull(value, "height", floor.height, /*positiveOnly=*/true)
        && parsePositions(value, floor.positions);
    if (!ok)
        return std::nullopt;
    return floor;
}

} // namespace kavira

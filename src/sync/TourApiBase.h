#pragma once

#include <QString>

#include <optional>

namespace kavira {

// The office address of a property, from the package URL it was downloaded
// from: the URL up to and including the segment that follows "/api/tour/",
// where "/package" comes right after that segment. Where the URL holds that
// shape more than once, the last one counts. Null when it holds none.
// Example: https://office.example/api/tour/t-42/package?v=3 gives
// https://office.example/api/tour/t-42.
std::optional<QString> tourApiBase(const QString &url);

} // namespace kavira

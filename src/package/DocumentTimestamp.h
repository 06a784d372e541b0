#pragma once

#include <string_view>

namespace kavira {

// True when the text is a document timestamp: a real Gregorian
// date, `T`, hh:mm with optional :ss and (only after seconds) a fraction, and
// `Z` or a ±hh[:]mm offset; nothing before or after it.
bool isDocumentTimestamp(std::string_view text);

} // namespace kavira

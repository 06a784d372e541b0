#pragma once

#include <QString>

#include <exception>

namespace kavira {

struct LibraryStrings;

// What the banner says about a failure: a kavira::Error's message, else the
// exception's own text. A failed connection is told in the screen's language,
// with the HTTP client's own text after it. Empty when the failure carries no
// message.
QString failureText(const std::exception &failure, const LibraryStrings &strings);

} // namespace kavira

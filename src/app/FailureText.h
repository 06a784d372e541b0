#pragma once

#include <QString>

#include <exception>

namespace kavira {

struct LibraryStrings;

// What the banner says about a failure: a kavira::Error's message, else the
// exception's own text. A request without a usable answer is told by its
// cause in the screen's language, with the English detail after it, and so
// is a download the disk has no room for or that outgrew its announced size.
// Empty when the failure carries no message.
QString failureText(const std::exception &failure, const LibraryStrings &strings);

} // namespace kavira

#pragma once

#include <QString>

#include <exception>

namespace kavira {

// What the banner says about a failure: a kavira::Error's message, else the
// exception's own text. Empty when the failure carries no message.
QString failureText(const std::exception &failure);

} // namespace kavira

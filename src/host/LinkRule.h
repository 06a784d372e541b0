#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace kavira {

// The link a command line carries: exactly one argument (after the program)
// that parses as an absolute URL whose scheme is `kavira` in any case. The
// link is returned in the URL parser's normalised form; anything else
// carries no link.
std::optional<QString> linkFromArguments(const QStringList &argumentsAfterProgram);

} // namespace kavira

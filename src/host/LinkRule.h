#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace kavira {

// The link a command line carries: exactly one argument (after the program)
// that kaviraLink takes, read by the same URL parser as the import links of
// `kavira link`, so that the viewer accepts exactly the links that command
// accepts. Anything else carries no link.
std::optional<QString> linkFromArguments(const QStringList &argumentsAfterProgram);

} // namespace kavira

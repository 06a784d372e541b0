/*
 * Reads the import link from a command line holding exactly one argument after the program.
 */
#include "host/LinkRule.h"

#include "acquisition/ImportLink.h"

namespace kavira {

std::optional<QString> linkFromArguments(const QStringList &argumentsAfterProgram)
{
    if (argumentsAfterProgram.size() != 1)
        return std::nullopt;
    return kaviraLink(argumentsAfterProgram.first());
}

} // namespace kavira

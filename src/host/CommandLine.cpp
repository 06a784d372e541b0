/*
 * Only a first argument of --demo selects demo mode; everything after it is then taken as demo
 * files, never as a link.
 */
#include "host/CommandLine.h"

#include "host/LinkRule.h"

namespace kavira {

namespace {

const QString kDemoOption = QStringLiteral("--demo");

} // namespace

StartOptions parseCommandLine(const QStringList &argumentsAfterProgram)
{
    StartOptions options;
    if (!argumentsAfterProgram.isEmpty() && argumentsAfterProgram.first() == kDemoOption) {
        options.demoMode = true;
        options.demoFiles = argumentsAfterProgram.mid(1);
        return options;
    }
    options.link = linkFromArguments(argumentsAfterProgram);
    return options;
}

} // namespace kavira

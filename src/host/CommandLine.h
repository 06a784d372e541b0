#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace kavira {

// What the viewer's command line asks for.
struct StartOptions {
    // `--demo` first: everything stays in memory.
    bool demoMode = false;
    // In demo mode, the package files named after `--demo`, imported at start.
    QStringList demoFiles;
    // The import link; a demo command line never carries one.
    std::optional<QString> link;
};

StartOptions parseCommandLine(const QStringList &argumentsAfterProgram);

} // namespace kavira

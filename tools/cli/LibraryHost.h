#pragma once

#include <QString>

#include <memory>

namespace kavira {
class LocalHostServices;
}

namespace kavira::cli {

// The host services the commands open the viewer's library with. Each build
// of the tool brings its own definition: `kavira` the machine's plain ones
// (LibraryHost.cpp); the crash-safety tests build a `kavira` of their own
// whose services can stop at named points of an import, to be killed there.
std::shared_ptr<LocalHostServices> libraryHostServices(const QString &dataDirectory);

} // namespace kavira::cli

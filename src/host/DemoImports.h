#pragma once

#include "library/HostServices.h"

#include <QCoro/QCoroTask>
#include <QStringList>

namespace kavira {

class DesktopHostServices;
class LibraryApp;

// In demo mode the in-memory store reads no file of the machine, so the host
// reads the package files it is given — those named on the command line and
// those dropped on the window — and hands their bytes to the library's demo
// import entry, one after another; a file that cannot be read ends the list.
QCoro::Task<> importIntoDemo(LibraryApp *app, DesktopHostServices *services, QStringList paths);

// Sends the package files dropped on the window to importIntoDemo, for as
// long as the subscription lasts.
Unsubscribe importDropsIntoDemo(LibraryApp *app, DesktopHostServices *services);

} // namespace kavira

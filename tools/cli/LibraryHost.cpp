/*
 * Returns the plain host services for the library at dataDirectory, which never pause.
 */
#include "LibraryHost.h"

#include "library/LocalHostServices.h"

namespace kavira::cli {

std::shared_ptr<LocalHostServices> libraryHostServices(const QString &dataDirectory)
{
    return std::make_shared<LocalHostServices>(dataDirectory);
}

} // namespace kavira::cli

#include "app/LibraryApp.h"

#include "library/HostServices.h"
#include "library/ProductInfo.h"
#include "package/Error.h"

namespace kavira {

namespace {

PlatformProvider providerFor(std::shared_ptr<HostServices> services, bool demoMode)
{
    if (!demoMode)
        return PlatformProvider(std::move(services));
    return PlatformProvider(nullptr, [services](FileFilter filter) { return services->pickFile(std::move(filter)); });
}

} // namespace

LibraryApp::LibraryApp(std::shared_ptr<HostServices> services, bool demoMode, QObject *parent)
    : QObject(parent), m_platforms(providerFor(std::move(services), demoMode))
{
}

QString LibraryApp::productName() const
{
    return kProductName;
}

QCoro::Task<> LibraryApp::start()
{
    try {
        m_platform = co_await m_platforms.platform();
    } catch (const Error &) {
        m_platform.reset();
    }
}

} // namespace kavira

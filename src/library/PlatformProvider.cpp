#include "library/PlatformProvider.h"

#include "core/Error.h"
#include "library/BrowserDemoPlatform.h"
#include "library/DesktopPlatform.h"

#include <QCoro/QCoroFuture>
#include <QPromise>

namespace kavira {

PlatformProvider::PlatformProvider(std::shared_ptr<HostServices> services,
                                   std::function<QCoro::Task<std::optional<QString>>(FileFilter)> demoChooser)
    : m_services(std::move(services)), m_demoChooser(std::move(demoChooser))
{
}

QCoro::Task<std::shared_ptr<Platform>> PlatformProvider::platform()
{
    if (!m_platform) {
        if (m_services)
            m_platform = std::make_shared<DesktopPlatform>(m_services);
        else
            m_platform = std::make_shared<BrowserDemoPlatform>(m_demoChooser);
        QPromise<void> promise;
        m_ready = promise.future();
        promise.start();
        try {
            co_await m_platform->init();
        } catch (const Error &error) {
            promise.setException(error);
        }
        promise.finish();
    }
    // Rethrows the failure of init, for the first request and every later one.
    co_await m_ready;
    // A named copy: QCoro would move a member out of the provider.
    std::shared_ptr<Platform> platform = m_platform;
    co_return platform;
}

} // namespace kavira

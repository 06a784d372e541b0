#pragma once

#include "library/Platform.h"

#include <QFuture>

#include <memory>

namespace kavira {

// Hands out the one Platform of a run. The first request creates it — the
// desktop store on the host services, or the in-memory demo store when there
// are none — and initialises it; every later request gets the same object
// without initialising it again. A failed initialisation is remembered and
// every request fails with it, so nobody works on a store that is not open.
class PlatformProvider {
public:
    // Null services select demo mode; the chooser serves the demo store's
    // open-file dialog.
    explicit PlatformProvider(std::shared_ptr<HostServices> services,
                              std::function<QCoro::Task<std::optional<QString>>(FileFilter)> demoChooser = {});

    QCoro::Task<std::shared_ptr<Platform>> platform();

private:
    std::shared_ptr<HostServices> m_services;
    std::function<QCoro::Task<std::optional<QString>>(FileFilter)> m_demoChooser;
    std::shared_ptr<Platform> m_platform;
    // Finishes when init has ended; requests that arrive while it runs wait on it.
    QFuture<void> m_ready;
};

} // namespace kavira

#pragma once

#include "library/HostServices.h"

#include <QMap>

#include <functional>

namespace kavira::test {

// A host whose connectivity the test switches, as a laptop that loses its
// network and finds it again: every subscriber hears each change. Online
// until told otherwise.
template<typename Host>
class SwitchableConnectivity : public Host {
public:
    using Host::Host;

    void setOnline(bool online)
    {
        if (online == m_online)
            return;
        m_online = online;
        const auto callbacks = m_connectivityCallbacks;
        for (const auto &callback : callbacks)
            callback(online);
    }
    qsizetype connectivitySubscribers() const { return m_connectivityCallbacks.size(); }

    bool isOnline() const override { return m_online; }

    Unsubscribe subscribeConnectivity(std::function<void(bool online)> callback) override
    {
        const int key = m_nextConnectivityKey++;
        m_connectivityCallbacks.insert(key, std::move(callback));
        return [this, key] { m_connectivityCallbacks.remove(key); };
    }

private:
    bool m_online = true;
    QMap<int, std::function<void(bool)>> m_connectivityCallbacks;
    int m_nextConnectivityKey = 0;
};

} // namespace kavira::test

#pragma once

#include <QNetworkInformation>

namespace kavira {

// Whether a reachability the system reports counts as online for the
// office sync. Only a machine that knows it has no network is offline: an
// office may stand on the local network or the site's intranet, and a
// status that cannot be told must not hold the leads back, since a request
// that fails only waits for the next sync.
bool countsAsOnline(QNetworkInformation::Reachability reachability);

} // namespace kavira

/*
 * Decides online status: every reachability except Disconnected counts as online.
 */
#include "host/Reachability.h"

namespace kavira {

bool countsAsOnline(QNetworkInformation::Reachability reachability)
{
    return reachability != QNetworkInformation::Reachability::Disconnected;
}

} // namespace kavira

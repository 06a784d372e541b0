/*
 * Decides whether an update exists by comparing the published latest version with the installed
 * one, and names that result for scripts.
 */
#include "acquisition/UpdateCheck.h"

namespace kavira {

UpdateCheckResult compareWithInstalled(const PackageInfo &info, qint64 installedVersion)
{
    if (info.latestVersion && *info.latestVersion > installedVersion)
        return UpdateCheckResult::Available;
    return UpdateCheckResult::UpToDate;
}

QString updateCheckResultName(UpdateCheckResult state)
{
    return state == UpdateCheckResult::Available ? QStringLiteral("available") : QStringLiteral("up-to-date");
}

} // namespace kavira

#pragma once

#include "acquisition/PackageInfo.h"

namespace kavira {

// What an update check found for an installed property.
enum class UpdateCheckResult {
    UpToDate,  // the office's latest version is the installed one, or older
    Available, // the office publishes a newer version
};

// Compares what the office publishes with the installed version: only a
// latest version greater than the installed one is an update.
UpdateCheckResult compareWithInstalled(const PackageInfo &info, qint64 installedVersion);

// The result.s name as scripts read it: "up-to-date" or "available".
QString updateCheckResultName(UpdateCheckResult state);

} // namespace kavira

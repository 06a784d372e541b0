#pragma once

#include "acquisition/PackageInfo.h"

#include <QCoro/QCoroTask>
#include <QString>

namespace kavira {

// The package-info address that belongs to a package URL: an ending
// "/package" or "/package/", with any query after it, becomes
// "/package-info". A URL without that ending is returned unchanged.
QString packageInfoUrl(const QString &packageUrl);

// Asks the office what it publishes about a tour (a GET of the package-info
// URL, with no headers of our own). Fails with kavira::Error carrying a
// message for the user: the office's own `error` text, "The tour is not
// available ({status})", kNoPackageInfoMessage, or the network's message
// when no answer came at all. No time limit of its own.
QCoro::Task<PackageInfo> fetchPackageInfo(QString url);

// A bad status, a body that is not JSON, or `ok` not true without an error text.
QString tourNotAvailableMessage(int status);
// A successful answer without `data`, or with null there.
inline const QString kNoPackageInfoMessage = QStringLiteral("The office sent no package information");

} // namespace kavira

#pragma once

#include "acquisition/PackageInfo.h"
#include "acquisition/StallWatch.h"

#include <QCoro/QCoroTask>
#include <QString>

namespace kavira {

// The package-info address that belongs to a package URL: an ending
// "/package" or "/package/", with any query after it, becomes
// "/package-info". A URL without that ending is returned unchanged.
QString packageInfoUrl(const QString &packageUrl);

// The most of a package-info answer that is read; a longer one counts as no
// answer the office meant (a list of versions takes a few kilobytes).
inline constexpr qint64 kMaxPackageInfoSize = 4 << 20;

// Asks the office what it publishes about a tour (a GET of the package-info
// URL, as the link reader reads it, with no headers of our own; redirects
// followed as a download follows them). Fails with kavira::Error carrying a
// message for the user: the office's own `error` text, "The tour is not
// available ({status})", kNoPackageInfoMessage, or a TransportError when
// no answer came at all, named by its cause. A request that receives
// nothing for `stallLimit` fails as a silent peer.
QCoro::Task<PackageInfo> fetchPackageInfo(QString url, std::chrono::milliseconds stallLimit = networkStallLimit());

// A bad status, a body that is not JSON, or `ok` not true without an error text.
QString tourNotAvailableMessage(int status);
// A successful answer without `data`, or with null there.
inline const QString kNoPackageInfoMessage = QStringLiteral("The office sent no package information");

} // namespace kavira

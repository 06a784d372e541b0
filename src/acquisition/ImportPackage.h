#pragma once

#include "acquisition/ImportOptions.h"
#include "acquisition/ImportOutcome.h"
#include "library/Platform.h"
#include "package/PackageContents.h"
#include "package/PackageSource.h"
#include <QCoro/QCoroTask>

#include <memory>
#include <optional>

namespace kavira {

// The failure of a write while installing, shown to the user as it stands;
// the write's own error is kept as its cause.
inline const QString kSavingFailedMessage =
    QStringLiteral("Saving the property failed — the disk may be full. Free some space and try again.");

// Turns a package (bytes in memory, or a file read where it lies) into an
// installed property: verifies and loads it,
// and installs them unless a copy of the project is installed already, in
// which case it asks (NeedsConfirmation) or, with autoReplace, replaces it.
// The one entry point for every source of package bytes. Fails with
// kavira::Error for what is not the package's fault (an unreadable entry,
// the store). Imports run one after another (see ImportQueue).
QCoro::Task<ImportOutcome> importPackage(std::shared_ptr<Platform> platform, PackageSource package,
                                         ImportOptions options = {});

// Writes the package's files beside the installed copy, then puts them in
// its place and stores the record in one step of the store. A failed write
// drops only the new files and fails with kSavingFailedMessage, and a file
// that cannot be read from the package (changed since it was verified)
// drops them and fails with the reader's error: either way an installed
// copy and its record stay as they were.
// Returns the record as built, with the source URL passed in, even where the
// store keeps an older one.
QCoro::Task<PropertyRecord> installProperty(std::shared_ptr<Platform> platform,
                                            std::shared_ptr<const PackageContents> contents,
                                            std::optional<QString> sourceUrl);

} // namespace kavira

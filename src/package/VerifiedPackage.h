#pragma once

#include "package/ChecksumList.h"
#include "package/PackageFiles.h"
#include "package/PackageManifest.h"
#include "package/PackageSource.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QStringList>

#include <optional>

namespace kavira {

// The success result of verifyPackage.
struct VerifiedPackage {
    PackageManifest manifest;
    ChecksumList checksums;
    PackageFiles files; // every listed file, in the order of the checksum list
};

// verifyPackage's result: ok with the package, or the messages in the order
// they arose.
struct VerificationResult {
    std::optional<VerifiedPackage> package;
    QStringList errors;

    bool ok() const { return package.has_value(); }
};

// The twelve verification steps on a worker thread. The listed entries are
// read from the package piece by piece and hashed on every core; their bytes
// are not kept (the package's files read them again from the package when
// asked). Fails with kavira::Error (the reader's message) when an entry
// cannot be read or inflated, or its declared size cannot be held in memory;
// of several such entries, the first in list order.
QCoro::Task<VerificationResult> verifyPackage(PackageSource source);

// The same on the calling thread (and helpers of its own). For worker
// threads and tools (fuzzing, benchmarks); code on the UI thread awaits
// verifyPackage.
VerificationResult verifyPackageBlocking(const PackageSource &source);

} // namespace kavira

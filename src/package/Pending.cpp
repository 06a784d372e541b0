// Temporary: lets the tree link while the implementations land (removed with them).
#include "package/DocumentTimestamp.h"
#include "package/Error.h"
#include "package/PackageContents.h"
#include "package/PackageWriter.h"
#include "package/VerifiedPackage.h"

namespace kavira {
// Each of these functions throws kavira::Error "not implemented yet" whatever its arguments, so no
// call returns a value.
bool isDocumentTimestamp(std::string_view) { throw Error(QStringLiteral("not implemented yet")); }
VerificationResult verifyPackageBlocking(const QByteArray &) { throw Error(QStringLiteral("not implemented yet")); }
LoadResult loadPackageBlocking(const QByteArray &) { throw Error(QStringLiteral("not implemented yet")); }
// The co_return after the throw makes this body a coroutine, so its QCoro::Task return type is
// produced by the coroutine machinery rather than by a return statement.
QCoro::Task<VerificationResult> verifyPackage(QByteArray) { throw Error(QStringLiteral("not implemented yet")); co_return {}; }
QCoro::Task<LoadResult> loadPackage(QByteArray) { throw Error(QStringLiteral("not implemented yet")); co_return {}; }
QByteArray writePackage(const QList<PackageSourceFile> &, const PackOptions &) { throw Error(QStringLiteral("not implemented yet")); }
QList<PackageSourceFile> readPackageFolder(const QString &) { throw Error(QStringLiteral("not implemented yet")); }
} // namespace kavira

#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

namespace kavira {

// Which files count as tour packages, judged by name. A package is a
// `.kavira` file; the demo store, which stands in for a browser where a
// downloaded package may have been saved as a plain ZIP archive, takes
// `.zip` files too. Every open-file dialog, drop and command that decides by
// name asks here, so the two rules are written once.
enum class PackageFileRule { KaviraOnly, KaviraOrZip };

// The name of the open-file dialog's filter for packages.
inline const QString kPackageFilterName = QStringLiteral("Kavira package");

// The extensions the rule takes, without the dot, in lower case.
QStringList packageFileExtensions(PackageFileRule rule);

// Whether `name`, a file name or a path, ends in a dot and one of the rule's
// extensions, in any letter case (A.KAVIRA is a package).
bool isPackageFileName(QStringView name, PackageFileRule rule);

// The paths among `paths` that name packages, in their order: what a drop
// on the window imports.
QStringList packageFilePaths(const QStringList &paths, PackageFileRule rule);

} // namespace kavira

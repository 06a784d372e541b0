/*
 * Decides whether a name is a package by its extension alone. Each rule maps to its list of
 * extensions, and a name matches when it ends in '.' plus one of them, in any case.
 */
#include "package/PackageFileName.h"

#include <algorithm>
#include <iterator>

namespace kavira {

QStringList packageFileExtensions(PackageFileRule rule)
{
    switch (rule) {
    case PackageFileRule::KaviraOnly: return {QStringLiteral("kavira")};
    case PackageFileRule::KaviraOrZip: return {QStringLiteral("kavira"), QStringLiteral("zip")};
    }
    // Reached only for a value outside the enum; it yields no extensions, so no name matches.
    return {};
}

bool isPackageFileName(QStringView name, PackageFileRule rule)
{
    const QStringList extensions = packageFileExtensions(rule);
    return std::any_of(extensions.cbegin(), extensions.cend(), [name](const QString &extension) {
        // "tour.KAVIRA" matches; a bare "kavira" without a dot does not.
        return name.endsWith(QLatin1Char('.') + extension, Qt::CaseInsensitive);
    });
}

QStringList packageFilePaths(const QStringList &paths, PackageFileRule rule)
{
    QStringList packages;
    std::copy_if(paths.cbegin(), paths.cend(), std::back_inserter(packages),
                 [rule](const QString &path) { return isPackageFileName(path, rule); });
    return packages;
}

} // namespace kavira

/*
 * Turns a package-info answer's data object into a PackageInfo without ever failing, since a value
 * of the wrong JSON kind only leaves its field absent. A non-object gives an empty info, and a
 * missing or non-array versions list leaves only the latest version filled.
 */
#include "acquisition/PackageInfo.h"

#include "package/DocumentRules.h"

namespace kavira {

namespace {

std::optional<qint64> integerField(const Json &object, const char *key)
{
    const auto it = object.find(key);
    if (it == object.end() || !it->is_number())
        return std::nullopt;
    const double value = jsonNumber(*it);
    if (!rules::isIntegral(value))
        return std::nullopt;
    return rules::toInteger(value);
}

std::optional<QString> textField(const Json &object, const char *key)
{
    const auto it = object.find(key);
    if (it == object.end() || !it->is_string())
        return std::nullopt;
    return jsonString(*it);
}

} // namespace

PackageInfo packageInfoFromJson(const Json &data)
{
    PackageInfo info;
    if (!data.is_object())
        return info;
    info.latestVersion = integerField(data, "latestVersion");
    const auto versions = data.find("versions");
    if (versions == data.end() || !versions->is_array())
        return info;
    for (const Json &entry : *versions) {
        if (!entry.is_object())
            continue;
        const std::optional<qint64> version = integerField(entry, "version");
        // Only the version decides whether an entry is kept; its other three fields may each be
        // absent on their own.
        if (!version)
            continue;
        info.versions.append(PackageVersionInfo{*version, textField(entry, "publishedAt"),
                                                integerField(entry, "assetCount"), integerField(entry, "fileSize")});
    }
    return info;
}

} // namespace kavira

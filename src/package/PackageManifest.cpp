/*
 * Validates a parsed manifest. Every field is checked in a fixed order, and each one adds its own
 * message, so a manifest with several faults reports them all. Only when no field fails is the
 * format version compared with the supported one, and the manifest is returned only if that passes
 * too. Semver strings are checked for form here and compared group by group as unbounded decimal
 * numbers.
 */
#include "package/PackageManifest.h"

#include "package/DocumentRules.h"
#include "package/DocumentTimestamp.h"


namespace kavira {

namespace {

// digits.digits.digits with ASCII digits, nothing around it.
bool isSemverForm(QStringView text)
{
    int groups = 1;
    qsizetype digitsInGroup = 0;
    for (QChar c : text) {
        if (c == u'.') {
            if (digitsInGroup == 0)
                return false;
            ++groups;
            digitsInGroup = 0;
        } else if (c >= u'0' && c <= u'9') {
            ++digitsInGroup;
        } else {
            return false;
        }
    }
    // Traces: "1.2.3" ends with 3 groups and digits in the last, so it passes. "1..2" fails at the
    // second dot, "1.2" has only 2 groups, and "1.2.3." ends with an empty group.
    return groups == 3 && digitsInGroup > 0;
}

// Collects the manifest's messages, one per faulty field, in the order the
// fields are checked.
class ManifestChecker {
public:
    // Holds a reference to the manifest object, so the checker must not outlive the value it
    // reads.
    explicit ManifestChecker(const Json &value) : m_value(value) {}

    QStringList errors;

    const Json *field(const char *key) const
    {
        const auto found = m_value.find(key);
        return found == m_value.end() ? nullptr : &*found;
    }

    void add(const char *key, const QString &message)
    {
        // Messages take the form "key: message", e.g. "projectName: Required".
        errors << QStringLiteral("%1: %2").arg(QLatin1String(key), message);
    }

    void literal(const char *key, const char *expected, QString &out)
    {
        const Json *value = field(key);
        // A missing key, a non-string and a wrong string all get the same single message.
        if (!value || !value->is_string() || value->get_ref<const std::string &>() != expected)
            return add(key, QStringLiteral("Invalid literal value, expected \"%1\"").arg(QLatin1String(expected)));
        out = jsonString(*value);
    }

    bool string(const char *key, QString &out)
    {
        const Json *value = field(key);
        if (!value) {
            add(key, QStringLiteral("Required"));
            return false;
        }
        if (!value->is_string()) {
            add(key, QStringLiteral("Expected string, received %1").arg(jsonKindName(*value)));
            return false;
        }
        out = jsonString(*value);
        return true;
    }

    void semver(const char *key, QString &out)
    {
        // A missing or non-string value already got its message from string(), so the semver
        // message is added only for a real string.
        if (string(key, out) && !isSemverForm(out))
            add(key, QStringLiteral("expected semver x.y.z"));
    }

    void nonEmpty(const char *key, QString &out)
    {
        // An empty string is a string, so it passes string() and gets only this message.
        if (string(key, out) && out.isEmpty())
            add(key, QStringLiteral("String must contain at least 1 character(s)"));
    }

    // Type, then integral, then range; each failing check adds its message.
    void integer(const char *key, qint64 &out, bool strictlyPositive)
    {
        const Json *value = field(key);
        if (!value)
            return add(key, QStringLiteral("Required"));
        if (!value->is_number())
            return add(key, QStringLiteral("Expected number, received %1").arg(jsonKindName(*value)));
        const double n = jsonNumber(*value);
        // Checks are not exclusive. -1.5 for totalSize gives both "Expected integer, received
        // float" and "Number must be greater than or equal to 0".
        if (!rules::isIntegral(n))
            add(key, QStringLiteral("Expected integer, received float"));
        if (strictlyPositive && !(n > 0))
            add(key, QStringLiteral("Number must be greater than 0"));
        if (!strictlyPositive && !(n >= 0))
            add(key, QStringLiteral("Number must be greater than or equal to 0"));
        // out is written even after a failed check. The manifest is discarded whenever any message
        // exists, so that value is never returned.
        out = rules::toInteger(n);
    }

    void timestamp(const char *key, QString &out)
    {
        const Json *value = field(key);
        // Unlike the other fields, a missing createdAt is reported as "Invalid input", not
        // "Required".
        if (!value || !value->is_string())
            return add(key, QStringLiteral("Invalid input"));
        if (!isDocumentTimestamp(value->get_ref<const std::string &>()))
            return add(key, QStringLiteral("Invalid datetime"));
        out = jsonString(*value);
    }

    void sha256Enum(const char *key, QString &out)
    {
        const Json *value = field(key);
        if (!value)
            return add(key, QStringLiteral("Required"));
        if (!value->is_string())
            return add(key, QStringLiteral("Expected 'sha256', received %1").arg(jsonKindName(*value)));
        out = jsonString(*value);
        // The value is stored before the comparison, so a wrong string such as "md5" appears in
        // its own message.
        if (out != QLatin1String("sha256"))
            add(key, QStringLiteral("Invalid enum value. Expected 'sha256', received '%1'").arg(out));
    }

private:
    const Json &m_value;
};

// A digit group as a number without leading zeros, compared by length then
// digit by digit, so any length of digits compares correctly.
int compareGroups(QStringView a, QStringView b)
{
    // Leading zeros are stripped but one digit is always kept, so "000" becomes "0". Example:
    // "010" against "9" compares "10" with "9", and the longer string is greater.
    while (a.size() > 1 && a.front() == u'0')
        a = a.sliced(1);
    while (b.size() > 1 && b.front() == u'0')
        b = b.sliced(1);
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    return a.compare(b);
}

} // namespace

ManifestValidation validateManifest(const Json &value)
{
    ManifestValidation result;
    if (!value.is_object()) {
        result.errors << QStringLiteral("<root>: Expected object, received %1").arg(jsonKindName(value));
        return result;
    }
    PackageManifest manifest;
    ManifestChecker check(value);
    check.literal("formatName", "kavira", manifest.formatName);
    check.semver("formatVersion", manifest.formatVersion);
    check.nonEmpty("projectId", manifest.projectId);
    check.integer("projectVersion", manifest.projectVersion, /*strictlyPositive=*/true);
    check.nonEmpty("projectName", manifest.projectName);
    check.timestamp("createdAt", manifest.createdAt);
    check.semver("minimumViewerVersion", manifest.minimumViewerVersion);
    check.nonEmpty("entryFile", manifest.entryFile);
    check.integer("totalSize", manifest.totalSize, false);
    check.integer("assetCount", manifest.assetCount, false);
    check.sha256Enum("checksumAlgorithm", manifest.checksumAlgorithm);
    // Field messages end validation here, so the version check never runs on a malformed
    // formatVersion.
    if (!check.errors.isEmpty()) {
        result.errors = check.errors;
        return result;
    }
    if (!isFormatSupported(manifest.formatVersion)) {
        result.errors << QStringLiteral("unsupported format version %1 (viewer supports up to %2)")
                             .arg(manifest.formatVersion, kSupportedFormatVersion);
        return result;
    }
    result.manifest = std::move(manifest);
    return result;
}

bool isFormatSupported(QStringView version, QStringView supported)
{
    // Both strings must have the semver form first, because the split below indexes three groups
    // directly.
    if (!isSemverForm(version) || !isSemverForm(supported))
        return false;
    const QList<QStringView> v = version.split(u'.');
    const QList<QStringView> s = supported.split(u'.');
    // The major groups must be equal; then minor and patch together may not exceed the supported
    // ones. With "1.2.0" supported, "1.1.9" passes, "1.2.1" fails and "2.0.0" fails.
    if (compareGroups(v[0], s[0]) != 0)
        return false;
    const int minor = compareGroups(v[1], s[1]);
    return minor < 0 || (minor == 0 && compareGroups(v[2], s[2]) <= 0);
}

} // namespace kavira

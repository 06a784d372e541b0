// kavira check-update [--json] PROJECT_ID
// Asks the office whether a newer version of an installed property exists.

#include "Commands.h"

#include "acquisition/FetchPackageInfo.h"
#include "acquisition/UpdateCheck.h"
#include "core/Error.h"
#include "i18n/LibraryStrings.h"
#include "i18n/ShownText.h"
#include "i18n/VersionLine.h"
#include "library/DesktopPlatform.h"

#include <QCommandLineParser>

namespace kavira::cli {

namespace {

// The states, version lines and exit statuses listed here are the ones checkUpdateCommand prints
// and returns below.
const char kUsage[] =
    "usage: kavira check-update [--json] PROJECT_ID\n"
    "\n"
    "Runs the update check of the library screen on an installed property that\n"
    "was downloaded from a link: asks the office at its source URL for the\n"
    "published versions and prints\n"
    "  up to date (v{installed})\n"
    "  v{latest} available (installed v{installed})\n"
    "followed by the published versions as the update dialog lists them:\n"
    "  v{version} · {date} · {n} files · {size} · installed\n"
    "\n"
    "  --json   print {\"state\": \"up-to-date\" or \"available\", \"installedVersion\",\n"
    "           \"latestVersion\", \"versions\": [{\"version\", \"publishedAt\",\n"
    "           \"assetCount\", \"fileSize\"}, ...]} instead (null where absent)\n"
    "\n"
    "Exit status: 0 checked (either state), 1 not installed or no source URL,\n"
    "2 wrong usage or the check failed (\"error: {message}\").";

// The line of the update dialog in English, for the terminal.
QString plainVersionLine(const PackageVersionInfo &version, qint64 installedVersion)
{
    // The dialog's line is built from the English library strings and passed through
    // withoutIsolates for the terminal. The last field is true only for the version equal to the
    // installed one, which adds the "installed" mark, e.g. published 3 with installed 3.
    return withoutIsolates(versionLine({version.version, version.publishedAt, version.assetCount, version.fileSize,
                                        version.version == installedVersion},
                                       libraryStrings(u"en")));
}

// An absent value becomes JSON null, as --json promises, e.g. no fileSize gives "fileSize": null.
Json nullableNumber(const std::optional<qint64> &value)
{
    return value ? Json(*value) : Json(nullptr);
}

// Versions keep the order of info.versions. installedVersion is always a number, while
// latestVersion is null when the package info has none.
Json toJson(UpdateCheckResult result, const PackageInfo &info, qint64 installedVersion)
{
    Json versions = Json::array();
    for (const PackageVersionInfo &version : info.versions) {
        Json entry = Json::object();
        entry["version"] = version.version;
        entry["publishedAt"] = jsonNullable(version.publishedAt);
        entry["assetCount"] = nullableNumber(version.assetCount);
        entry["fileSize"] = nullableNumber(version.fileSize);
        versions.push_back(entry);
    }
    Json object = Json::object();
    object["state"] = jsonText(updateCheckResultName(result));
    object["installedVersion"] = installedVersion;
    object["latestVersion"] = nullableNumber(info.latestVersion);
    object["versions"] = versions;
    return object;
}

} // namespace

QCoro::Task<int> checkUpdateCommand(QStringList args)
{
    const QString command = QStringLiteral("check-update");
    QCommandLineParser parser;
    const QCommandLineOption jsonOption(QStringLiteral("json"));
    parser.addOption(jsonOption);
    // parseArguments has already answered --help or a wrong option; its status ends the command.
    if (const auto done = parseArguments(parser, command, args, kUsage))
        co_return *done;
    if (parser.positionalArguments().size() != 1)
        co_return usageError(command, QStringLiteral("give exactly one project id"));
    const QString projectId = parser.positionalArguments().first();

    QCoro::Task<ViewerLibrary> opening = openViewerLibrary();
    const ViewerLibrary library = co_await std::move(opening);
    QCoro::Task<std::optional<PropertyRecord>> looking = library.platform->getProperty(projectId);
    const std::optional<PropertyRecord> record = co_await std::move(looking);
    // Both lookups that fail exit with 1 on stdout, while a failed fetch goes to stderr with 2.
    if (!record) {
        printOut(QStringLiteral("not installed: %1").arg(projectId));
        co_return 1;
    }
    if (!record->sourceUrl) {
        printOut(QStringLiteral("no source URL: %1 was not downloaded from a link").arg(projectId));
        co_return 1;
    }

    PackageInfo info;
    try {
        // The package info is asked for at the URL that packageInfoUrl derives from the recorded
        // source URL. Any kavira::Error from the fetch becomes status 2.
        QCoro::Task<PackageInfo> fetching = fetchPackageInfo(packageInfoUrl(*record->sourceUrl));
        info = co_await std::move(fetching);
    } catch (const Error &error) {
        printErr(QStringLiteral("error: %1").arg(error.message()));
        co_return 2;
    }

    const UpdateCheckResult result = compareWithInstalled(info, record->version);
    // JSON output is indented by two spaces and exits with 0 in either state, like the text
    // output.
    if (parser.isSet(jsonOption)) {
        printOut(QString::fromStdString(toJson(result, info, record->version).dump(2)));
        co_return 0;
    }
    if (result == UpdateCheckResult::Available)
        printOut(QStringLiteral("v%1 available (installed v%2)").arg(*info.latestVersion).arg(record->version));
    else
        printOut(QStringLiteral("up to date (v%1)").arg(record->version));
    // Each published version follows the state line, indented by two spaces.
    for (const PackageVersionInfo &version : info.versions)
        printOut(QStringLiteral("  ") + plainVersionLine(version, record->version));
    co_return 0;
}

} // namespace kavira::cli

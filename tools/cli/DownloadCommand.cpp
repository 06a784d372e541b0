// kavira download [--name NAME] [--replace] [--json] URL
// Downloads a package as an import link does, and imports it.

#include "CancelOnSignals.h"
#include "Commands.h"
#include "LibraryHost.h"
#include "ProgressBar.h"

#include "acquisition/DownloadPackage.h"
#include "acquisition/ImportPackage.h"
#include "acquisition/UrlParser.h"
#include "library/DesktopPlatform.h"
#include "library/LocalHostServices.h"
#include "library/ProductInfo.h"

#include <QCommandLineParser>

namespace kavira::cli {

namespace {

const char kUsage[] =
    "usage: kavira download [--name NAME] [--replace] [--json] URL\n"
    "\n"
    "Downloads the package at URL (http or https) the way the viewer does for\n"
    "an import link: up to three attempts, 1.5 s apart, each resuming where the\n"
    "last one broke off. Then installs it into the viewer's library with URL as\n"
    "its source, and prints one line:\n"
    "  imported {name} v{version}\n"
    "  updated {name} v{from} → v{to}\n"
    "  invalid: {first message}\n"
    "  already installed: {name} v{installed} (the download has v{incoming}); use --replace\n"
    "  cancelled\n"
    "or \"error: {message}\" on standard error. On a terminal, standard error\n"
    "shows the download's progress.\n"
    "\n"
    "  --name NAME   what the progress line calls the property (default \"property\")\n"
    "  --replace     replace an installed copy of the project without asking\n"
    "  --json        print one JSON object instead: status (imported, updated,\n"
    "                invalid, needs-confirmation, error or cancelled), error (for\n"
    "                error), errors (for invalid), received, total (null when\n"
    "                unknown) and attempts\n"
    "\n"
    "SIGINT or SIGTERM during the download cancels it: nothing is imported and\n"
    "nothing is written. Once the download is complete, the import runs to its end.\n"
    "\n"
    "Exit status: 0 imported or updated, 1 invalid package, 2 wrong usage or a\n"
    "download or import error, 3 already installed (needs --replace), 4 cancelled.";

// Status 4 is kept apart from the 0 to 3 that describeImportOutcome and reportError give.
constexpr int kCancelled = 4;

// What the download did, for the report at the end.
struct Transfer {
    // The callbacks below keep this updated, so a report made after an error or a cancellation
    // still shows the last progress seen.
    DownloadProgress progress;
    // The number of the attempt last started, e.g. 2 after one retry; 0 when no attempt began.
    int attempts = 0;
};

QString statusName(ImportOutcome::Status status)
{
    switch (status) {
    case ImportOutcome::Status::Imported: return QStringLiteral("imported");
    case ImportOutcome::Status::Updated: return QStringLiteral("updated");
    case ImportOutcome::Status::Invalid: return QStringLiteral("invalid");
    case ImportOutcome::Status::NeedsConfirmation: break;
    }
    // Reached for NeedsConfirmation, the outcome that exits with 3.
    return QStringLiteral("needs-confirmation");
}

// The --json object; `details` holds error or errors, placed after status.
void printJson(const QString &status, const Json &details, const Transfer &transfer)
{
    Json object = Json::object();
    object["status"] = jsonText(status);
    // Each member of details, e.g. "error" or "errors", is copied into the report object.
    for (const auto &[key, value] : details.items())
        object[key] = value;
    object["received"] = transfer.progress.received;
    object["total"] = transfer.progress.total ? Json(*transfer.progress.total) : Json(nullptr);
    object["attempts"] = transfer.attempts;
    printOut(QString::fromStdString(object.dump(2)));
}

int reportError(bool json, const QString &message, const Transfer &transfer)
{
    if (json)
        printJson(QStringLiteral("error"), Json{{"error", jsonText(message)}}, transfer);
    else
        printErr(QStringLiteral("error: %1").arg(message));
    return 2;
}

int reportOutcome(bool json, const ImportOutcome &outcome, const Transfer &transfer)
{
    // The JSON path prints only the object, but it returns the same status as the text line.
    const auto [line, status] = describeImportOutcome(outcome, QStringLiteral("the download"));
    if (!json) {
        printOut(line);
    } else if (outcome.status == ImportOutcome::Status::Invalid) {
        Json errors = Json::array();
        for (const QString &error : outcome.errors)
            errors.push_back(jsonText(error));
        printJson(statusName(outcome.status), Json{{"errors", errors}}, transfer);
    } else {
        printJson(statusName(outcome.status), Json::object(), transfer);
    }
    return status;
}

} // namespace

QCoro::Task<int> downloadCommand(QStringList args)
{
    const QString command = QStringLiteral("download");
    QCommandLineParser parser;
    const QCommandLineOption nameOption(QStringLiteral("name"), {}, QStringLiteral("NAME"));
    const QCommandLineOption replaceOption(QStringLiteral("replace"));
    const QCommandLineOption jsonOption(QStringLiteral("json"));
    parser.addOptions({nameOption, replaceOption, jsonOption});
    if (const auto done = parseArguments(parser, command, args, kUsage))
        co_return *done;
    if (parser.positionalArguments().size() != 1)
        co_return usageError(command, QStringLiteral("give exactly one URL"));
    const QString url = parser.positionalArguments().first();
    if (!isAbsoluteHttpUrl(url))
        co_return usageError(command, QStringLiteral("not an http or https URL: %1").arg(url));
    const bool json = parser.isSet(jsonOption);

    Transfer transfer;
    ProgressBar bar(parser.isSet(nameOption) ? parser.value(nameOption) : QStringLiteral("property"));
    DownloadOptions options;
    options.cancellation = std::make_shared<Cancellation>();
    // The callbacks capture transfer and bar by reference; both live in the coroutine frame until
    // the command returns.
    options.onProgress = [&](const DownloadProgress &progress) {
        transfer.progress = progress;
        bar.show(progress);
    };
    options.onAttempt = [&](int attempt) { transfer.attempts = attempt; };
    // Each failed attempt that will be retried is noted through the bar, with its number and
    // message.
    options.onRetry = [&](int attempt, const Error &error) {
        bar.note(QStringLiteral("attempt %1 failed: %2; trying again").arg(attempt).arg(error.message()));
    };
    // From here on, a signal triggers options.cancellation, and a cancelled download arrives below
    // as DownloadCancelled.
    const CancelOnSignals cancelOnSignals(options.cancellation);

    // The package goes to a file in the library's staging folder, which
    // goes again when the import is over, or at once when the download
    // fails; folders made only for it go with it.
    PackageSource package;
    // The result is recorded rather than reported inside the handlers, so the progress bar is
    // cleared once before any output.
    bool cancelled = false;
    std::optional<Error> failure;
    try {
        QCoro::Task<std::shared_ptr<const DownloadFolder>> making =
            DownloadFolder::create(libraryHostServices(perUserDataDirectory()));
        std::shared_ptr<const DownloadFolder> folder = co_await std::move(making);
        QCoro::Task<PackageSource> downloading = downloadPackage(url, std::move(folder), options);
        package = co_await std::move(downloading);
    } catch (const DownloadCancelled &) {
        cancelled = true;
    } catch (const Error &error) {
        failure = error;
    }
    // The progress line goes before the final line or JSON, so the two do not mix on a terminal.
    bar.clear();
    if (cancelled) {
        if (json)
            printJson(QStringLiteral("cancelled"), Json::object(), transfer);
        else
            printOut(QStringLiteral("cancelled"));
        co_return kCancelled;
    }
    if (failure)
        co_return reportError(json, failure->message(), transfer);

    // The library is opened only now, so a failed or cancelled download
    // leaves nothing on disk, not even an empty library.
    try {
        QCoro::Task<ViewerLibrary> opening = openViewerLibrary();
        const ViewerLibrary library = co_await std::move(opening);
        ImportOptions importOptions;
        // The URL is recorded as the property's source; check-update refuses a property that has
        // none.
        importOptions.sourceUrl = url;
        importOptions.autoReplace = parser.isSet(replaceOption);
        QCoro::Task<ImportOutcome> importing = importPackage(library.platform, std::move(package), importOptions);
        const ImportOutcome outcome = co_await std::move(importing);
        co_return reportOutcome(json, outcome, transfer);
    } catch (const Error &error) {
        failure = error;
    }
    // Reached only from the catch above, so failure is always set here.
    co_return reportError(json, failure->message(), transfer);
}

} // namespace kavira::cli

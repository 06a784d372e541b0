// kavira sync [--json] [--stall-timeout SECONDS]
// One office sync of the viewer's whole library, now.

#include "Commands.h"

#include "library/DesktopPlatform.h"
#include "package/Json.h"
#include "sync/SyncRunner.h"

#include <QCommandLineParser>
#include <QCoro/QCoroTimer>

#include <chrono>

namespace kavira::cli {

namespace {

const char kUsage[] =
    "usage: kavira sync [--json] [--stall-timeout SECONDS]\n"
    "\n"
    "Sends the pending leads and view events of the viewer's library to the\n"
    "offices of their properties, as the viewer does when it is online, and\n"
    "whatever the machine's connectivity status says. Items of properties\n"
    "that were never downloaded have no office and stay pending. While the\n"
    "viewer or another kavira sync is syncing the same library, waits for it\n"
    "to end first. Prints\n"
    "  {leads} leads and {events} events sent, {pending} pending\n"
    "and then each failed request on its own line.\n"
    "\n"
    "  --json   one JSON object instead: leadsSynced, eventsSynced,\n"
    "           pendingAfter and errors (a list of texts)\n"
    "  --stall-timeout SECONDS\n"
    "           a request to an office during which nothing arrives for this\n"
    "           long fails as one without an answer (default 30); a slow\n"
    "           answer that keeps arriving is never cut\n"
    "\n"
    "Exit status: 0 the sync ran (also when some requests failed), 2 wrong\n"
    "usage or the sync could not run (the message says why).";

// The pause between attempts while another sync holds the library; at 250 ms that is four attempts
// a second.
constexpr std::chrono::milliseconds kRetryPause{250};

// Builds the --json object with the keys the usage text names; each error text becomes one string
// of the list, in the runner's order.
Json toJson(const SyncResult &result)
{
    Json errors = Json::array();
    for (const QString &error : result.errors)
        errors.push_back(error.toStdString());
    Json object = Json::object();
    object["leadsSynced"] = result.leadsSynced;
    object["eventsSynced"] = result.eventsSynced;
    object["pendingAfter"] = result.pendingAfter;
    object["errors"] = std::move(errors);
    return object;
}

} // namespace

QCoro::Task<int> syncCommand(QStringList args)
{
    const QString name = QStringLiteral("sync");
    QCommandLineParser parser;
    const QCommandLineOption jsonOption(QStringLiteral("json"));
    // Takes a value; when the option is not set, stallTimeout keeps kOfficeStallTimeout.
    const QCommandLineOption stallOption(QStringLiteral("stall-timeout"), QString(), QStringLiteral("seconds"));
    parser.addOption(jsonOption);
    parser.addOption(stallOption);
    if (const auto done = parseArguments(parser, name, args, kUsage))
        co_return *done;
    if (!parser.positionalArguments().isEmpty())
        co_return usageError(name, QStringLiteral("unexpected argument %1").arg(parser.positionalArguments().first()));
    std::chrono::milliseconds stallTimeout = kOfficeStallTimeout;
    if (parser.isSet(stallOption)) {
        bool isNumber = false;
        const double seconds = parser.value(stallOption).toDouble(&isNumber);
        // at least a millisecond: the HTTP client reads 0 as no limit at all
        if (!isNumber || !(seconds >= 0.001 && seconds <= 86'400))
            co_return usageError(name, QStringLiteral("--stall-timeout takes a number of seconds from 0.001 to 86400, not %1")
                                           .arg(parser.value(stallOption)));
        // Truncates to whole milliseconds: 1.5 gives 1500 ms and 0.0015 gives 1 ms; the lower
        // bound of 0.001 keeps the result at least 1.
        stallTimeout = std::chrono::milliseconds(qint64(seconds * 1000));
    }

    QCoro::Task<ViewerLibrary> opening = openViewerLibrary();
    const ViewerLibrary library = co_await std::move(opening);
    // One runner serves every attempt of the loop, each with the same stall timeout.
    SyncRunner runner(stallTimeout);
    std::optional<SyncResult> result;
    // A fresh runner is idle: nothing comes back only while the viewer or
    // another `kavira sync` is syncing this library. Its claim ends with
    // it; one left by a process that was killed is free at once, and one
    // of a process on another machine lapses within one sync period.
    for (bool told = false;; told = true) {
        // runIfIdle comes back empty while another sync holds this library; the loop then pauses
        // and tries again, with no limit on the wait.
        QCoro::Task<std::optional<SyncResult>> syncing = runner.runIfIdle(library.platform);
        result = co_await std::move(syncing);
        if (result)
            break;
        // told is false only on the first pass, since the loop's increment sets it, so the waiting
        // message is printed once however long the wait lasts.
        if (!told)
            printErr(QStringLiteral("kavira sync: another sync of this library is running; waiting for it to end"));
        QCoro::Task<> pausing = QCoro::sleepFor(kRetryPause);
        co_await std::move(pausing);
    }

    // result holds a value here, because the loop above is left only when it does.
    if (parser.isSet(jsonOption)) {
        // Indented by two spaces; error_handler_t::replace puts the replacement character in place
        // of invalid UTF-8 instead of throwing.
        printOut(QString::fromStdString(toJson(*result).dump(2, ' ', false, Json::error_handler_t::replace)));
    } else {
        printOut(QStringLiteral("%1 leads and %2 events sent, %3 pending")
                     .arg(result->leadsSynced)
                     .arg(result->eventsSynced)
                     .arg(result->pendingAfter));
        // Failed requests go to standard output after the summary and leave the exit status
        // unchanged.
        for (const QString &error : result->errors)
            printOut(error);
    }
    // Always 0 once a sync has run, even when requests failed, as the usage text states.
    co_return 0;
}

} // namespace kavira::cli

// kavira verify [--json] FILE...
// Runs loadPackage on each file and reports ok, invalid (every message) or error.

#include "Commands.h"

#include "core/Error.h"
#include "package/Json.h"
#include "package/PackageContents.h"
#include "package/PackageSource.h"

#include <QCommandLineParser>

namespace kavira::cli {

namespace {

// The usage text printed by parseArguments for --help; the exit statuses it lists follow the
// anyError and anyInvalid flags of verifyCommand.
const char kUsage[] =
    "usage: kavira verify [--json] FILE...\n"
    "\n"
    "Checks each .kavira package as an import would (archive, paths, manifest,\n"
    "checksums, documents) and prints one report per file:\n"
    "  FILE: ok — {name} v{version}, {floors} floors, {positions} positions, {files} files\n"
    "  FILE: invalid   followed by every message on its own indented line\n"
    "  FILE: error: {message}\n"
    "\n"
    "  --json   one JSON object per file and line: file, status (ok, invalid, error),\n"
    "           errors (invalid), error (error), and when ok projectId, name, version,\n"
    "           floors, positions, assetCount, totalSize\n"
    "\n"
    "Exit status: 0 every file ok, 1 some invalid and none errored,\n"
    "2 some errored or could not be read.";

// Which of the three reports a file gets; any Error makes the exit status 2, otherwise any Invalid
// makes it 1.
enum class Status { Ok, Invalid, Error };

// Sums the positions of every floor; floors with 3 and 4 positions give 7.
qint64 positionCount(const PackageContents &contents)
{
    qint64 positions = 0;
    for (const FloorDocument &floor : contents.floors)
        positions += floor.positions.size();
    return positions;
}

// One compact JSON object per file (a dump indent of -1 puts it on a single line), so output can
// be read line by line; result is read only for Ok and Invalid, and error only for Error, where
// result is null.
void reportJson(const QString &file, Status status, const LoadResult *result, const QString &error)
{
    Json line = Json::object();
    line["file"] = file.toStdString();
    if (status == Status::Ok) {
        // Dereferenced only for Ok, which verifyCommand passes only when result.ok() is true.
        const PackageContents &contents = *result->contents;
        line["status"] = "ok";
        line["projectId"] = contents.project.project.id.toStdString();
        line["name"] = contents.project.project.name.toStdString();
        line["version"] = contents.project.project.version;
        line["floors"] = contents.floors.size();
        line["positions"] = positionCount(contents);
        line["assetCount"] = contents.assetCount;
        line["totalSize"] = contents.totalSize;
    } else if (status == Status::Invalid) {
        line["status"] = "invalid";
        Json errors = Json::array();
        for (const QString &message : result->errors)
            errors.push_back(message.toStdString());
        line["errors"] = std::move(errors);
    } else {
        line["status"] = "error";
        line["error"] = error.toStdString();
    }
    // error_handler_t::replace puts the replacement character in place of invalid UTF-8 instead of
    // throwing.
    printOut(QString::fromStdString(line.dump(-1, ' ', false, Json::error_handler_t::replace)));
}

void reportText(const QString &file, Status status, const LoadResult *result, const QString &error)
{
    if (status == Status::Ok) {
        const PackageContents &contents = *result->contents;
        // The text report gives assetCount as the number of files and leaves out the project id
        // and total size, which only the JSON carries.
        printOut(QStringLiteral("%1: ok — %2 v%3, %4 floors, %5 positions, %6 files")
                     .arg(file, contents.project.project.name)
                     .arg(contents.project.project.version)
                     .arg(contents.floors.size())
                     .arg(positionCount(contents))
                     .arg(contents.assetCount));
    } else if (status == Status::Invalid) {
        printOut(QStringLiteral("%1: invalid").arg(file));
        for (const QString &message : result->errors)
            printOut(QStringLiteral("  ") + message);
    } else {
        printOut(QStringLiteral("%1: error: %2").arg(file, error));
    }
}

// Both reporters share one signature, so the choice is made between function pointers.
void report(const QString &file, bool json, Status status, const LoadResult *result, const QString &error)
{
    (json ? reportJson : reportText)(file, status, result, error);
}

} // namespace

QCoro::Task<int> verifyCommand(QStringList args)
{
    QCommandLineParser parser;
    const QCommandLineOption jsonOption(QStringLiteral("json"));
    parser.addOption(jsonOption);
    if (const auto done = parseArguments(parser, QStringLiteral("verify"), args, kUsage))
        co_return *done;
    const bool json = parser.isSet(jsonOption);
    // Every positional argument is taken as a file; there is no other positional argument.
    const QStringList files = parser.positionalArguments();
    if (files.isEmpty())
        co_return usageError(QStringLiteral("verify"), QStringLiteral("no package given"));

    bool anyInvalid = false;
    bool anyError = false;
    // std::as_const keeps the implicitly shared list from detaching in the range-based for.
    for (const QString &file : std::as_const(files)) {
        // Each file has its own try, so an exception on one file is reported and the remaining
        // files are still checked.
        try {
            // Read where it lies, piece by piece: the package is never held
            // in memory, and each is closed before the next is opened.
            QCoro::Task<LoadResult> loading = loadPackage(PackageSource::openFile(file));
            const LoadResult result = co_await std::move(loading);
            if (result.ok()) {
                report(file, json, Status::Ok, &result, {});
            } else {
                anyInvalid = true;
                report(file, json, Status::Invalid, &result, {});
            }
        } catch (const Error &error) {
            // kavira::Error is caught first so its own message is reported; any other
            // std::exception reports what().
            anyError = true;
            report(file, json, Status::Error, nullptr, error.message());
        } catch (const std::exception &error) {
            anyError = true;
            report(file, json, Status::Error, nullptr, QString::fromLocal8Bit(error.what()));
        }
    }
    // One ok, one invalid and one unreadable file give 2; ok and invalid files only give 1; all ok
    // gives 0.
    co_return anyError ? 2 : anyInvalid ? 1 : 0;
}

} // namespace kavira::cli

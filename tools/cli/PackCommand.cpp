// kavira pack DIR -o OUT.kavira [--created-at TIMESTAMP]
// Builds a package from a folder and verifies it before writing it.

#include "Commands.h"

#include "core/Error.h"
#include "package/DocumentTimestamp.h"
#include "package/PackageContents.h"
#include "package/PackageWriter.h"

#include <QCommandLineParser>
#include <QCoro/QCoroFuture>
#include <QtConcurrent/QtConcurrentRun>

namespace kavira::cli {

namespace {

const char kUsage[] =
    "usage: kavira pack DIR -o OUT.kavira [--created-at TIMESTAMP]\n"
    "\n"
    "Builds a .kavira package from a folder that holds project.json, the floor\n"
    "files and the media: a checksum list of every file (project.json, the floor\n"
    "files in order, then the rest by path), a manifest filled from project.json\n"
    "(format 1.1.0, sha256), documents deflated and JPEG, PNG and MP4 stored.\n"
    "The same folder always gives the same bytes. The package is verified as an\n"
    "import would before it is written.\n"
    "\n"
    "  -o, --output FILE      the package to write\n"
    "  --created-at TIMESTAMP the manifest's createdAt (default: the project's\n"
    "                         publishedAt), e.g. 2024-05-01T09:30:00.000Z\n"
    "\n"
    "Exit status: 0 written, 1 the result would not verify (nothing written),\n"
    "2 wrong usage or an error.";

} // namespace

// Checks the arguments, builds the package bytes from the folder on a worker thread, and loads
// those bytes as an import would. The file is written only when that load succeeds, so a failed
// verification leaves nothing on disk.
QCoro::Task<int> packCommand(QStringList args)
{
    const QString name = QStringLiteral("pack");
    QCommandLineParser parser;
    // -o and --output are one option, so either spelling sets the same value.
    const QCommandLineOption outputOption({QStringLiteral("o"), QStringLiteral("output")}, {}, QStringLiteral("FILE"));
    const QCommandLineOption createdAtOption(QStringLiteral("created-at"), {}, QStringLiteral("TIMESTAMP"));
    parser.addOptions({outputOption, createdAtOption});
    if (const auto done = parseArguments(parser, name, args, kUsage))
        co_return *done;
    const QStringList folders = parser.positionalArguments();
    if (folders.isEmpty())
        co_return usageError(name, QStringLiteral("no folder given"));
    if (folders.size() > 1)
        co_return usageError(name, QStringLiteral("one folder only (got %1 and %2)").arg(folders[0], folders[1]));
    const QString dir = folders.first();
    const QString output = parser.value(outputOption);
    PackOptions options;
    // An empty createdAt is passed on as it is; the usage text states that the project's
    // publishedAt is then used.
    options.createdAt = parser.value(createdAtOption);
    if (output.isEmpty())
        co_return usageError(name, QStringLiteral("no output given (-o OUT.kavira)"));
    // The timestamp is checked only when one was given, so an empty value never reaches
    // isDocumentTimestamp.
    if (!options.createdAt.isEmpty() && !isDocumentTimestamp(options.createdAt.toStdString()))
        co_return usageError(name, QStringLiteral("--created-at %1 is not a date-time such as 2024-05-01T09:30:00.000Z").arg(options.createdAt));

    // The lambda captures dir and options by value, so the worker thread reads its own copies
    // while the coroutine is suspended.
    QFuture<QByteArray> packing = QtConcurrent::run([dir, options] {
        return writePackage(readPackageFolder(dir), options);
    });
    const QByteArray package = co_await packing;
    // The built bytes are loaded in memory. When the load reports errors, each one is printed to
    // stderr and the command exits with 1 before anything is written.
    QCoro::Task<LoadResult> loading = loadPackage(package);
    const LoadResult result = co_await std::move(loading);
    if (!result.ok()) {
        printErr(QStringLiteral("kavira pack: the package would not verify, nothing written:"));
        for (const QString &message : result.errors)
            printErr(QStringLiteral("  ") + message);
        co_return 1;
    }
    // The file write also runs off the calling thread, and it starts only after verification has
    // passed.
    QFuture<void> writing = QtConcurrent::run(writeWholeFile, output, package);
    co_await writing;
    // Reads the name, version and file count from the verified load result, not from the folder.
    // Example: "out.kavira: packed Loft v3, 12 files, 40960 bytes".
    printOut(QStringLiteral("%1: packed %2 v%3, %4 files, %5 bytes")
                 .arg(output, result.contents->project.project.name)
                 .arg(result.contents->project.project.version)
                 .arg(result.contents->assetCount)
                 .arg(package.size()));
    co_return 0;
}

} // namespace kavira::cli

// kavira import FILE... [--replace] [--source-url URL]
// Imports packages into the viewer's own library, as the open-file dialog does.

#include "Commands.h"

#include "acquisition/ImportPackage.h"
#include "core/Error.h"
#include "library/DesktopPlatform.h"
#include "library/LocalHostServices.h"

#include <QCommandLineParser>

#include <QFileInfo>

namespace kavira::cli {

namespace {

const char kUsage[] =
    "usage: kavira import FILE... [--replace] [--source-url URL]\n"
    "\n"
    "Installs each .kavira package into the viewer's library (the same data\n"
    "folder the viewer uses) and prints one line per file:\n"
    "  imported {name} v{version}\n"
    "  updated {name} v{from} → v{to}\n"
    "  invalid: {first message}\n"
    "  already installed: {name} v{installed} (the file has v{incoming}); use --replace\n"
    "\n"
    "  --replace          replace an installed copy of the project without asking\n"
    "  --source-url URL   the URL the package was downloaded from\n"
    "\n"
    "Exit status: 0 imported or updated, 1 invalid, 3 already installed (needs\n"
    "--replace), 2 wrong usage or an error (an unreadable file included). With\n"
    "several files, the worst one's: an error before invalid before installed.";

// Worse outcomes win when several files are imported.
int severity(int status)
{
    switch (status) {
    case 2: return 3;
    case 1: return 2;
    case 3: return 1;
    default: return 0;
    }
}

} // namespace

QCoro::Task<int> importCommand(QStringList args)
{
    const QString name = QStringLiteral("import");
    QCommandLineParser parser;
    const QCommandLineOption replaceOption(QStringLiteral("replace"));
    const QCommandLineOption sourceUrlOption(QStringLiteral("source-url"), {}, QStringLiteral("URL"));
    parser.addOptions({replaceOption, sourceUrlOption});
    if (const auto done = parseArguments(parser, name, args, kUsage))
        co_return *done;
    const QStringList files = parser.positionalArguments();
    if (files.isEmpty())
        co_return usageError(name, QStringLiteral("no package given"));
    ImportOptions options;
    options.autoReplace = parser.isSet(replaceOption);
    if (parser.isSet(sourceUrlOption))
        options.sourceUrl = parser.value(sourceUrlOption);

    // The library is opened once and shared by every file on the line.
    QCoro::Task<ViewerLibrary> opening = openViewerLibrary();
    const ViewerLibrary library = co_await std::move(opening);
    const auto &platform = library.platform;

    int worst = 0;
    for (const QString &file : files) {
        // The absolute path is used for reading, while the error message names the file as it was
        // given.
        const QString path = QFileInfo(file).absoluteFilePath();
        // The status starts as an error, so a file whose import throws counts as 2.
        int status = 2;
        try {
            // The user named this file: it is read where it lies, piece by
            // piece, never held in memory whole.
            QCoro::Task<ImportOutcome> importing = importPackage(platform, PackageSource::openFile(path), options);
            const ImportOutcome outcome = co_await std::move(importing);
            const auto [line, code] = describeImportOutcome(outcome, QStringLiteral("the file"));
            printOut(line);
            status = code;
        } catch (const Error &error) {
            printErr(QStringLiteral("kavira import: %1: error: %2").arg(file, error.message()));
        }
        // A strict comparison keeps the first of two equally bad statuses, which are equal anyway.
        if (severity(status) > severity(worst))
            worst = status;
    }
    // Success, 0, is returned only when every file was imported or updated.
    co_return worst;
}

} // namespace kavira::cli

// kavira sample -o OUT.kavira
// Generates the sample tour from code and packs it like `kavira pack`.

#include "Commands.h"

#include "core/Error.h"
#include "package/PackageContents.h"
#include "package/PackageWriter.h"
#include "sample/SampleTour.h"

#include <QCoro/QCoroFuture>
#include <QElapsedTimer>
#include <QCommandLineParser>
#include <QtConcurrent/QtConcurrentRun>

namespace kavira::cli {

namespace {

// The usage text printed by parseArguments for --help; the exit statuses it lists are the only
// ones sampleCommand returns (0 or 2).
const char kUsage[] =
    "usage: kavira sample -o OUT.kavira\n"
    "\n"
    "Generates a sample tour from code, with no downloaded assets: two floors\n"
    "with plans, six positions with 4096x2048 panoramas of ray-cast rooms\n"
    "(walls coloured and labelled by the direction they face), one-way and\n"
    "two-way connections, hotspots of the types text, image, video,\n"
    "externalLink, document, callToAction and contact, branding and a start\n"
    "position. Packs it as `kavira pack` does and verifies it before writing\n"
    "it. The same bytes every time.\n"
    "\n"
    "  -o, --output FILE   the package to write\n"
    "\n"
    "Exit status: 0 written, 2 wrong usage or an error.";

// Runs on a worker thread through QtConcurrent::run; the generated file set goes straight to
// writePackage, so the result is the whole package held in memory.
QByteArray buildSample()
{
    return writePackage(sample::sampleTourFiles());
}

} // namespace

QCoro::Task<int> sampleCommand(QStringList args)
{
    const QString name = QStringLiteral("sample");
    QCommandLineParser parser;
    // An option that takes a value; parser.value returns an empty string when it is absent, which
    // the check below turns into a usage error.
    const QCommandLineOption outputOption({QStringLiteral("o"), QStringLiteral("output")}, {}, QStringLiteral("FILE"));
    parser.addOption(outputOption);
    if (const auto done = parseArguments(parser, name, args, kUsage))
        co_return *done;
    if (!parser.positionalArguments().isEmpty())
        co_return usageError(name, QStringLiteral("unexpected argument %1").arg(parser.positionalArguments().first()));
    const QString output = parser.value(outputOption);
    if (output.isEmpty())
        co_return usageError(name, QStringLiteral("no output given (-o OUT.kavira)"));

    QElapsedTimer timer;
    timer.start();
    // Generation and packing run off the event loop's thread; the coroutine resumes when the
    // future has finished.
    QFuture<QByteArray> building = QtConcurrent::run(buildSample);
    const QByteArray package = co_await building;
    // Verifies the in-memory bytes with the same loader an import uses, before anything is
    // written.
    QCoro::Task<LoadResult> loading = loadPackage(package);
    const LoadResult result = co_await std::move(loading);
    if (!result.ok()) {
        // The generator and the rules disagree: a bug here, not the user's.
        printErr(QStringLiteral("kavira sample: the sample does not verify:"));
        for (const QString &message : result.errors)
            printErr(QStringLiteral("  ") + message);
        co_return 2;
    }
    // Written only after verification passed, so a sample that fails its own checks leaves no
    // output file behind.
    QFuture<void> writing = QtConcurrent::run(writeWholeFile, output, package);
    co_await writing;
    // timer.elapsed() is in milliseconds and covers building, verifying and writing; 2340 ms
    // prints as "2.3 s", with one decimal.
    printOut(QStringLiteral("%1: sample tour %2 v%3, %4 files, %5 bytes, made in %6 s")
                 .arg(output, result.contents->project.project.name)
                 .arg(result.contents->project.project.version)
                 .arg(result.contents->assetCount)
                 .arg(package.size())
                 .arg(timer.elapsed() / 1000.0, 0, 'f', 1));
    co_return 0;
}

} // namespace kavira::cli

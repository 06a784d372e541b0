/*
 * Entry point of the kavira command-line tool. main handles help and version itself, otherwise
 * looks the first argument up in kCommands and runs that command's coroutine to its end with
 * QCoro::waitFor, passing only the remaining arguments. runGuarded wraps each command so an
 * exception becomes status 2 with a message on standard error. The one kCommands table drives both
 * the dispatch and the command list of the usage text.
 */
#include "Commands.h"

#include "core/Error.h"

#include <QCoreApplication>
#include <QCoro/QCoroTask>

#include <cstdio>
#include <exception>

namespace {

using kavira::cli::Command;

// One line per command; the order is the order of `kavira --help`.
const Command kCommands[] = {
    {"verify", "check .kavira packages and report what they hold", &kavira::cli::verifyCommand},
    {"pack", "build a .kavira package from a folder", &kavira::cli::packCommand},
    {"sample", "generate the sample tour package", &kavira::cli::sampleCommand},
    {"import", "install .kavira packages into the viewer's library", &kavira::cli::importCommand},
    {"list", "list the properties in the viewer's library", &kavira::cli::listCommand},
    {"remove", "remove a property from the viewer's library", &kavira::cli::removeCommand},
    {"sync", "send pending leads and view events to the offices now", &kavira::cli::syncCommand},
    {"leads", "list or export the leads stored in the viewer's library", &kavira::cli::leadsCommand},
    {"inspect", "show a tour as the viewer assembles it, and its problems", &kavira::cli::inspectCommand},
    {"link", "check an import link and show what it asks for", &kavira::cli::linkCommand},
    {"download", "download a package as an import link does and install it", &kavira::cli::downloadCommand},
    {"check-update", "ask the office for a newer version of an installed property", &kavira::cli::checkUpdateCommand},
};

// Goes to standard output when help is asked for, and to standard error after a wrong call.
void printUsage(FILE *stream)
{
    QString text = QStringLiteral("usage: kavira <command> [arguments]\n"
                                  "       kavira --help | --version\n\n"
                                  "commands:\n");
    for (const Command &command : kCommands)
        text += QStringLiteral("  %1 %2\n").arg(QString::fromUtf8(command.name), -13).arg(QString::fromUtf8(command.summary));
    text += QStringLiteral("\n`kavira <command> --help` describes a command.\n");
    std::fputs(text.toUtf8().constData(), stream);
}

// An exception that escapes a command ends it with status 2 and its message;
// it must not escape into waitFor, which would lose it.
QCoro::Task<int> runGuarded(const Command &command, QStringList args)
{
    // Both the call that creates the task and the wait for it sit inside the try, so an exception
    // from either is caught.
    try {
        QCoro::Task<int> run = command.run(std::move(args));
        co_return co_await std::move(run);
    } catch (const kavira::Error &error) {
        kavira::cli::printErr(QStringLiteral("kavira %1: error: %2").arg(QString::fromUtf8(command.name), error.message()));
    } catch (const std::exception &error) {
        kavira::cli::printErr(QStringLiteral("kavira %1: error: %2").arg(QString::fromUtf8(command.name), QString::fromLocal8Bit(error.what())));
    }
    // Reached only after one of the catches above.
    co_return 2;
}

} // namespace

int main(int argc, char **argv)
{
    // The application object must exist before arguments() is read and before waitFor runs a
    // coroutine.
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("kavira"));
    QCoreApplication::setApplicationVersion(QStringLiteral(KAVIRA_VERSION));

    // Drops the program's own name.
    QStringList args = QCoreApplication::arguments().mid(1);
    if (args.isEmpty()) {
        printUsage(stderr);
        return kavira::cli::kUsageError;
    }
    // takeFirst leaves only the command's own arguments in args.
    const QString first = args.takeFirst();
    // Three spellings ask for help; the usage goes to standard output with status 0.
    if (first == QLatin1String("--help") || first == QLatin1String("-h") || first == QLatin1String("help")) {
        printUsage(stdout);
        return 0;
    }
    if (first == QLatin1String("--version")) {
        kavira::cli::printOut(QStringLiteral("kavira " KAVIRA_VERSION));
        return 0;
    }
    // Exact, case-sensitive match on the name; the first entry that matches runs.
    for (const Command &command : kCommands) {
        if (first == QLatin1String(command.name))
            return QCoro::waitFor(runGuarded(command, std::move(args)));
    }
    // An unknown command gets an error line, then the usage, both on standard error.
    kavira::cli::printErr(QStringLiteral("kavira: unknown command \"%1\"").arg(first));
    printUsage(stderr);
    return kavira::cli::kUsageError;
}

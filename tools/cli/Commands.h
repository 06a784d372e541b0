#pragma once

#include "acquisition/ImportOutcome.h"
#include "package/Json.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class QCommandLineParser;

// The `kavira` command-line tool: a second front door to the same core.
//
// A command is a coroutine that gets the arguments after its name and
// completes with the process's exit status. It runs on the main thread with a
// QCoreApplication in place; main() waits for it. Every command reads its
// arguments with parseArguments, so `--help`, `--option=value` and `--`
// behave alike everywhere.
//
// Adding a command: declare its function below, define it in its own
// <Name>Command.cpp, add one line to the table in main.cpp and the file to
// CMakeLists.txt.

namespace kavira {
class DesktopPlatform;
class LocalHostServices;
} // namespace kavira

namespace kavira::cli {

using CommandFunction = QCoro::Task<int> (*)(QStringList args);

struct Command {
    const char *name;
    const char *summary; // one line for `kavira --help`
    CommandFunction run;
};

QCoro::Task<int> verifyCommand(QStringList args);
QCoro::Task<int> packCommand(QStringList args);
QCoro::Task<int> sampleCommand(QStringList args);
QCoro::Task<int> importCommand(QStringList args);
QCoro::Task<int> listCommand(QStringList args);
QCoro::Task<int> removeCommand(QStringList args);
QCoro::Task<int> syncCommand(QStringList args);
QCoro::Task<int> leadsCommand(QStringList args);
QCoro::Task<int> inspectCommand(QStringList args);
QCoro::Task<int> linkCommand(QStringList args);
QCoro::Task<int> downloadCommand(QStringList args);
QCoro::Task<int> checkUpdateCommand(QStringList args);

// Shared by the commands.

// Exit status for wrong usage (unknown option, missing argument).
inline constexpr int kUsageError = 2;

// Reads the arguments into `parser`, whose options the command has added.
// Answers --help (or -h) with `usage` on stdout and status 0, and a wrong
// option or a missing value with a usage error; nothing means the command
// goes on with parser.isSet(), value() and positionalArguments().
std::optional<int> parseArguments(QCommandLineParser &parser, const QString &command, const QStringList &args,
                                  const char *usage);

// One line (a newline is added) on stdout or stderr, UTF-8.
void printOut(const QString &line);
void printErr(const QString &line);

// Prints "kavira <command>: <message>" and the hint to try --help on stderr;
// returns kUsageError.
int usageError(const QString &command, const QString &message);

// Whole files for the commands that read or write one; both throw
// kavira::Error naming the file. Writing never leaves a partial file.
QByteArray readWholeFile(const QString &path);
void writeWholeFile(const QString &path, const QByteArray &bytes);

// JSON values for --json output: a text, and a text or null.
Json jsonText(const QString &value);
Json jsonNullable(const std::optional<QString> &value);

// The line that tells an import's outcome, and the exit status that goes
// with it:
//   imported {name} v{version}                                  0
//   updated {name} v{from} → v{to}                              0
//   invalid: {first message}                                    1
//   already installed: {name} v{installed} ({source} has v{incoming}); use --replace   3
// `source` names where the package came from ("the file").
std::pair<QString, int> describeImportOutcome(const ImportOutcome &outcome, const QString &source);

// The viewer's own library (the data folder the viewer uses), opened.
struct ViewerLibrary {
    std::shared_ptr<LocalHostServices> host;
    std::shared_ptr<DesktopPlatform> platform;
};
QCoro::Task<ViewerLibrary> openViewerLibrary();

} // namespace kavira::cli

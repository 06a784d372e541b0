#pragma once

#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>

// The `kavira` command-line tool: a second front door to the same core.
//
// A command is a coroutine that gets the arguments after its name and
// completes with the process's exit status. It runs on the main thread with a
// QCoreApplication in place; main() waits for it. Every command answers
// `--help` (anywhere among its arguments) with its usage on stdout and status 0.
//
// Adding a command: declare its function below, define it in its own
// <Name>Command.cpp, add one line to the table in main.cpp and the file to
// CMakeLists.txt.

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

// Shared by the commands.

// Exit status for wrong usage (unknown option, missing argument).
inline constexpr int kUsageError = 2;

// True when --help or -h is among the arguments.
bool wantsHelp(const QStringList &args);

// One line (a newline is added) on stdout or stderr, UTF-8.
void printOut(const QString &line);
void printErr(const QString &line);

// Prints "kavira <command>: <message>" and the hint to try --help on stderr;
// returns kUsageError.
int usageError(const QString &command, const QString &message);

} // namespace kavira::cli

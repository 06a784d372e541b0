#pragma once

// The `kavira` command-line tool run as a real process on a library of its
// own: the viewer's data folder under $XDG_DATA_HOME, which a test points at
// a temporary folder.

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace kavira::test {

struct CliRun {
    int status = -1; // the exit status; -1 when it did not end, -2 when it crashed or was killed
    QString out;        // standard output, white space at either end removed
    QString err;        // the same of standard error
    QByteArray written; // standard output byte for byte, for exact formats
};

// This process's environment with the viewer's data folder under dataHome.
inline QProcessEnvironment cliEnvironment(const QString &dataHome)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_DATA_HOME"), dataHome);
    env.remove(QStringLiteral("KAVIRA_PAUSE_AT"));
    return env;
}

// Runs the tool to its end (two minutes at most, against a hang), in the
// given working directory or this process's own.
inline CliRun runCli(const QString &program, const QProcessEnvironment &environment, const QStringList &args,
                     const QString &workingDirectory = {})
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(workingDirectory);
    process.start(program, args);
    if (!process.waitForFinished(120000)) {
        process.kill();
        process.waitForFinished();
        return {};
    }
    const QByteArray written = process.readAllStandardOutput();
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -2,
            QString::fromUtf8(written).trimmed(), QString::fromUtf8(process.readAllStandardError()).trimmed(), written};
}

inline CliRun runCli(const QString &program, const QString &dataHome, const QStringList &args)
{
    return runCli(program, cliEnvironment(dataHome), args);
}

} // namespace kavira::test

#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

namespace kavira::test {

// One run of a command-line program to its end, for tests of the `kavira`
// tool: its exit status (-2 when it crashed, -1 when it did not end within
// two minutes) and its two outputs, whitespace at either end removed.
struct CliRun {
    int status = -1;
    QString out;
    QString err;
};

inline CliRun runCli(const QString &program, const QStringList &args,
                     const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment())
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, args);
    if (!process.waitForFinished(120000))
        return {};
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -2,
            QString::fromUtf8(process.readAllStandardOutput()).trimmed(),
            QString::fromUtf8(process.readAllStandardError()).trimmed()};
}

} // namespace kavira::test

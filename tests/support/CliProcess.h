#pragma once

// The `kavira` command-line tool run as a real process on a library of its
// own: the viewer's data folder under $XDG_DATA_HOME, which a test points at
// a temporary folder.

#include "support/WriteFile.h"

#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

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

// The temporary folder a suite points the tool's $XDG_DATA_HOME at, with the
// viewer's data folder (library.db, properties/) inside once the tool has
// made it. Emptied before each test, so that none sees another's library.
class CliHome {
public:
    QString path() const { return m_dir.path(); }
    QString filePath(const QString &name) const { return m_dir.filePath(name); }
    QString dataDir() const { return filePath(QStringLiteral("app.kavira.viewer")); }

    // Leaves the folder empty; false when it could not.
    [[nodiscard]] bool clear() const { return QDir(path()).removeRecursively() && QDir().mkpath(path()); }

    // A file of these bytes in the folder, for the tool to read; its path.
    QString writeFile(const QString &name, const QByteArray &bytes) const
    {
        const QString path = filePath(name);
        if (!test::writeFile(path, bytes))
            qFatal("cannot write the test file %s", qPrintable(path));
        return path;
    }

private:
    QTemporaryDir m_dir;
};

} // namespace kavira::test

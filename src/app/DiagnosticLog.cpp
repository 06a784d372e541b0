/*
 * Appends one timestamped line per failure to a log file on a worker thread, and the coroutine
 * waits until the write ends. append flattens the text to one line and builds the UTF-8 bytes on
 * the calling thread, then hands the worker only copies.
 */
#include "app/DiagnosticLog.h"

#include "library/Stamps.h"

#include <QCoro/QCoroFuture>
#include <QDir>
#include <QFile>
#include <QtConcurrent/QtConcurrentRun>

namespace kavira {

namespace {

// A message that spans lines would break the one-line-per-failure rule.
QString oneLine(QString text)
{
    // CRLF is replaced first, so one break becomes one space rather than two.
    text.replace(QLatin1String("\r\n"), QLatin1String(" "));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    return text;
}

void appendLine(const QString &directory, const QString &file, const QByteArray &line)
{
    // Creating the directory on every append means the log needs no setup; if it cannot be made,
    // the line is dropped.
    if (!QDir().mkpath(directory))
        return;
    QFile out(file);
    if (out.open(QIODevice::WriteOnly | QIODevice::Append))
        out.write(line);
}

} // namespace

DiagnosticLog::DiagnosticLog(QString directory) : m_directory(std::move(directory)) {}

QString DiagnosticLog::filePath() const
{
    return m_directory.isEmpty() ? QString() : m_directory + QLatin1String("/viewer.log");
}

QCoro::Task<> DiagnosticLog::append(QString text) const
{
    if (m_directory.isEmpty())
        co_return;
    const QByteArray line = (currentTimestamp() + QLatin1Char(' ') + oneLine(std::move(text)) + QLatin1Char('\n')).toUtf8();
    const QString directory = m_directory;
    const QString file = filePath();
    // Captured by value, so the worker reads nothing of this object.
    auto job = QtConcurrent::run([directory, file, line] { appendLine(directory, file, line); });
    co_await job;
}

} // namespace kavira

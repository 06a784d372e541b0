/*
 * Gives the command-line commands their shared helpers: argument parsing with a built-in --help,
 * UTF-8 line output, and whole-file reading and writing that throw kavira::Error. It also holds
 * small JSON converters, the text and exit status for an import outcome, and the opening of the
 * viewer's library. Each command calls parseArguments first and stops with any status it returns.
 */
#include "Commands.h"
#include "LibraryHost.h"

#include "core/Error.h"
#include "library/DesktopPlatform.h"
#include "library/LocalHostServices.h"
#include "library/ProductInfo.h"

#include <QCommandLineParser>
#include <QFile>
#include <QSaveFile>

#include <cstdio>

namespace kavira::cli {

std::optional<int> parseArguments(QCommandLineParser &parser, const QString &command, const QStringList &args,
                                  const char *usage)
{
    // The help option is added here, so every command gets it without declaring it.
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("show this help"));
    parser.addOption(help);
    // the first entry stands for the program, as in argv
    if (!parser.parse(QStringList{QStringLiteral("kavira")} + args)) {
        // --help wins over a mistake elsewhere on the line
        if (args.contains(QLatin1String("--help")) || args.contains(QLatin1String("-h"))) {
            printOut(QString::fromUtf8(usage));
            return 0;
        }
        // errorText names the problem, e.g. an unknown option or an option missing its value, and
        // the result is status 2.
        return usageError(command, parser.errorText());
    }
    if (parser.isSet(help)) {
        printOut(QString::fromUtf8(usage));
        return 0;
    }
    return std::nullopt;
}

void printOut(const QString &line)
{
    std::fputs((line + QLatin1Char('\n')).toUtf8().constData(), stdout);
    // stdout is flushed at once, so its lines keep their order with stderr's lines, which C leaves
    // unbuffered.
    std::fflush(stdout);
}

void printErr(const QString &line)
{
    std::fputs((line + QLatin1Char('\n')).toUtf8().constData(), stderr);
}

int usageError(const QString &command, const QString &message)
{
    printErr(QStringLiteral("kavira %1: %2").arg(command, message));
    printErr(QStringLiteral("try \"kavira %1 --help\"").arg(command));
    return kUsageError;
}

QByteArray readWholeFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("cannot read %1: %2").arg(path, file.errorString()));
    QByteArray bytes = file.readAll();
    // Opening can succeed and reading still fail, so the error is checked again after readAll.
    if (file.error() != QFileDevice::NoError)
        throw Error(QStringLiteral("cannot read %1: %2").arg(path, file.errorString()));
    return bytes;
}

void writeWholeFile(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    // QSaveFile writes to a temporary file and replaces the path only on commit. A failed open, a
    // short write or a failed commit throws and leaves any old file in place.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw Error(QStringLiteral("cannot write %1: %2").arg(path, file.errorString()));
}

Json jsonText(const QString &value)
{
    return value.toStdString();
}

Json jsonNullable(const std::optional<QString> &value)
{
    return value ? jsonText(*value) : Json(nullptr);
}

std::pair<QString, int> describeImportOutcome(const ImportOutcome &outcome, const QString &source)
{
    switch (outcome.status) {
    case ImportOutcome::Status::Imported:
        return {QStringLiteral("imported %1 v%2").arg(outcome.record->name).arg(outcome.record->version), 0};
    case ImportOutcome::Status::Updated:
        return {QStringLiteral("updated %1 v%2 → v%3")
                    .arg(outcome.record->name)
                    .arg(outcome.fromVersion)
                    .arg(outcome.record->version),
                0};
    case ImportOutcome::Status::Invalid:
        // value(0) gives an empty text when the outcome carries no message.
        return {QStringLiteral("invalid: %1").arg(outcome.errors.value(0)), 1};
    // NeedsConfirmation falls through to the line after the switch, which gives status 3.
    case ImportOutcome::Status::NeedsConfirmation:
        break;
    }
    return {QStringLiteral("already installed: %1 v%2 (%3 has v%4); use --replace")
                .arg(outcome.installed->name)
                .arg(outcome.installed->version)
                .arg(source)
                .arg(outcome.incomingVersion),
            3};
}

// init is awaited before the library is handed back, so every command gets a platform that is
// ready to use.
QCoro::Task<ViewerLibrary> openViewerLibrary()
{
    ViewerLibrary library;
    library.host = libraryHostServices(perUserDataDirectory());
    library.platform = std::make_shared<DesktopPlatform>(library.host);
    QCoro::Task<> opening = library.platform->init();
    co_await std::move(opening);
    co_return library;
}

} // namespace kavira::cli

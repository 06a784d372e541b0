#include "Commands.h"

#include <cstdio>

namespace kavira::cli {

bool wantsHelp(const QStringList &args)
{
    return args.contains(QLatin1String("--help")) || args.contains(QLatin1String("-h"));
}

void printOut(const QString &line)
{
    std::fputs((line + QLatin1Char('\n')).toUtf8().constData(), stdout);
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

} // namespace kavira::cli

// kavira sample -o OUT.kavira
// Generates the sample tour from code and packs it like `kavira pack`.

#include "Commands.h"

namespace kavira::cli {

namespace {

const char kUsage[] =
    "usage: kavira sample -o OUT.kavira\n"
    "\n"
    "Generates a sample tour from code, with no downloaded assets: two floors\n"
    "with plans, six positions with 4096x2048 panoramas of ray-cast rooms,\n"
    "connections, hotspots of every kind, branding and a start position; packs\n"
    "it as `kavira pack` does and verifies it before writing it.\n"
    "\n"
    "  -o, --output FILE   the package to write\n"
    "\n"
    "Exit status: 0 written, 2 wrong usage or an error.";

} // namespace

QCoro::Task<int> sampleCommand(QStringList args)
{
    if (wantsHelp(args)) {
        printOut(QString::fromUtf8(kUsage));
        co_return 0;
    }
    printErr(QStringLiteral("kavira sample: not built yet"));
    co_return 2;
}

} // namespace kavira::cli

// kavira remove PROJECT_ID
// Takes a property out of the viewer's library; its leads and view events stay.

#include "Commands.h"

#include "library/DesktopPlatform.h"

#include <QCommandLineParser>

namespace kavira::cli {

namespace {

const char kUsage[] =
    "usage: kavira remove PROJECT_ID\n"
    "\n"
    "Removes the property's record and its folder from the viewer's library,\n"
    "both or neither. Its leads and view events stay (they are still sent to\n"
    "the office). Prints \"removed {name}\", or\n"
    "\"not installed: {PROJECT_ID}\" when there is no such property.\n"
    "\n"
    "Exit status: 0 removed, 1 not installed, 2 wrong usage or an error.";

} // namespace

QCoro::Task<int> removeCommand(QStringList args)
{
    const QString name = QStringLiteral("remove");
    QCommandLineParser parser;
    if (const auto done = parseArguments(parser, name, args, kUsage))
        co_return *done;
    if (parser.positionalArguments().size() != 1)
        co_return usageError(name, QStringLiteral("give exactly one project id"));
    const QString projectId = parser.positionalArguments().first();

    QCoro::Task<ViewerLibrary> opening = openViewerLibrary();
    const ViewerLibrary library = co_await std::move(opening);
    const std::shared_ptr<DesktopPlatform> &platform = library.platform;
    QCoro::Task<std::optional<PropertyRecord>> looking = platform->getProperty(projectId);
    const std::optional<PropertyRecord> record = co_await std::move(looking);

    if (record) {
        // the same removal as the viewer's: record and folder together
        QCoro::Task<> removing = platform->removeProperty(*record);
        co_await std::move(removing);
    } else {
        // A folder left without a record by an older version's interrupted
        // import goes too.
        QCoro::Task<> removingFiles = platform->removePropertyDir(projectId);
        co_await std::move(removingFiles);
        printOut(QStringLiteral("not installed: %1").arg(projectId));
        co_return 1;
    }
    printOut(QStringLiteral("removed %1").arg(record->name));
    co_return 0;
}

} // namespace kavira::cli

// kavira list [--json]
// The properties of the viewer's library, most recently imported first.

#include "Commands.h"

#include "library/DesktopPlatform.h"
#include "package/Json.h"

#include <QCommandLineParser>

namespace kavira::cli {

namespace {

const char kUsage[] =
    "usage: kavira list [--json]\n"
    "\n"
    "Lists the installed properties of the viewer's library, most recently\n"
    "imported or updated first, one per line:\n"
    "  {projectId}  {name}  v{version}  imported {importedAt}[  in {collection}]\n"
    "\n"
    "  --json   one JSON array of the records, with the fields projectId, name,\n"
    "           address, version, assetCount, totalSize, floorsCount,\n"
    "           positionsCount, coverFile, dirName, importedAt, sourceUrl and\n"
    "           collection (null where absent)\n"
    "\n"
    "Exit status: 0 listed, 2 wrong usage or an error.";

// The record's fields in their own order, as a script reads them.
Json toJson(const PropertyRecord &record)
{
    // jsonText handles the required texts and jsonNullable the optional ones, which become null
    // when absent; version, the counts and totalSize are stored as plain numbers.
    Json object = Json::object();
    object["projectId"] = jsonText(record.projectId);
    object["name"] = jsonText(record.name);
    object["address"] = jsonNullable(record.address);
    object["version"] = record.version;
    object["assetCount"] = record.assetCount;
    object["totalSize"] = record.totalSize;
    object["floorsCount"] = record.floorsCount;
    object["positionsCount"] = record.positionsCount;
    object["coverFile"] = jsonNullable(record.coverFile);
    object["dirName"] = jsonText(record.dirName);
    object["importedAt"] = jsonText(record.importedAt);
    object["sourceUrl"] = jsonNullable(record.sourceUrl);
    object["collection"] = jsonNullable(record.collection);
    return object;
}

QString toLine(const PropertyRecord &record)
{
    // The arg calls fill the placeholders in steps: projectId and name fill %1 and %2, then
    // version fills %3 and importedAt fills %4. Project p1, named Loft, at version 3 and imported
    // at T gives "p1  Loft  v3  imported T".
    QString line = QStringLiteral("%1  %2  v%3  imported %4")
                       .arg(record.projectId, record.name)
                       .arg(record.version)
                       .arg(record.importedAt);
    // The collection suffix is added only when the record has one, so lines vary in length at the
    // end.
    if (record.collection)
        line += QStringLiteral("  in %1").arg(*record.collection);
    return line;
}

} // namespace

// Opens the viewer's library and prints its property records exactly in the order listProperties
// returns them. The command does no sorting of its own.
QCoro::Task<int> listCommand(QStringList args)
{
    const QString name = QStringLiteral("list");
    QCommandLineParser parser;
    const QCommandLineOption jsonOption(QStringLiteral("json"));
    parser.addOption(jsonOption);
    if (const auto done = parseArguments(parser, name, args, kUsage))
        co_return *done;
    // list takes options only; the first stray word is named in the usage error.
    if (!parser.positionalArguments().isEmpty())
        co_return usageError(name, QStringLiteral("unexpected argument %1").arg(parser.positionalArguments().first()));
    const bool json = parser.isSet(jsonOption);

    QCoro::Task<ViewerLibrary> opening = openViewerLibrary();
    const ViewerLibrary library = co_await std::move(opening);
    QCoro::Task<QList<PropertyRecord>> listing = library.platform->listProperties();
    const QList<PropertyRecord> records = co_await std::move(listing);

    if (json) {
        Json array = Json::array();
        for (const PropertyRecord &record : records)
            array.push_back(toJson(record));
        // With an empty library this prints an empty JSON array, and the plain form prints
        // nothing; both exit with 0.
        printOut(QString::fromStdString(array.dump(2)));
    } else {
        for (const PropertyRecord &record : records)
            printOut(toLine(record));
    }
    co_return 0;
}

} // namespace kavira::cli

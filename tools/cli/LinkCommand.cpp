// kavira link [--json] TEXT
// Says whether a text is an import link, and what it asks for.

#include "Commands.h"

#include "acquisition/ImportLink.h"

#include <QCommandLineParser>

namespace kavira::cli {

namespace {

const char kUsage[] =
    "usage: kavira link [--json] TEXT\n"
    "\n"
    "Reads TEXT as the viewer reads an import link,\n"
    "kavira://import?url={package URL}&name={property name}, and prints what\n"
    "it asks for:\n"
    "  packageUrl: {package URL}\n"
    "  name: \"{property name}\"      (name: none, without a name parameter)\n"
    "or \"not an import link\". The package URL must be percent-encoded in the\n"
    "link: an unencoded & ends it and an unencoded + becomes a space.\n"
    "\n"
    "  --json   print {\"packageUrl\": ..., \"name\": ... or null} instead\n"
    "\n"
    "Exit status: 0 an import link, 1 not an import link, 2 wrong usage.";

} // namespace

// Requires exactly one positional text and passes it to parseImportLink. Whether a link comes back
// decides both the output and the exit status.
QCoro::Task<int> linkCommand(QStringList args)
{
    const QString command = QStringLiteral("link");
    QCommandLineParser parser;
    const QCommandLineOption jsonOption(QStringLiteral("json"));
    parser.addOption(jsonOption);
    if (const auto done = parseArguments(parser, command, args, kUsage))
        co_return *done;
    // Several texts are refused rather than joined, so a link that contains spaces must reach the
    // tool as a single shell argument.
    if (parser.positionalArguments().size() != 1)
        co_return usageError(command, QStringLiteral("give exactly one text"));

    const std::optional<ImportLink> link = parseImportLink(parser.positionalArguments().first());
    // The negative answer goes to stdout with exit 1, which keeps exit 2 for usage errors only.
    if (!link) {
        printOut(QStringLiteral("not an import link"));
        co_return 1;
    }
    if (parser.isSet(jsonOption)) {
        Json object = Json::object();
        object["packageUrl"] = jsonText(link->packageUrl);
        object["name"] = jsonNullable(link->name);
        printOut(QString::fromStdString(object.dump(2)));
    } else {
        printOut(QStringLiteral("packageUrl: %1").arg(link->packageUrl));
        // The name is printed between quotes with no escaping. An absent name prints "name: none",
        // while an empty one prints name: "".
        printOut(link->name ? QStringLiteral("name: \"%1\"").arg(*link->name) : QStringLiteral("name: none"));
    }
    co_return 0;
}

} // namespace kavira::cli

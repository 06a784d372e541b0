// kavira leads [--csv | --json] [--project ID] [--pending]
// The leads stored in the viewer's library, oldest first.

#include "Commands.h"

#include "library/DesktopPlatform.h"
#include "package/Json.h"

#include <QCommandLineParser>
#include <QHash>

#include <algorithm>
#include <cstdio>

namespace kavira::cli {

namespace {

// The usage text promises the output order, the fields and their order, the CSV quoting and the
// exit codes; the code below keeps each of these, so a change to one needs the matching change in
// the other.
const char kUsage[] =
    "usage: kavira leads [--csv | --json] [--project ID] [--pending]\n"
    "\n"
    "Lists the leads stored in the viewer's library, oldest first: those of\n"
    "every property, also of properties that have no office or have been\n"
    "removed. One line per lead:\n"
    "  {createdAt}  {id}  {projectId}  {propertyName}  {name}  {phone}  {email}\n"
    "  {message}  pending | synced {syncedAt}\n"
    "with line breaks and other control characters shown as spaces.\n"
    "\n"
    "  --csv          CSV (RFC 4180, UTF-8 with a byte-order mark, CRLF) with a\n"
    "                 header row, for a spreadsheet: id, projectId,\n"
    "                 propertyName, name, phone, email, message, createdAt,\n"
    "                 syncedAt. A field that begins with =, +, - or @ gets a\n"
    "                 leading apostrophe, so no spreadsheet runs it as a formula.\n"
    "  --json         one JSON array of objects with those fields (propertyName\n"
    "                 and syncedAt null where absent)\n"
    "  --project ID   only the leads of this project\n"
    "  --pending      only the leads not yet accepted by an office\n"
    "\n"
    "Exit status: 0 listed, 2 wrong usage or an error.";

// One lead with the name of its property, when the property is installed.
struct LeadRow {
    LeadRecord lead;
    // Empty when no installed property has the lead's projectId. It then shows as an empty field
    // in the line and CSV forms, and as null in JSON.
    std::optional<QString> propertyName;
};

// Replaces each character of Qt's Other_Control category (line feed, carriage return, tab and the
// like) with one space, character for character. This keeps a lead's message on its one line;
// characters of other categories, such as Unicode line separators, are left as they are.
QString flattened(QString text)
{
    for (QChar &c : text) {
        if (c.category() == QChar::Other_Control)
            c = QLatin1Char(' ');
    }
    return text;
}

// Builds the fields in the order the usage text gives, the state last, flattens each one and joins
// them with two spaces. A lead with a syncedAt of T ends in "synced T"; a lead without one ends in
// "pending".
QString toLine(const LeadRow &row)
{
    const LeadRecord &lead = row.lead;
    const QString state = lead.syncedAt ? QStringLiteral("synced ") + *lead.syncedAt : QStringLiteral("pending");
    const QStringList fields{lead.createdAt, lead.id, lead.projectId, row.propertyName.value_or(QString()),
                             lead.name, lead.phone, lead.email, lead.message, state};
    QStringList shown;
    for (const QString &field : fields)
        shown.append(flattened(field));
    return shown.join(QStringLiteral("  "));
}

// Every text field is converted to a UTF-8 std::string and stays a string even when empty. Only
// propertyName and syncedAt can become JSON null, through the nullable lambda.
Json toJson(const LeadRow &row)
{
    const LeadRecord &lead = row.lead;
    const auto nullable = [](const std::optional<QString> &value) {
        return value ? Json(value->toStdString()) : Json(nullptr);
    };
    Json object = Json::object();
    object["id"] = lead.id.toStdString();
    object["projectId"] = lead.projectId.toStdString();
    object["propertyName"] = nullable(row.propertyName);
    object["name"] = lead.name.toStdString();
    object["phone"] = lead.phone.toStdString();
    object["email"] = lead.email.toStdString();
    object["message"] = lead.message.toStdString();
    object["createdAt"] = lead.createdAt.toStdString();
    object["syncedAt"] = nullable(lead.syncedAt);
    return object;
}

// RFC 4180: a field with a comma, a quote or a line break goes in quotes,
// its quotes doubled. A field a spreadsheet would take for a formula is
// turned into text first.
QString csvField(QString field)
{
    // Only the first character is tested: "-5" becomes "'-5", while "a=b" stays as it is. The
    // apostrophe is added before quoting, so it ends up inside the quotes.
    if (!field.isEmpty() && QStringLiteral("=+-@").contains(field.front()))
        field.prepend(QLatin1Char('\''));
    // Only a comma, a quote, CR or LF forces quoting. For example, say "x" becomes "say ""x""",
    // with its inner quotes doubled and the whole field wrapped in quotes.
    if (field.contains(QLatin1Char(',')) || field.contains(QLatin1Char('"')) || field.contains(QLatin1Char('\r'))
        || field.contains(QLatin1Char('\n'))) {
        field.replace(QLatin1String("\""), QLatin1String("\"\""));
        field = QLatin1Char('"') + field + QLatin1Char('"');
    }
    return field;
}

QString csvRecord(const QStringList &fields)
{
    QStringList quoted;
    for (const QString &field : fields)
        quoted.append(csvField(field));
    // Every record ends in CRLF, the last one included.
    return quoted.join(QLatin1Char(',')) + QStringLiteral("\r\n");
}

QByteArray toCsv(const QList<LeadRow> &rows)
{
    // The byte-order mark is how a spreadsheet knows the text is UTF-8.
    QString csv = QChar(0xFEFF);
    csv += csvRecord({QStringLiteral("id"), QStringLiteral("projectId"), QStringLiteral("propertyName"),
                      QStringLiteral("name"), QStringLiteral("phone"), QStringLiteral("email"),
                      QStringLiteral("message"), QStringLiteral("createdAt"), QStringLiteral("syncedAt")});
    for (const LeadRow &row : rows) {
        const LeadRecord &lead = row.lead;
        csv += csvRecord({lead.id, lead.projectId, row.propertyName.value_or(QString()), lead.name, lead.phone,
                          lead.email, lead.message, lead.createdAt, lead.syncedAt.value_or(QString())});
    }
    // Encoded as UTF-8, the U+FEFF mark becomes the file's first three bytes.
    return csv.toUtf8();
}

} // namespace

// Parses and checks the options, reads the leads and the property names from the viewer's library,
// keeps only the rows that pass --project, and prints them in the chosen format. Every path that
// reaches the end exits with 0, including an empty list.
QCoro::Task<int> leadsCommand(QStringList args)
{
    const QString name = QStringLiteral("leads");
    QCommandLineParser parser;
    const QCommandLineOption csvOption(QStringLiteral("csv"));
    const QCommandLineOption jsonOption(QStringLiteral("json"));
    const QCommandLineOption projectOption(QStringLiteral("project"), QString(), QStringLiteral("ID"));
    const QCommandLineOption pendingOption(QStringLiteral("pending"));
    parser.addOptions({csvOption, jsonOption, projectOption, pendingOption});
    if (const auto done = parseArguments(parser, name, args, kUsage))
        co_return *done;
    if (!parser.positionalArguments().isEmpty())
        co_return usageError(name, QStringLiteral("unexpected argument %1").arg(parser.positionalArguments().first()));
    // --project and --pending combine with either format; only --csv and --json exclude each
    // other.
    if (parser.isSet(csvOption) && parser.isSet(jsonOption))
        co_return usageError(name, QStringLiteral("give --csv or --json, not both"));
    const std::optional<QString> project =
        parser.isSet(projectOption) ? std::optional(parser.value(projectOption)) : std::nullopt;

    QCoro::Task<ViewerLibrary> opening = openViewerLibrary();
    const ViewerLibrary library = co_await std::move(opening);
    QList<LeadRecord> leads;
    // The two listings come back in opposite orders, so only the full list is reversed, which
    // makes both oldest first.
    if (parser.isSet(pendingOption)) {
        QCoro::Task<QList<LeadRecord>> listing = library.platform->listUnsyncedLeads(); // oldest first
        leads = co_await std::move(listing);
    } else {
        QCoro::Task<QList<LeadRecord>> listing = library.platform->listLeads(); // newest first
        leads = co_await std::move(listing);
        std::reverse(leads.begin(), leads.end());
    }
    // Names are keyed by projectId. If two property records share an id, the later insert replaces
    // the earlier one.
    QCoro::Task<QList<PropertyRecord>> properties = library.platform->listProperties();
    QHash<QString, QString> propertyNames;
    for (const PropertyRecord &property : co_await std::move(properties))
        propertyNames.insert(property.projectId, property.name);

    QList<LeadRow> rows;
    for (const LeadRecord &lead : leads) {
        // The filter runs after the full listing. An unknown ID gives no rows and still exits with
        // 0.
        if (project && lead.projectId != *project)
            continue;
        const auto found = propertyNames.constFind(lead.projectId);
        rows.append(LeadRow{lead, found == propertyNames.cend() ? std::nullopt : std::optional(*found)});
    }

    if (parser.isSet(csvOption)) {
        const QByteArray csv = toCsv(rows);
        // The bytes go to stdout unchanged and are flushed at once, so the byte-order mark and
        // CRLF endings arrive exactly as toCsv built them.
        std::fwrite(csv.constData(), 1, size_t(csv.size()), stdout);
        std::fflush(stdout);
    } else if (parser.isSet(jsonOption)) {
        Json array = Json::array();
        for (const LeadRow &row : rows)
            array.push_back(toJson(row));
        // Indent 2 and ensure_ascii false keep non-ASCII text as it is; the replace handler puts
        // U+FFFD in place of invalid UTF-8 instead of throwing.
        printOut(QString::fromStdString(array.dump(2, ' ', false, Json::error_handler_t::replace)));
    } else {
        for (const LeadRow &row : rows)
            printOut(toLine(row));
    }
    co_return 0;
}

} // namespace kavira::cli

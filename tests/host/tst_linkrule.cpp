/*
 * Tests how the viewer's command line is read. linkFromArguments takes a lone kavira: argument and
 * lowers its scheme, and parseCommandLine also sorts out --demo and the files after it. A shared
 * table of import-link cases runs through three readers: the viewer's intake, the kavira CLI's
 * link --json command run as a child process, and parseImportLink. All three must agree with the
 * expected result. Results are compared as text built by described, so a mismatch shows readably
 * in the failure message.
 */
#include "acquisition/ImportLink.h"
#include "host/CommandLine.h"
#include "host/LinkRule.h"
#include "package/Json.h"
#include "support/CliProcess.h"
#include "support/ImportLinkCases.h"

#include <QTest>

using kavira::ImportLink;
using kavira::linkFromArguments;
using kavira::parseCommandLine;

// Registers std::optional<ImportLink> so it can be a QTest column type and be read back with
// QFETCH.
Q_DECLARE_METATYPE(std::optional<kavira::ImportLink>)

namespace {

// What the viewer makes of a link it is started with: the host's intake
// from the command line, then the library application's choice of the
// pending link from what the host hands on.
std::optional<ImportLink> viewerIntake(const QString &text)
{
    // Intake in two steps: parseCommandLine picks a link out of the single argument, then
    // acceptImportLinks chooses the pending ImportLink from the zero or one links handed on, with
    // nullopt as its second argument.
    const std::optional<QString> link = parseCommandLine({text}).link;
    return kavira::acceptImportLinks(link ? QStringList{*link} : QStringList{}, std::nullopt);
}

// What `kavira link --json` says of the text.
std::optional<ImportLink> kaviraLinkCommand(const QString &text)
{
    // The CLI binary is found at the path fixed by the build, and the test's own environment is
    // passed through to it.
    const kavira::test::CliRun run = kavira::test::runCli(
        QStringLiteral(KAVIRA_CLI_PATH), QProcessEnvironment::systemEnvironment(),
        {QStringLiteral("link"), QStringLiteral("--json"), text});
    // Exit status 1 with exactly this message is the command's "not an import link" answer and
    // maps to nullopt; any other non-zero status aborts the whole test run with its error output.
    if (run.status == 1 && run.out == QStringLiteral("not an import link"))
        return std::nullopt;
    if (run.status != 0)
        qFatal("kavira link ended with %d: %s", run.status, qPrintable(run.err));
    // On success the JSON carries packageUrl and name; a JSON null name becomes an absent name.
    const kavira::Json json = kavira::parseJson(run.written.toStdString());
    const kavira::Json &name = json["name"];
    return ImportLink{kavira::jsonString(json["packageUrl"]),
                      name.is_null() ? std::nullopt : std::optional<QString>(kavira::jsonString(name))};
}

QString described(const std::optional<ImportLink> &link)
{
    if (!link)
        return QStringLiteral("no link");
    // For example, url x with name y gives `url x, name "y"`, and no name gives `url x, name
    // none`; the quotes keep an empty name (`name ""`) apart from no name.
    return QStringLiteral("url %1, name %2").arg(link->packageUrl, link->name ? u'"' + *link->name + u'"' : QStringLiteral("none"));
}

} // namespace

class LinkRuleTest : public QObject {
    Q_OBJECT
private slots:
    void commandLines_data()
    {
        QTest::addColumn<QStringList>("arguments");
        // A null QString means no link is expected; an empty but non-null string would mean an
        // empty link, since commandLines tests isNull.
        QTest::addColumn<QString>("expectedLink"); // null: no link

        const QString link = QStringLiteral("kavira://import?url=https%3A%2F%2Foffice.example%2Fp.kavira&name=Villa");
        QTest::newRow("no argument") << QStringList{} << QString();
        // A link followed by any other argument is not taken: only a lone argument can be a link.
        QTest::newRow("two arguments") << QStringList{link, QStringLiteral("--demo")} << QString();
        QTest::newRow("a file path") << QStringList{QStringLiteral("/home/agent/Villa.kavira")} << QString();
        QTest::newRow("a windows file path") << QStringList{QStringLiteral("C:\\Tours\\Villa.kavira")} << QString();
        QTest::newRow("an http url") << QStringList{QStringLiteral("https://office.example/p.kavira")} << QString();
        // Text without the kavira scheme is not a link, even if the rest looks like one.
        QTest::newRow("a relative text") << QStringList{QStringLiteral("import?url=x")} << QString();
        QTest::newRow("the demo option") << QStringList{QStringLiteral("--demo")} << QString();
        QTest::newRow("a kavira link") << QStringList{link} << link;
        // Only the scheme is lowered; the rest of the link is kept as written.
        QTest::newRow("scheme in capitals, normalised")
            << QStringList{QStringLiteral("KAVIRA://import?url=x&name=y")} << QStringLiteral("kavira://import?url=x&name=y");
        // A link with no slashes after the scheme is still taken, and is handed on unchanged.
        QTest::newRow("no slashes") << QStringList{QStringLiteral("kavira:import?url=x")}
                                    << QStringLiteral("kavira:import?url=x");
    }

    void commandLines()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, expectedLink);
        const auto link = linkFromArguments(arguments);
        // Presence must match whether a link was expected; the text is compared only when there is
        // one.
        QCOMPARE(link.has_value(), !expectedLink.isNull());
        if (link)
            QCOMPARE(*link, expectedLink);
    }

    // One reader of links: the viewer takes a link exactly when `kavira
    // link` does, and both read it as parseImportLink does.
    void theViewerReadsLinksAsKaviraLinkDoes_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<std::optional<ImportLink>>("expected");
        // Each row's tag, text and expected result come from the shared importLinkCases table, so
        // all three readers face the same cases.
        for (const kavira::test::ImportLinkCase &row : kavira::test::importLinkCases())
            QTest::newRow(row.tag) << row.text << row.expected;
    }

    void theViewerReadsLinksAsKaviraLinkDoes()
    {
        QFETCH(QString, text);
        QFETCH(std::optional<ImportLink>, expected);
        QCOMPARE(described(viewerIntake(text)), described(expected));
        QCOMPARE(described(kaviraLinkCommand(text)), described(expected));
        QCOMPARE(described(kavira::parseImportLink(text)), described(expected));
    }

    void demoCommandLines_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("demoMode");
        QTest::addColumn<QStringList>("demoFiles");
        QTest::addColumn<QString>("expectedLink"); // null: no link

        const QString link = QStringLiteral("kavira://import?url=x");
        QTest::newRow("nothing") << QStringList{} << false << QStringList{} << QString();
        QTest::newRow("a link alone") << QStringList{link} << false << QStringList{} << link;
        // With --demo first and nothing after it, demo mode is on with no files and no link.
        QTest::newRow("demo alone") << QStringList{QStringLiteral("--demo")} << true << QStringList{} << QString();
        // The arguments after --demo are kept as given, relative and absolute alike, in their
        // original order.
        QTest::newRow("demo with files")
            << QStringList{QStringLiteral("--demo"), QStringLiteral("a.kavira"), QStringLiteral("/tmp/b.zip")} << true
            << QStringList{QStringLiteral("a.kavira"), QStringLiteral("/tmp/b.zip")} << QString();
        // what follows --demo is a file to import, never a link
        QTest::newRow("demo and a link") << QStringList{QStringLiteral("--demo"), link} << true << QStringList{link}
                                         << QString();
        // --demo counts only as the first argument; here there are two arguments, so there is no
        // demo mode, no file and no link.
        QTest::newRow("demo second is not demo")
            << QStringList{QStringLiteral("a.kavira"), QStringLiteral("--demo")} << false << QStringList{} << QString();
    }

    void demoCommandLines()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, demoMode);
        QFETCH(QStringList, demoFiles);
        QFETCH(QString, expectedLink);
        const kavira::StartOptions options = parseCommandLine(arguments);
        QCOMPARE(options.demoMode, demoMode);
        QCOMPARE(options.demoFiles, demoFiles);
        QCOMPARE(options.link.has_value(), !expectedLink.isNull());
        if (options.link)
            QCOMPARE(*options.link, expectedLink);
    }
};

QTEST_GUILESS_MAIN(LinkRuleTest)
#include "tst_linkrule.moc"

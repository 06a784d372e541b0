/*
 * Runs the kavira command-line tool as a child process against a library created under a temporary
 * home. Rows are written straight into its database, and a RecordingOffice answers as the server
 * and records each request. Each test then checks the exit status, the output streams, what the
 * office received and what is left pending. init clears the home first, so each test builds its
 * own library with openLibrary and the Pending helpers before running the tool. The sync tests
 * cover both reports, a refused lead, overlapping syncs, a silent office and a killed sync; the
 * leads tests cover CSV quoting, filters, ordering and every output format.
 */
#include "PendingItems.h"

#include "package/Json.h"
#include "support/CliProcess.h"
#include "support/RecordingOffice.h"

#include <QProcess>
#include <QTest>

#include <chrono>
#include <csignal>
#include <thread>

using namespace kavira;
using namespace kavira::testing;
using kavira::test::OfficeReply;
using kavira::test::RecordedRequest;
using kavira::test::RecordingOffice;

namespace {

// Wraps the bytes in a view for parseJson. Reports are parsed and dumped again before comparing,
// so the tool's whitespace does not matter.
Json parsed(const QByteArray &text)
{
    return parseJson(std::string_view(text.constData(), size_t(text.size())));
}

} // namespace

// kavira sync and kavira leads on the library the viewer would open: the one
// under $XDG_DATA_HOME, here a temporary folder, with a real office.
class SyncCliTest : public QObject {
    Q_OBJECT

    test::CliHome m_home;

    test::CliRun kavira(const QStringList &args)
    {
        // Every run uses the built binary named by KAVIRA_CLI_PATH with this test's home, so the
        // tool finds the same library that openLibraryAt creates under the data folder.
        return test::runCli(QStringLiteral(KAVIRA_CLI_PATH), m_home.path(), args);
    }

    // The viewer's library, created as the viewer does, and a second
    // connection to write rows into it.
    std::shared_ptr<SqliteDatabase> openLibrary()
    {
        // The platform handle returned here is discarded; the raw connection opened next is what
        // callers write through, and it closes when the last shared pointer goes.
        openLibraryAt(m_home.dataDir());
        return await(SqliteDatabase::open(m_home.dataDir() + QStringLiteral("/library.db")));
    }

    // Three leads of an installed property and of a removed one, written out
    // of time order, with what a spreadsheet or a CSV reader trips over.
    void addExportLeads()
    {
        auto db = openLibrary();
        // The property name holds a comma and quotes, which CSV must quote and double.
        addProperty(*db, QStringLiteral("p-a"), std::nullopt, QStringLiteral("Villa, Sea \"View\""));
        // lead-3 belongs to a project with no property row, so it has no property name; its name
        // starts with '=' and so needs defusing in CSV.
        addLead(*db, PendingLead{QStringLiteral("lead-3"), QStringLiteral("p-gone"), 3,
                                 QStringLiteral("=HYPERLINK(\"http://evil.example\",\"click\")")});
        addLead(*db, PendingLead{QStringLiteral("lead-1"), QStringLiteral("p-a"), 1, QStringLiteral("Levi, Dana"),
                                 QStringLiteral("+972 50 123 4567"), QStringLiteral("dana@example.com"),
                                 QStringLiteral("Line one\nLine \"two\"")});
        // lead-2 has an empty phone, so NULL is stored. Its email starts with '@' and its message
        // with '-', both of which the CSV export prefixes with an apostrophe.
        addLead(*db, PendingLead{QStringLiteral("lead-2"), QStringLiteral("p-a"), 2, QStringLiteral("דנה לוי"), {},
                                 QStringLiteral("@dana"), QStringLiteral("-1 for parking")});
        // Only lead-1 is marked synced, which leaves lead-2 and lead-3 for the --pending filter.
        await(db->execute(QStringLiteral("UPDATE leads SET synced_at = '2024-05-02T00:00:00.000Z' WHERE id = 'lead-1'")));
    }

private slots:
    void init() { QVERIFY(m_home.clear()); }

    void syncReportsWhatItSent_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QByteArray>("out");
        // Of three leads, lead-1 is accepted, lead-2 is refused and lead-f has no package URL and
        // is not sent, giving 1 sent and 2 pending; all three events go through.
        QTest::newRow("text") << QStringList{"sync"}
                              << QByteArray("1 leads and 3 events sent, 2 pending\nlead lead-2: Duplicate lead\n");
        QTest::newRow("json") << QStringList{"sync", "--json"}
                              << QByteArray(R"({"leadsSynced":1,"eventsSynced":3,"pendingAfter":2,"errors":["lead lead-2: Duplicate lead"]})");
    }

    void syncReportsWhatItSent()
    {
        QFETCH(QStringList, args);
        QFETCH(QByteArray, out);
        RecordingOffice office;
        // The refusal comes with status 200 and ok false, so the tool has to read the body, not
        // just the status, to tell a refused lead from a sent one.
        office.answer([](const RecordedRequest &request, int) {
            return request.body.contains("lead-2")
                ? OfficeReply::answered(200, R"({"ok":false,"error":"Duplicate lead"})")
                : OfficeReply::accepted();
        });
        {
            auto db = openLibrary();
            // Only p-a has a package URL, and its tour id t-7 gives the paths checked below;
            // p-file has none, so lead-f never reaches the office.
            addProperty(*db, QStringLiteral("p-a"), office.packageUrl(QStringLiteral("t-7")));
            addProperty(*db, QStringLiteral("p-file"), std::nullopt);
            addLead(*db, PendingLead{QStringLiteral("lead-1"), QStringLiteral("p-a"), 1});
            addLead(*db, PendingLead{QStringLiteral("lead-2"), QStringLiteral("p-a"), 2});
            addLead(*db, PendingLead{QStringLiteral("lead-f"), QStringLiteral("p-file"), 3});
            addEvent(*db, PendingEvent{QStringLiteral("e1"), QStringLiteral("p-a"), QStringLiteral("s-1"), 4});
            addEvent(*db, PendingEvent{QStringLiteral("e2"), QStringLiteral("p-a"), QStringLiteral("s-2"), 5});
            addEvent(*db, PendingEvent{QStringLiteral("e3"), QStringLiteral("p-a"), QStringLiteral("s-1"), 6});
        }

        const test::CliRun run = kavira(args);

        QCOMPARE(run.status, 0);
        QCOMPARE(run.err, QString());
        // The JSON row is compared after a parse and dump; the text row must match byte for byte,
        // line breaks included.
        if (args.contains(QStringLiteral("--json")))
            QCOMPARE(QByteArray::fromStdString(parsed(run.written).dump()), out);
        else
            QCOMPARE(run.written, out);
        QStringList targets;
        for (const RecordedRequest &request : office.requests())
            targets.append(QString::fromUtf8(request.target));
        QCOMPARE(targets, (QStringList{"/api/tour/t-7/lead", "/api/tour/t-7/lead", "/api/tour/t-7/events",
                                       "/api/tour/t-7/events"}));
        // A fresh platform handle reads what the tool left behind: the refused and the unsent lead
        // stay pending, and no event does.
        const auto library = openLibraryAt(m_home.dataDir());
        QCOMPARE(pendingLeadIds(*library), (QStringList{"lead-2", "lead-f"}));
        QVERIFY(await(library->listUnsyncedEvents()).isEmpty());
    }

    // The refused lead is reported and stays pending; the leads after it
    // still go in the same sync.
    void aRefusedLeadHoldsBackNoOther()
    {
        RecordingOffice office;
        office.answer([](const RecordedRequest &request, int) {
            // Matching the clientId field picks exactly lead-2; lead-3, sent after it, is still
            // accepted.
            return request.body.contains(R"("clientId":"lead-2")")
                ? OfficeReply::answered(400, R"({"ok":false,"error":"phone or email required"})")
                : OfficeReply::accepted();
        });
        {
            auto db = openLibrary();
            addProperty(*db, QStringLiteral("p-a"), office.packageUrl(QStringLiteral("t-7")));
            for (int i = 1; i <= 3; ++i)
                addLead(*db, PendingLead{QStringLiteral("lead-%1").arg(i), QStringLiteral("p-a"), i});
        }

        const test::CliRun run = kavira({QStringLiteral("sync"), QStringLiteral("--json")});

        QCOMPARE(run.status, 0);
        // lead-1 and lead-3 count as sent. The error line joins the lead id with the office's
        // error text, and a 400 answer still gives exit status 0.
        QCOMPARE(QByteArray::fromStdString(parsed(run.written).dump()),
                 QByteArray(R"({"leadsSynced":2,"eventsSynced":0,"pendingAfter":1,"errors":["lead lead-2: phone or email required"]})"));
        QCOMPARE(pendingLeadIds(*openLibraryAt(m_home.dataDir())), QStringList{"lead-2"});
    }

    // Two syncs of one library started together against an office slow
    // enough for them to overlap: each lead and each event reaches it once,
    // and the two reports add up to everything.
    void twoSyncsAtOnceSendEachItemOnce()
    {
        RecordingOffice office;
        office.answer([](const RecordedRequest &, int) {
            // Every answer waits 150 ms, holding each request open long enough for the second
            // process to start while the first is still sending.
            std::this_thread::sleep_for(std::chrono::milliseconds(150));
            return OfficeReply::accepted();
        });
        QStringList leadIds;
        QStringList eventIds;
        {
            auto db = openLibrary();
            addProperty(*db, QStringLiteral("p-a"), office.packageUrl(QStringLiteral("t-7")));
            addProperty(*db, QStringLiteral("p-b"), office.packageUrl(QStringLiteral("t-8")));
            // Odd indexes go to p-b and even ones to p-a, so each tour gets three leads and four
            // events; the events also spread over three sessions.
            for (int i = 0; i < 6; ++i) {
                leadIds.append(QStringLiteral("lead-%1").arg(i));
                addLead(*db, PendingLead{leadIds.last(), i % 2 ? QStringLiteral("p-b") : QStringLiteral("p-a"), i});
            }
            for (int i = 0; i < 8; ++i) {
                eventIds.append(QStringLiteral("e%1").arg(i));
                addEvent(*db, PendingEvent{eventIds.last(), i % 2 ? QStringLiteral("p-b") : QStringLiteral("p-a"),
                                           QStringLiteral("s-%1").arg(i % 3), 10 + i});
            }
        }

        // Started with QProcess, rather than through kavira, so both run at the same time, with
        // the environment cliEnvironment gives the tool.
        QList<std::shared_ptr<QProcess>> syncs;
        for (int i = 0; i < 2; ++i) {
            auto process = std::make_shared<QProcess>();
            process->setProcessEnvironment(test::cliEnvironment(m_home.path()));
            process->start(QStringLiteral(KAVIRA_CLI_PATH), {QStringLiteral("sync"), QStringLiteral("--json")});
            syncs.append(process);
        }
        int leadsSynced = 0;
        int eventsSynced = 0;
        for (const auto &process : syncs) {
            // Each report must be free of errors and leave nothing pending; the counts are summed
            // because which process sends which item is not fixed.
            QVERIFY(process->waitForFinished(60000));
            QCOMPARE(process->exitCode(), 0);
            const Json report = parsed(process->readAllStandardOutput());
            QCOMPARE(report["errors"].size(), size_t(0));
            QCOMPARE(report["pendingAfter"].get<int>(), 0);
            leadsSynced += report["leadsSynced"].get<int>();
            eventsSynced += report["eventsSynced"].get<int>();
        }

        QStringList sentLeads;
        QStringList sentEvents;
        // Lead bodies carry clientId and event bodies an events array of clientEventId values.
        // Collecting ids from every recorded body and sorting them makes a second send show up as
        // an extra id.
        for (const RecordedRequest &request : office.requests()) {
            const Json body = parsed(request.body);
            if (body.contains("clientId"))
                sentLeads.append(jsonString(body["clientId"]));
            for (const Json &event : body.value("events", Json::array()))
                sentEvents.append(jsonString(event["clientEventId"]));
        }
        sentLeads.sort();
        sentEvents.sort();
        QCOMPARE(sentLeads, leadIds);
        QCOMPARE(sentEvents, eventIds);
        // The totals must equal the item counts, so neither report may count an item the other one
        // sent.
        QCOMPARE(leadsSynced, leadIds.size());
        QCOMPARE(eventsSynced, eventIds.size());
    }

    void aSilentOfficeEndsTheSync_data()
    {
        QTest::addColumn<int>("silence");
        QTest::newRow("before its answer") << int(OfficeReply::Silence::BeforeAnswer);
        QTest::newRow("after its headers") << int(OfficeReply::Silence::AfterHeaders);
    }

    // An office that stops sending is given up on after the stall period:
    // the sync ends, reports it as unreachable and keeps the lead pending,
    // instead of holding the library's sync for ever.
    void aSilentOfficeEndsTheSync()
    {
        QFETCH(int, silence);
        RecordingOffice office;
        // The silence kind travels through the int data column and is cast back here.
        office.answer([silence](const RecordedRequest &, int) { return OfficeReply::silent(OfficeReply::Silence(silence)); });
        {
            auto db = openLibrary();
            addProperty(*db, QStringLiteral("p-a"), office.packageUrl(QStringLiteral("t-7")));
            addLead(*db, PendingLead{QStringLiteral("lead-1"), QStringLiteral("p-a"), 1});
        }

        // A stall period of one second makes the tool give up quickly.
        const test::CliRun run = kavira({QStringLiteral("sync"), QStringLiteral("--stall-timeout"), QStringLiteral("1")});

        QCOMPARE(run.status, 0);
        // Both lines come on standard output; the exit status stays 0 and stderr stays empty even
        // though nothing was sent.
        QCOMPARE(run.out, QStringLiteral("0 leads and 0 events sent, 1 pending\nnetwork error while syncing leads"));
        QCOMPARE(run.err, QString());
        // Exactly one request: the tool does not try the lead again within the same sync.
        QCOMPARE(office.requests().size(), 1);
        QCOMPARE(office.silencesTimedOut(), 0); // it gave up by itself
        // Opened raw because pendingIds reads the table directly.
        auto db = await(SqliteDatabase::open(m_home.dataDir() + QStringLiteral("/library.db")));
        QCOMPARE(pendingIds(*db, QStringLiteral("leads")), QStringList{"lead-1"});
    }

    // A sync killed while it waits for the office leaves its claim behind;
    // the next sync sees that its holder is gone and runs at once, without
    // a word about another sync.
    void aKilledSyncHoldsNothingBack()
    {
        RecordingOffice office;
        office.answer([](const RecordedRequest &, int index) {
            // Only the first request, from the process about to be killed, goes unanswered; the
            // next sync's request is accepted.
            return index == 0 ? OfficeReply::silent(OfficeReply::Silence::BeforeAnswer) : OfficeReply::accepted();
        });
        {
            auto db = openLibrary();
            addProperty(*db, QStringLiteral("p-a"), office.packageUrl(QStringLiteral("t-7")));
            addLead(*db, PendingLead{QStringLiteral("lead-1"), QStringLiteral("p-a"), 1});
        }
        QProcess killed;
        killed.setProcessEnvironment(test::cliEnvironment(m_home.path()));
        killed.start(QStringLiteral(KAVIRA_CLI_PATH), {QStringLiteral("sync")});
        // Waits up to 20 seconds until the first sync is inside its request, so the kill lands
        // while its claim is held.
        QTRY_COMPARE_WITH_TIMEOUT(office.requests().size(), 1, 20000);
        ::kill(pid_t(killed.processId()), SIGKILL);
        QVERIFY(killed.waitForFinished());
        QCOMPARE(killed.exitStatus(), QProcess::CrashExit);
        auto db = await(SqliteDatabase::open(m_home.dataDir() + QStringLiteral("/library.db")));
        QCOMPARE(await(db->select(QStringLiteral("SELECT holder FROM sync_claim"))).size(), 1);

        const test::CliRun run = kavira({QStringLiteral("sync")});

        QCOMPARE(run.status, 0);
        QCOMPARE(run.err, QString());
        // The report is the only output, with nothing said about the dead holder's claim.
        QCOMPARE(run.out, QStringLiteral("1 leads and 0 events sent, 0 pending"));
        QCOMPARE(office.requests().size(), 2);
        QCOMPARE(pendingIds(*db, QStringLiteral("leads")), QStringList());
        // The claim row is gone once a sync ends normally.
        QVERIFY(await(db->select(QStringLiteral("SELECT holder FROM sync_claim"))).isEmpty());
    }

    void aSyncThatCannotRunFailsWithItsReason()
    {
        // A folder where the database file should be: the library cannot open.
        QVERIFY(QDir().mkpath(m_home.dataDir() + QStringLiteral("/library.db")));

        const test::CliRun run = kavira({QStringLiteral("sync"), QStringLiteral("--json")});

        // Status 2 means the sync could not run, unlike 0 for a sync that ran with errors. With
        // --json nothing goes to standard output, and the reason, naming the database file, goes
        // to stderr.
        QCOMPARE(run.status, 2);
        QCOMPARE(run.written, QByteArray());
        QVERIFY2(run.err.startsWith(QStringLiteral("kavira sync: error: ")), qPrintable(run.err));
        QVERIFY2(run.err.contains(QStringLiteral("library.db")), qPrintable(run.err));
    }

    void wrongUsageIsRefused_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("out"); // first lines
        QTest::addColumn<QString>("err");
        // Help prints usage on standard output and exits 0; each misuse exits 2 with its reason on
        // stderr.
        QTest::newRow("sync help") << QStringList{"sync", "--help"} << 0
                                   << "usage: kavira sync [--json] [--stall-timeout SECONDS]" << "";
        QTest::newRow("leads help") << QStringList{"leads", "-h"} << 0
                                    << "usage: kavira leads [--csv | --json] [--project ID] [--pending]" << "";
        QTest::newRow("sync with an argument") << QStringList{"sync", "now"} << 2 << ""
                                               << "kavira sync: unexpected argument now";
        QTest::newRow("sync with an unknown option") << QStringList{"sync", "--csv"} << 2 << ""
                                                     << "kavira sync: Unknown option 'csv'.";
        // The allowed range is 0.001 to 86400 seconds, so 0 is refused, and so is a value that is
        // not a number, given here in the --name=value form.
        QTest::newRow("sync with no stall period") << QStringList{"sync", "--stall-timeout", "0"} << 2 << ""
                                                   << "kavira sync: --stall-timeout takes a number of seconds from 0.001 to 86400, not 0";
        QTest::newRow("sync with a stall period that is no number")
            << QStringList{"sync", "--stall-timeout=soon"} << 2 << ""
            << "kavira sync: --stall-timeout takes a number of seconds from 0.001 to 86400, not soon";
        QTest::newRow("leads in two formats") << QStringList{"leads", "--csv", "--json"} << 2 << ""
                                              << "kavira leads: give --csv or --json, not both";
        QTest::newRow("leads without a project id") << QStringList{"leads", "--project"} << 2 << ""
                                                    << "kavira leads: Missing value after '--project'.";
    }

    void wrongUsageIsRefused()
    {
        QFETCH(QStringList, args);
        QFETCH(int, status);
        QFETCH(QString, out);
        QFETCH(QString, err);

        const test::CliRun run = kavira(args);

        QCOMPARE(run.status, status);
        QCOMPARE(QString::fromUtf8(run.written).section(QLatin1Char('\n'), 0, 0), out);
        QCOMPARE(run.err.section(QLatin1Char('\n'), 0, 0), err);
        // No misuse, nor asking for help, may create the library file.
        QVERIFY(!QFileInfo::exists(m_home.dataDir() + QStringLiteral("/library.db")));
    }

    void theCsvExportIsSpreadsheetSafe()
    {
        addExportLeads();

        const test::CliRun run = kavira({QStringLiteral("leads"), QStringLiteral("--csv")});

        QCOMPARE(run.status, 0);
        // A byte-order mark leads and each row ends in CRLF, while a line break inside a quoted
        // field stays LF. Fields with commas, quotes or line breaks are quoted with their quotes
        // doubled. Fields starting with +, =, @ or - get a leading apostrophe. Rows come by
        // creation time, not insertion order, and lead-3 has an empty property name.
        const QByteArray expected = QStringLiteral(
            "\uFEFFid,projectId,propertyName,name,phone,email,message,createdAt,syncedAt\r\n"
            "lead-1,p-a,\"Villa, Sea \"\"View\"\"\",\"Levi, Dana\",'+972 50 123 4567,dana@example.com,"
            "\"Line one\nLine \"\"two\"\"\",2024-05-01T00:01:00.000Z,2024-05-02T00:00:00.000Z\r\n"
            "lead-2,p-a,\"Villa, Sea \"\"View\"\"\",דנה לוי,,'@dana,'-1 for parking,2024-05-01T00:02:00.000Z,\r\n"
            "lead-3,p-gone,,\"'=HYPERLINK(\"\"http://evil.example\"\",\"\"click\"\")\",,,,2024-05-01T00:03:00.000Z,\r\n")
                                       .toUtf8();
        // The first comparison gives a readable diff; the second checks every byte, including the
        // byte-order mark and CRLF.
        QCOMPARE(QString::fromUtf8(run.written), QString::fromUtf8(expected));
        QCOMPARE(run.written, expected);
    }

    void leadsAreListedOldestFirstAndFiltered_data()
    {
        QTest::addColumn<QStringList>("filters");
        QTest::addColumn<QStringList>("ids");
        // Rows follow the minute each lead was created, 1 to 3, although lead-3 was written first.
        QTest::newRow("all") << QStringList{} << QStringList{"lead-1", "lead-2", "lead-3"};
        QTest::newRow("pending") << QStringList{"--pending"} << QStringList{"lead-2", "lead-3"};
        QTest::newRow("one project") << QStringList{"--project", "p-a"} << QStringList{"lead-1", "lead-2"};
        // A removed project's leads can still be selected by its id; an unknown id gives an empty
        // list, not an error.
        QTest::newRow("removed project") << QStringList{"--project=p-gone"} << QStringList{"lead-3"};
        QTest::newRow("pending of one project") << QStringList{"--project", "p-a", "--pending"} << QStringList{"lead-2"};
        QTest::newRow("unknown project") << QStringList{"--project", "p-x"} << QStringList{};
    }

    void leadsAreListedOldestFirstAndFiltered()
    {
        QFETCH(QStringList, filters);
        QFETCH(QStringList, ids);
        addExportLeads();

        const test::CliRun run = kavira(QStringList{QStringLiteral("leads"), QStringLiteral("--json")} + filters);

        QCOMPARE(run.status, 0);
        const Json leads = parsed(run.written);
        QStringList listed;
        for (const Json &lead : leads)
            listed.append(jsonString(lead["id"]));
        QCOMPARE(listed, ids);
    }

    void eachFormatShowsEveryField_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QByteArray>("out");
        // In JSON an empty phone, email or message is an empty string, while a missing property
        // name and an unsynced time are null.
        QTest::newRow("json") << QStringList{"leads", "--json", "--project", "p-gone"}
                              << QByteArray("[{\"id\":\"lead-3\",\"projectId\":\"p-gone\",\"propertyName\":null,\"name\":\"=HYPERLINK(\\\"http://evil.example\\\",\\\"click\\\")\",\"phone\":\"\",\"email\":\"\",\"message\":\"\",\"createdAt\":\"2024-05-01T00:03:00.000Z\",\"syncedAt\":null}]");
        QTest::newRow("json, synced") << QStringList{"leads", "--json", "--project", "p-a"}
                                      << QStringLiteral("[{\"id\":\"lead-1\",\"projectId\":\"p-a\",\"propertyName\":\"Villa, Sea \\\"View\\\"\",\"name\":\"Levi, Dana\",\"phone\":\"+972 50 123 4567\",\"email\":\"dana@example.com\",\"message\":\"Line one\\nLine \\\"two\\\"\",\"createdAt\":\"2024-05-01T00:01:00.000Z\",\"syncedAt\":\"2024-05-02T00:00:00.000Z\"},"
                                                        "{\"id\":\"lead-2\",\"projectId\":\"p-a\",\"propertyName\":\"Villa, Sea \\\"View\\\"\",\"name\":\"דנה לוי\",\"phone\":\"\",\"email\":\"@dana\",\"message\":\"-1 for parking\",\"createdAt\":\"2024-05-01T00:02:00.000Z\",\"syncedAt\":null}]")
                                             .toUtf8();
        // Fields are joined by two spaces, and empty ones leave their separators. Nothing is
        // quoted or prefixed, and the last column is "synced" with its time, or "pending".
        QTest::newRow("lines, a line break shown as a space")
            << QStringList{"leads"}
            << QStringLiteral("2024-05-01T00:01:00.000Z  lead-1  p-a  Villa, Sea \"View\"  Levi, Dana  +972 50 123 4567  "
                              "dana@example.com  Line one Line \"two\"  synced 2024-05-02T00:00:00.000Z\n"
                              "2024-05-01T00:02:00.000Z  lead-2  p-a  Villa, Sea \"View\"  דנה לוי    @dana  -1 for parking  pending\n"
                              "2024-05-01T00:03:00.000Z  lead-3  p-gone    =HYPERLINK(\"http://evil.example\",\"click\")  "
                              "      pending\n")
                   .toUtf8();
    }

    void eachFormatShowsEveryField()
    {
        QFETCH(QStringList, args);
        QFETCH(QByteArray, out);
        addExportLeads();

        const test::CliRun run = kavira(args);

        QCOMPARE(run.status, 0);
        if (args.contains(QStringLiteral("--json")))
            QCOMPARE(QString::fromStdString(parsed(run.written).dump()), QString::fromUtf8(out));
        else
            QCOMPARE(QString::fromUtf8(run.written), QString::fromUtf8(out));
    }
};

// The test needs no GUI, only a core application for QProcess and the event processing that
// QTRY_COMPARE_WITH_TIMEOUT does.
QTEST_GUILESS_MAIN(SyncCliTest)
#include "tst_synccli.moc"

/*
 * Tests the sync that sends a library's pending leads and analytics events to the office that each
 * downloaded property came from. The office is a RecordingOffice that logs every request and
 * answers through a callback set with answer(). Each test builds an OfficeLibrary, seeds
 * properties and pending rows through its side database handle, and runs one or more syncs. It
 * then checks three things: the SyncResult, the recorded requests in order, and which rows stay
 * pending. The later tests cover the sync_claim row, which keeps two syncs of one library apart,
 * and the SyncRunner, which ignores a trigger while its own sync runs.
 */
#include "PendingItems.h"

#include "library/BrowserDemoPlatform.h"
#include "package/Json.h"
#include "support/RecordingOffice.h"
#include "sync/ClaimHolderProcess.h"
#include "sync/SyncClaim.h"
#include "sync/SyncRunner.h"
#include "sync/SyncToOffice.h"

#include <QFile>
#include <QNetworkAccessManager>
#include <QProcess>
#include <QSysInfo>
#include <QTest>

#include <algorithm>
#include <atomic>
#include <future>
#include <random>

using namespace kavira;
using namespace kavira::testing;
using kavira::test::OfficeReply;
using kavira::test::RecordedRequest;
using kavira::test::RecordingOffice;

// These declarations let QTest data columns and QFETCH carry these types; the data functions below
// use all three as column types.
Q_DECLARE_METATYPE(std::optional<QString>)
Q_DECLARE_METATYPE(OfficeReply)
Q_DECLARE_METATYPE(SyncResult)

namespace {

// Table names as they appear in SQL: both are spliced into the trigger statement, and kEvents is
// also read by pendingIds, so they must match the schema exactly.
const QString kLeads = QStringLiteral("leads");
const QString kEvents = QStringLiteral("analytics_events");

// A library on disk whose downloaded properties have their office here.
struct OfficeLibrary {
    // The library under test; its platform is what syncToOffice and SyncRunner receive.
    DiskLibrary<> library;
    // Stands in for the office: it records each request and replies as the callback passed to
    // answer() decides, or with an acceptance by default as the tests use it.
    RecordingOffice office;
    QNetworkAccessManager network;
    // Handle from inspect() that the tests use to insert properties, leads, events and claims, and
    // to query or alter the tables with raw SQL.
    std::shared_ptr<SqliteDatabase> side;

    // The platform's init is awaited before inspect() is called, so every test starts from an
    // initialised library with side already set.
    OfficeLibrary()
    {
        await(library.platform->init());
        side = library.inspect();
    }

    // A property downloaded from this office; its tour id is its project id.
    void addDownloaded(const QString &projectId) { addProperty(*side, projectId, office.packageUrl(projectId)); }

    // A sync that no other holds the library against.
    SyncResult sync() { return await(syncToOffice(library.platform, network)).value(); }

    // Leads are read through the platform's own pending query, events straight from the events
    // table, so both paths are exercised.
    QStringList pendingLeads() { return pendingLeadIds(*library.platform); }
    QStringList pendingEvents() { return pendingIds(*side, kEvents); }

    // Selects recorded requests by target path; they keep the order in which the office received
    // them.
    QList<RecordedRequest> leadRequests(const QString &projectId) const
    {
        return office.requestsTo(QStringLiteral("/api/tour/%1/lead").arg(projectId));
    }
    // Same as leadRequests but for the per-project events endpoint.
    QList<RecordedRequest> eventRequests(const QString &projectId) const
    {
        return office.requestsTo(QStringLiteral("/api/tour/%1/events").arg(projectId));
    }
};

// Parses the raw recorded bytes, so a body that is not JSON fails inside parseJson rather than
// being compared.
Json bodyOf(const RecordedRequest &request)
{
    return parseJson(std::string_view(request.body.constData(), size_t(request.body.size())));
}

// The clientId of a lead request or the clientEventIds of an events request.
QStringList clientIdsIn(const RecordedRequest &request)
{
    // A lead body carries a single clientId; anything without one is read as an events batch, one
    // clientEventId per element of its events array.
    const Json body = bodyOf(request);
    if (body.contains("clientId"))
        return {jsonString(body["clientId"])};
    QStringList ids;
    for (const Json &event : body["events"])
        ids.append(jsonString(event["clientEventId"]));
    return ids;
}

// Concatenates in request order, so comparing the result checks both which items went and the
// order they went in, across requests.
QStringList clientIdsIn(const QList<RecordedRequest> &requests)
{
    QStringList ids;
    for (const RecordedRequest &request : requests)
        ids += clientIdsIn(request);
    return ids;
}

// The rows go in out of time order, so that the order sent can only come
// from the times.
template <typename Item>
QList<Item> shuffled(QList<Item> items)
{
    // A fixed seed makes the shuffle repeat from run to run, so a failure can be reproduced with
    // the same insertion order.
    std::shuffle(items.begin(), items.end(), std::mt19937(11));
    return items;
}

// Argument order follows SyncResult: leads synced, events synced, items still pending after the
// sync, then the error texts.
SyncResult expectedResult(int leads, int events, int pending, QStringList errors = {})
{
    return SyncResult{leads, events, pending, std::move(errors)};
}

} // namespace

namespace QTest {
// Lets QCOMPARE print both SyncResults when they differ; QTest frees the returned string with
// delete[], which matches qstrdup's allocation.
template <>
char *toString(const SyncResult &result)
{
    return qstrdup(QStringLiteral("{leads %1, events %2, pending %3, errors [%4]}")
                       .arg(result.leadsSynced)
                       .arg(result.eventsSynced)
                       .arg(result.pendingAfter)
                       .arg(result.errors.join(QStringLiteral(" | ")))
                       .toUtf8()
                       .constData());
}
} // namespace QTest

// Each slot seeds its own OfficeLibrary, so no state carries between tests; _data slots feed rows
// to the slot of the same name.
class SyncToOfficeTest : public QObject {
    Q_OBJECT

private slots:
    // Leads are seeded at minutes 30, 10 and 20 in a shuffled order, so the expected lead-1,
    // lead-2, lead-3 order must come from their times; each lead is its own POST.
    void leadsGoOneByOneOldestFirst()
    {
        OfficeLibrary fixture;
        fixture.addDownloaded(QStringLiteral("p-a"));
        for (const auto &[id, minute] : shuffled<std::pair<QString, int>>({{"lead-3", 30}, {"lead-1", 10}, {"lead-2", 20}}))
            addLead(*fixture.side, PendingLead{id, QStringLiteral("p-a"), minute});

        const SyncResult result = fixture.sync();

        QCOMPARE(result, expectedResult(3, 0, 0));
        const auto requests = fixture.office.requests();
        QCOMPARE(requests.size(), 3);
        QCOMPARE(clientIdsIn(requests), (QStringList{"lead-1", "lead-2", "lead-3"}));
        for (const RecordedRequest &request : requests) {
            QCOMPARE(request.method, QByteArray("POST"));
            QCOMPARE(request.target, QByteArray("/api/tour/p-a/lead"));
            QCOMPARE(request.header("Content-Type"), QByteArray("application/json"));
            // Also guards against the header being set twice, which the value check alone would
            // not catch.
            QCOMPARE(request.headerCount("Content-Type"), 1);
        }
        QVERIFY(fixture.pendingLeads().isEmpty());
    }

    // The expected bodies are compared byte for byte, so key order, escaping and the fixed website
    // and source members are all pinned. The 7 passed as the lead's time shows up as minute 07 in
    // occurredAt.
    void theLeadBodyIsExact_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("phone");
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("body");
        QTest::newRow("every field")
            << "Dana Levi" << "+972 50 123 4567" << "dana@example.com" << "Is Saturday possible?"
            << R"({"name":"Dana Levi","phone":"+972 50 123 4567","email":"dana@example.com","message":"Is Saturday possible?","website":"","clientId":"lead-1","occurredAt":"2024-05-01T00:07:00.000Z","source":"app-offline"})";
        // The empty inputs go out as empty JSON strings, not as null, according to the expected
        // body.
        QTest::newRow("only a name, the rest stored as NULL")
            << "Dana" << "" << "" << ""
            << R"({"name":"Dana","phone":"","email":"","message":"","website":"","clientId":"lead-1","occurredAt":"2024-05-01T00:07:00.000Z","source":"app-offline"})";
        // Expected escaping: an inner quote becomes \", the line break \n and the backslash \\,
        // while the Hebrew letters stay unescaped as UTF-8.
        QTest::newRow("Hebrew, quotes, a backslash and a line break")
            << QStringLiteral("דנה \"לוי\"") << "" << "" << QStringLiteral("שורה 1\nC:\\path")
            << QStringLiteral("{\"name\":\"דנה \\\"לוי\\\"\",\"phone\":\"\",\"email\":\"\",\"message\":\"שורה 1\\nC:\\\\path\",\"website\":\"\",\"clientId\":\"lead-1\",\"occurredAt\":\"2024-05-01T00:07:00.000Z\",\"source\":\"app-offline\"}");
    }

    void theLeadBodyIsExact()
    {
        QFETCH(QString, name);
        QFETCH(QString, phone);
        QFETCH(QString, email);
        QFETCH(QString, message);
        QFETCH(QString, body);
        OfficeLibrary fixture;
        fixture.addDownloaded(QStringLiteral("p-a"));
        addLead(*fixture.side, PendingLead{QStringLiteral("lead-1"), QStringLiteral("p-a"), 7, name, phone, email, message});

        QCOMPARE(fixture.sync().leadsSynced, 1);

        const auto requests = fixture.leadRequests(QStringLiteral("p-a"));
        QCOMPARE(requests.size(), 1);
        // The string comparison gives a readable failure; the byte comparison then also pins the
        // UTF-8 encoding of the non-ASCII rows.
        QCOMPARE(QString::fromUtf8(requests.first().body), body);
        QCOMPARE(requests.first().body, body.toUtf8());
    }

    // Events are grouped into one request per project and session, ordered by project, then
    // session. Within a batch they go by time: a1(1), a3(4) form p-a/s-1. The p-a/s-2 batch
    // precedes p-b even though b1 at time 2 is older than a2 at time 3.
    void eventsGoInBatchesByProjectThenSession()
    {
        OfficeLibrary fixture;
        fixture.addDownloaded(QStringLiteral("p-a"));
        fixture.addDownloaded(QStringLiteral("p-b"));
        const QList<PendingEvent> events{
            {QStringLiteral("a1"), QStringLiteral("p-a"), QStringLiteral("s-1"), 1},
            {QStringLiteral("b1"), QStringLiteral("p-b"), QStringLiteral("s-1"), 2},
            {QStringLiteral("a2"), QStringLiteral("p-a"), QStringLiteral("s-2"), 3},
            {QStringLiteral("a3"), QStringLiteral("p-a"), QStringLiteral("s-1"), 4},
            {QStringLiteral("b2"), QStringLiteral("p-b"), QStringLiteral("s-1"), 5},
            {QStringLiteral("a4"), QStringLiteral("p-a"), QStringLiteral("s-2"), 6},
        };
        for (const PendingEvent &event : shuffled(events))
            addEvent(*fixture.side, event);

        // Six events in three requests; expectedResult counts events, not requests.
        QCOMPARE(fixture.sync(), expectedResult(0, 6, 0));

        const auto requests = fixture.office.requests();
        QCOMPARE(requests.size(), 3);
        const QList<std::tuple<QByteArray, QString, QStringList>> expected{
            {"/api/tour/p-a/events", "s-1", {"a1", "a3"}},
            {"/api/tour/p-a/events", "s-2", {"a2", "a4"}},
            {"/api/tour/p-b/events", "s-1", {"b1", "b2"}},
        };
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(requests.at(i).target, std::get<0>(expected.at(i)));
            QCOMPARE(requests.at(i).header("Content-Type"), QByteArray("application/json"));
            QCOMPARE(jsonString(bodyOf(requests.at(i))["sessionId"]), std::get<1>(expected.at(i)));
            QCOMPARE(clientIdsIn(requests.at(i)), std::get<2>(expected.at(i)));
        }
        QVERIFY(fixture.pendingEvents().isEmpty());
    }

    // One batch of three events, each with a different optional field set, to pin the envelope and
    // the per-event member order. Absent positionId, hotspotId and metadata are sent as null, and
    // stored metadata text goes out as a JSON object rather than a quoted string.
    void theEventsBodyIsExact()
    {
        OfficeLibrary fixture;
        fixture.addDownloaded(QStringLiteral("p-a"));
        addEvent(*fixture.side, PendingEvent{QStringLiteral("e1"), QStringLiteral("p-a"), QStringLiteral("s-1"), 1,
                                             QStringLiteral("position-enter"), QStringLiteral("pos-2")});
        addEvent(*fixture.side, PendingEvent{QStringLiteral("e2"), QStringLiteral("p-a"), QStringLiteral("s-1"), 2,
                                             QStringLiteral("hotspot-open"), std::nullopt, QStringLiteral("hs-1")});
        addEvent(*fixture.side, PendingEvent{QStringLiteral("e3"), QStringLiteral("p-a"), QStringLiteral("s-1"), 3,
                                             QStringLiteral("cta-click"), std::nullopt, std::nullopt,
                                             QStringLiteral(R"({"action":"whatsapp"})")});

        QCOMPARE(fixture.sync().eventsSynced, 3);

        const auto requests = fixture.eventRequests(QStringLiteral("p-a"));
        QCOMPARE(requests.size(), 1);
        QCOMPARE(requests.first().body,
                 QByteArray(R"({"sessionId":"s-1","source":"app-offline","events":[)"
                            R"({"clientEventId":"e1","type":"position-enter","positionId":"pos-2","hotspotId":null,"metadata":null,"occurredAt":"2024-05-01T00:01:00.000Z"},)"
                            R"({"clientEventId":"e2","type":"hotspot-open","positionId":null,"hotspotId":"hs-1","metadata":null,"occurredAt":"2024-05-01T00:02:00.000Z"},)"
                            R"({"clientEventId":"e3","type":"cta-click","positionId":null,"hotspotId":null,"metadata":{"action":"whatsapp"},"occurredAt":"2024-05-01T00:03:00.000Z"}]})"));
    }

    // Stored metadata is parsed before sending: missing or empty text sends null, and a valid
    // object is re-serialised compactly with its keys in their stored order. Text that does not
    // parse, or parses to a non-object, also sends null; the event is still synced rather than
    // failing.
    void metadataTravelsAsAnObject_data()
    {
        QTest::addColumn<std::optional<QString>>("stored");
        QTest::addColumn<QString>("sent");
        QTest::newRow("none") << std::optional<QString>() << "null";
        QTest::newRow("empty") << std::optional<QString>("") << "null";
        QTest::newRow("an object") << std::optional<QString>(R"({"action":"phone"})") << R"({"action":"phone"})";
        QTest::newRow("spacing dropped, key order kept")
            << std::optional<QString>(R"({ "z" : 1, "a" : [true, null, "x"] })") << R"({"z":1,"a":[true,null,"x"]})";
        QTest::newRow("Hebrew") << std::optional(QStringLiteral(R"({"note":"שלום"})")) << QStringLiteral(R"({"note":"שלום"})");
        QTest::newRow("damaged text") << std::optional<QString>(R"({"action":)") << "null";
        QTest::newRow("not an object") << std::optional<QString>(R"(["phone"])") << "null";
    }

    void metadataTravelsAsAnObject()
    {
        QFETCH(std::optional<QString>, stored);
        QFETCH(QString, sent);
        OfficeLibrary fixture;
        fixture.addDownloaded(QStringLiteral("p-a"));
        addEvent(*fixture.side, PendingEvent{QStringLiteral("e1"), QStringLiteral("p-a"), QStringLiteral("s-1"), 1,
                                             QStringLiteral("cta-click"), std::nullopt, std::nullopt, stored});

        QCOMPARE(fixture.sync(), expectedResult(0, 1, 0));

        const auto requests = fixture.eventRequests(QStringLiteral("p-a"));
        QCOMPARE(requests.size(), 1);
        const QString body = QString::fromUtf8(requests.first().body);
        // Matching the neighbouring occurredAt key pins both the value and its place in the event
        // object.
        const QString member = QStringLiteral(R"("metadata":%1,"occurredAt")").arg(sent);
        QVERIFY2(body.contains(member), qPrintable(body));
    }

    // Each row is one reply used for both the lead and the events request. A reply is accepted
    // only with a success status and a boolean ok of true; 500 with ok true is refused. The
    // failure text is the error string if there is one. A non-string error is serialised as JSON.
    // Otherwise the status number is used: "ok missing" at 200 gives "lead lead-1: 200".
    void theAnswerDecidesAcceptance_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("cut");
        QTest::addColumn<QStringList>("errors"); // none: accepted
        // Builds the two expected errors for one refusal: the lead's error names its client id,
        // the events error does not.
        const auto refused = [](const QString &failure) {
            return QStringList{QStringLiteral("lead lead-1: ") + failure, QStringLiteral("events: ") + failure};
        };
        QTest::newRow("ok") << 200 << QByteArray(R"({"ok":true})") << false << QStringList();
        QTest::newRow("ok, created") << 201 << QByteArray(R"({"ok":true,"id":"x"})") << false << QStringList();
        QTest::newRow("ok beside an error") << 200 << QByteArray(R"({"ok":true,"error":"ignored"})") << false << QStringList();
        QTest::newRow("ok missing") << 200 << QByteArray(R"({"received":1})") << false << refused("200");
        QTest::newRow("ok false with an error") << 200 << QByteArray(R"({"ok":false,"error":"Tour is not published"})")
                                                << false << refused("Tour is not published");
        QTest::newRow("error null") << 200 << QByteArray(R"({"ok":false,"error":null})") << false << refused("200");
        QTest::newRow("ok is the text true") << 200 << QByteArray(R"({"ok":"true"})") << false << refused("200");
        QTest::newRow("500, not JSON") << 500 << QByteArray("<html>Internal Server Error</html>") << false << refused("500");
        QTest::newRow("500 though ok") << 500 << QByteArray(R"({"ok":true})") << false << refused("500");
        QTest::newRow("404 with an error") << 404 << QByteArray(R"({"ok":false,"error":"Unknown tour"})") << false
                                           << refused("Unknown tour");
        QTest::newRow("an error that is no text") << 422 << QByteArray(R"({"ok":false,"error":{"field":"email"}})")
                                                  << false << refused(R"({"field":"email"})");
        QTest::newRow("an array") << 200 << QByteArray(R"([{"ok":true}])") << false << refused("200");
        QTest::newRow("empty") << 200 << QByteArray() << false << refused("200");
        // The same accepting body, but the connection ends after the headers, so the result
        // carries the network error constants and not a status.
        QTest::newRow("cut off after the headers")
            << 200 << QByteArray(R"({"ok":true})") << true << QStringList{kLeadsNetworkError, kEventsNetworkError};
    }

    void theAnswerDecidesAcceptance()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, cut);
        QFETCH(QStringList, errors);
        OfficeLibrary fixture;
        fixture.addDownloaded(QStringLiteral("p-a"));
        addLead(*fixture.side, PendingLead{QStringLiteral("lead-1"), QStringLiteral("p-a"), 1});
        addEvent(*fixture.side, PendingEvent{QStringLiteral("event-1"), QStringLiteral("p-a"), QStringLiteral("s-1"), 2});
        // One reply object answers both requests; cut is set on the copy that the callback
        // captures.
        OfficeReply reply = OfficeReply::answered(status, body);
        reply.cut = cut;
        fixture.office.answer([reply](const RecordedRequest &, int) { return reply; });

        const SyncResult result = fixture.sync();

        // An empty error list means the row expects acceptance; the bool then stands for 1 synced
        // lead and 1 synced event, or 0 with 2 left pending.
        const bool accepted = errors.isEmpty();
        QCOMPARE(result, expectedResult(accepted, accepted, accepted ? 0 : 2, errors));
        // Two requests either way: a refused lead does not stop the events batch from being sent.
        QCOMPARE(fixture.office.requests().size(), 2);
        QCOMPARE(fixture.pendingLeads(), accepted ? QStringList() : QStringList{"lead-1"});
        QCOMPARE(fixture.pendingEvents(), accepted ? QStringList() : QStringList{"event-1"});
    }

    // Whatever the office answers is an answer: a refused lead or batch is
    // reported and stays pending, and the next one still goes. Only a
    // request that gets no answer at all stops the sending.
    void aRefusalHoldsBackOnlyItsOwnItem_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("header"); // "Name: value", or none
        // Client and server errors with no extra header; 401 and 429 are repeated below with the
        // headers that usually come with them.
        const QList<int> plain{400, 402, 403, 404, 405, 406, 409, 410, 411, 413, 415, 418, 422, 429,
                               500, 501, 502, 503, 504, 505};
        for (const int status : plain)
            QTest::addRow("%d", status) << status << QByteArray();
        QTest::newRow("401 with a challenge") << 401 << QByteArray(R"(WWW-Authenticate: Basic realm="office")");
        QTest::newRow("429 with a wait") << 429 << QByteArray("Retry-After: 120");
        // A redirect of a POST is the office's answer too: following it
        // would send the lead elsewhere, or drop its body.
        for (const int status : {301, 302, 303, 307, 308})
            QTest::addRow("%d to elsewhere", status) << status << QByteArray("Location: /api/tour/p-a/moved");
    }

    void aRefusalHoldsBackOnlyItsOwnItem()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, header);
        OfficeLibrary fixture;
        fixture.addDownloaded(QStringLiteral("p-a"));
        addLead(*fixture.side, PendingLead{QStringLiteral("lead-1"), QStringLiteral("p-a"), 1});
        addLead(*fixture.side, PendingLead{QStringLiteral("lead-2"), QStringLiteral("p-a"), 2});
        addEvent(*fixture.side, PendingEvent{QStringLiteral("e1"), QStringLiteral("p-a"), QStringLiteral("s-1"), 3});
        addEvent(*fixture.side, PendingEvent{QStringLiteral("e2"), QStringLiteral("p-a"), QStringLiteral("s-2"), 4});
        // The status is echoed into the refusal's error text, so each row's expected errors name
        // its own status.
        const QString failure = QStringLiteral("refused with %1").arg(status);
        OfficeReply refusal = OfficeReply::answered(status, R"({"ok":false,"error":")" + failure.toUtf8() + R"("})");
        // A header given as "Name: value" is split at its first colon, and the value is trimmed; a
        // row without a colon adds no header.
        if (const qsizetype colon = header.indexOf(':'); colon > 0)
            refusal.header(header.left(colon), header.mid(colon + 1).trimmed());
        // The first lead and the first session's batch are refused.
        fixture.office.answer([refusal](const RecordedRequest &request, int) {
            // Matching on body text refuses lead-1 and the s-1 batch and accepts lead-2 and the
            // s-2 batch, so one item of each kind is held back.
            const bool refused = request.body.contains(R"("clientId":"lead-1")") || request.body.contains(R"("sessionId":"s-1")");
            return refused ? refusal : OfficeReply::accepted();
        });

        const SyncResult result = fixture.sync();

        // One of each kind goes through and one of each stays pending; there are two errors, one
        // per refused item, whatever the status or header.
        QCOMPARE(result, expectedResult(1, 1, 2, {"lead lead-1: " + failure, "events: " + failure}));
        const auto requests = fixture.office.requests();
        // Exactly four POSTs, all to the original targets, show that no redirect was followed and
        // no Retry-After held up the next item.
        QCOMPARE(clientIdsIn(requests), (QStringList{"lead-1", "lead-2", "e1", "e2"}));
        for (const RecordedRequest &request : requests)
            QCOMPARE(request.method, QByteArray("POST"));
        QCOMPARE(fixture.pendingLeads(), QStringList{"lead-1"});
        QCOMPARE(fixture.pendingEvents(), QStringList{"e1"});
    }

    // The office received the lead and the connection went before its
    // answer: the client must not post it again by itself. The sync that
    // heard nothing stops, and the next one sends the lead once more.
    void aDroppedConnectionIsOnePostPerAttempt()
    {
        OfficeLibrary fixture;
        fixture.addDownloaded(QStringLiteral("p-a"));
        for (int i = 1; i <= 3; ++i)
            addLead(*fixture.side, PendingLead{QStringLiteral("lead-%1").arg(i), QStringLiteral("p-a"), i});
        addEvent(*fixture.side, PendingEvent{QStringLiteral("a1"), QStringLiteral("p-a"), QStringLiteral("s-1"), 10});
        // The counter is shared by every copy of the callback, and fetch_add returns 0 only the
        // first time, so only the first post of lead-2 loses its connection.
        auto drops = std::make_shared<std::atomic<int>>(0);
        fixture.office.answer([drops](const RecordedRequest &request, int) {
            if (request.body.contains(R"("clientId":"lead-2")") && drops->fetch_add(1) == 0)
                return OfficeReply::droppedConnection();
            return OfficeReply::accepted();
        });

        // First sync: lead-1 is accepted, the drop of lead-2 stops the leads so lead-3 is not
        // tried, and a1 still goes. That gives 1 lead, 1 event, 2 pending and one leads error.
        QCOMPARE(fixture.sync(), expectedResult(1, 1, 2, {kLeadsNetworkError}));
        QCOMPARE(clientIdsIn(fixture.leadRequests(QStringLiteral("p-a"))), (QStringList{"lead-1", "lead-2"}));

        // Second sync: lead-2 is sent once more and lead-3 for the first time; a1 is not sent
        // again because it was marked.
        QCOMPARE(fixture.sync(), expectedResult(2, 0, 0));
        QCOMPARE(clientIdsIn(fixture.leadRequests(QStringLiteral("p-a"))),
                 (QStringList{"lead-1", "lead-2", "lead-2", "lead-3"}));
        QCOMPARE(clientIdsIn(fixture.eventRequests(QStringLiteral("p-a"))), QStringList{"a1"});
    }

    void aLostConnectionStopsTheLeadsButNotTheEvents()
    {
        OfficeLibrary fixture;
        fixture.addDownloaded(QStringLiteral("p-a"));
        fixture.addDownloaded(QStringLiteral("p-b"));
        for (int i = 1; i <= 5; ++i)
            addLead(*fixture.side, PendingLead{QStringLiteral("lead-%1").arg(i), QStringLiteral("p-a"), i});
        addEvent(*fixture.side, PendingEvent{QStringLiteral("a1"), QStringLiteral("p-a"), QStringLiteral("s-1"), 10});
        addEvent(*fixture.side, PendingEvent{QStringLiteral("b1"), QStringLiteral("p-b"), QStringLiteral("s-1"), 11});
        // The third request, the third lead, loses its connection.
        fixture.office.answer([](const RecordedRequest &, int index) {
            // The index counts requests as the office receives them, so index 2 is the third lead;
            // the fourth and fifth are then not sent.
            return index == 2 ? OfficeReply::cutOff() : OfficeReply::accepted();
        });

        const SyncResult result = fixture.sync();

        // Two leads went and three stay; both projects' event batches still went, so the cut
        // stopped the leads only.
        QCOMPARE(result, expectedResult(2, 2, 3, {kLeadsNetworkError}));
        QCOMPARE(clientIdsIn(fixture.leadRequests(QStringLiteral("p-a"))), (QStringList{"lead-1", "lead-2", "lead-3"}));
        QCOMPARE(clientIdsIn(fixture.eventRequests(QStringLiteral("p-a"))), QStringList{"a1"});
        QCOMPARE(clientIdsIn(fixture.eventRequests(QStringLiteral("p-b"))), QStringList{"b1"});
        QCOMPARE(fixture.pendingLeads(), (QStringList{"lead-3", "lead-4", "lead-5"}));
        QVERIFY(fixture.pendingEvents().isEmpty());
    }

    void aLostConnectionEndsOnlyThatProjectsBatches()
    {
        OfficeLibrary fixture;
        fixture.addDownloaded(QStringLiteral("p-a"));
        fixture.addDownloaded(QStringLiteral("p-b"));
        addEvent(*fixture.side, PendingEvent{QStringLiteral("a1"), QStringLiteral("p-a"), QStringLiteral("s-1"), 1});
        addEvent(*fixture.side, PendingEvent{QStringLiteral("a2"), QStringLiteral("p-a"), QStringLiteral("s-2"), 2});
        addEvent(*fixture.side, PendingEvent{QStringLiteral("b1"), QStringLiteral("p-b"), QStringLiteral("s-1"), 3});
        // Every request to p-a is cut: its first batch fails and its second, a2, is not tried,
        // while p-b's batch still goes.
        fixture.office.answer([](const RecordedRequest &request, int) {
            return request.target.startsWith("/api/tour/p-a/") ? OfficeReply::cutOff() : OfficeReply::accepted();
        });

        // One events error for the whole of p-a, one event synced from p-b, and both p-a events
        // left pending.
        QCOMPARE(fixture.sync(), expectedResult(0, 1, 2, {kEventsNetworkError}));
        QCOMPARE(clientIdsIn(fixture.office.requests()), (QStringList{"a1", "b1"}));
        QCOMPARE(fixture.pendingEvents(), (QStringList{"a1", "a2"}));
    }

    void anOfficeThatIsDownCostsOneErrorPerProject()
    {
        OfficeLibrary fixture;
        fixture.addDownloaded(QStringLiteral("p-a"));
        fixture.addDownloaded(QStringLiteral("p-b"));
        addLead(*fixture.side, PendingLead{QStringLiteral("lead-1"), QStringLiteral("p-a"), 1});
        addLead(*fixture.side, PendingLead{QStringLiteral("lead-2"), QStringLiteral("p-b"), 2});
        addEvent(*fixture.side, PendingEvent{QStringLiteral("a1"), QStringLiteral("p-a"), QStringLiteral("s-1"), 3});
        addEvent(*fixture.side, PendingEvent{QStringLiteral("a2"), QStringLiteral("p-a"), QStringLiteral("s-2"), 4});
        addEvent(*fixture.side, PendingEvent{QStringLiteral("b1"), QStringLiteral("p-b"), QStringLiteral("s-1"), 5});
        // The office accepts no connection, so nothing reaches its log.
        fixture.office.shutDown();

        // Leads stop after their first network error, giving one leads error for both projects;
        // events give one error per project, two here. All five items stay pending.
        QCOMPARE(fixture.sync(), expectedResult(0, 0, 5, {kLeadsNetworkError, kEventsNetworkError, kEventsNetworkError}));
        QVERIFY(fixture.office.requests().isEmpty());
    }

    // The office accepts everything but the database refuses to mark one table's rows. The sync
    // then treats that item as unsent, as after a lost connection. In the lead row, lead-1 stops
    // the leads, so lead-2 waits while the events go, and the next sync sends lead-1 again. In the
    // events row, a1 stops p-a's batches, and the failed b1 is a second error.
    void anAcceptedItemThatCannotBeMarkedIsSentAgain_data()
    {
        QTest::addColumn<QString>("refusingTable");
        QTest::addColumn<QStringList>("firstErrors");
        QTest::addColumn<QStringList>("sent"); // client ids over both syncs, in request order
        QTest::newRow("lead") << kLeads << QStringList{kLeadsNetworkError}
                              << QStringList{"lead-1", "a1", "a2", "b1", "lead-1", "lead-2"};
        QTest::newRow("events") << kEvents << QStringList{kEventsNetworkError, kEventsNetworkError}
                                << QStringList{"lead-1", "lead-2", "a1", "b1", "a1", "a2", "b1"};
    }

    void anAcceptedItemThatCannotBeMarkedIsSentAgain()
    {
        QFETCH(QString, refusingTable);
        QFETCH(QStringList, firstErrors);
        QFETCH(QStringList, sent);
        OfficeLibrary fixture;
        fixture.addDownloaded(QStringLiteral("p-a"));
        fixture.addDownloaded(QStringLiteral("p-b"));
        addLead(*fixture.side, PendingLead{QStringLiteral("lead-1"), QStringLiteral("p-a"), 1});
        addLead(*fixture.side, PendingLead{QStringLiteral("lead-2"), QStringLiteral("p-a"), 2});
        addEvent(*fixture.side, PendingEvent{QStringLiteral("a1"), QStringLiteral("p-a"), QStringLiteral("s-1"), 3});
        addEvent(*fixture.side, PendingEvent{QStringLiteral("a2"), QStringLiteral("p-a"), QStringLiteral("s-2"), 4});
        addEvent(*fixture.side, PendingEvent{QStringLiteral("b1"), QStringLiteral("p-b"), QStringLiteral("s-1"), 5});
        // The database itself refuses to stamp the rows, as a full or locked disk would.
        await(fixture.side->execute(QStringLiteral("CREATE TRIGGER refuse_marking BEFORE UPDATE OF synced_at ON %1 "
                                                   "BEGIN SELECT RAISE(ABORT, 'disk I/O error'); END")
                                        .arg(refusingTable)));

        const SyncResult first = fixture.sync();
        QCOMPARE(first.errors, firstErrors);
        // The refusing table keeps rows pending after the first sync, even though the office
        // accepted them.
        QVERIFY(!(refusingTable == kLeads ? fixture.pendingLeads() : fixture.pendingEvents()).isEmpty());

        await(fixture.side->execute(QStringLiteral("DROP TRIGGER refuse_marking")));
        const SyncResult second = fixture.sync();

        QCOMPARE(second.errors, QStringList());
        QCOMPARE(second.pendingAfter, 0);
        // Counts are summed over both syncs: whatever was accepted but not marked the first time
        // is counted by the second.
        QCOMPARE(first.leadsSynced + second.leadsSynced, 2);
        QCOMPARE(first.eventsSynced + second.eventsSynced, 3);
        QCOMPARE(clientIdsIn(fixture.office.requests()), sent);
    }

    // 250 events of one session, at times 0 to 249: the first sync sends the 200 oldest in one
    // request and leaves 50 pending, and the second sends the rest.
    void twoHundredEventsPerSync()
    {
        OfficeLibrary fixture;
        fixture.addDownloaded(QStringLiteral("p-a"));
        QList<PendingEvent> events;
        QStringList ids;
        for (int i = 0; i < 250; ++i) {
            // Zero-padded ids keep ids in the same order as the times, so ids.mid gives the
            // expected oldest-first slices.
            ids.append(QStringLiteral("e%1").arg(i, 3, 10, QLatin1Char('0')));
            events.append(PendingEvent{ids.last(), QStringLiteral("p-a"), QStringLiteral("s-1"), i});
        }
        addEvents(*fixture.side, shuffled(events));

        QCOMPARE(fixture.sync(), expectedResult(0, 200, 50));
        QCOMPARE(fixture.office.requests().size(), 1);
        QCOMPARE(clientIdsIn(fixture.office.requests()), ids.mid(0, 200));

        // Clears the log so the second check sees only the second sync's request.
        fixture.office.clearRequests();
        QCOMPARE(fixture.sync(), expectedResult(0, 50, 0));
        QCOMPARE(fixture.office.requests().size(), 1);
        QCOMPARE(clientIdsIn(fixture.office.requests()), ids.mid(200));
    }

    // Four ways a pending item has no office: a property with no source URL, with an empty one,
    // with a URL that is not a tour package URL, or no property row at all.
    void itemsWithoutAnOfficeNeverHoldBackTheOthers_data()
    {
        QTest::addColumn<bool>("installed");
        QTest::addColumn<std::optional<QString>>("sourceUrl");
        QTest::newRow("imported from a file") << true << std::optional<QString>();
        QTest::newRow("empty source URL") << true << std::optional<QString>("");
        QTest::newRow("source URL of no tour") << true << std::optional<QString>("https://o.example/files/tour.kavira");
        QTest::newRow("removed property") << false << std::optional<QString>();
    }

    void itemsWithoutAnOfficeNeverHoldBackTheOthers()
    {
        QFETCH(bool, installed);
        QFETCH(std::optional<QString>, sourceUrl);
        OfficeLibrary fixture;
        // In the removed-property row p-file is never added, so its lead and events point at no
        // property.
        if (installed)
            addProperty(*fixture.side, QStringLiteral("p-file"), sourceUrl);
        fixture.addDownloaded(QStringLiteral("p-a"));
        // More than a whole sync's worth of older items that can never be sent.
        addLead(*fixture.side, PendingLead{QStringLiteral("lead-file"), QStringLiteral("p-file"), 0});
        // 210 unsendable events older than p-a's five: if the 200-event cap were taken before
        // dropping items with no office, p-a's events would not fit.
        QList<PendingEvent> unsendable;
        for (int i = 0; i < 210; ++i)
            unsendable.append(PendingEvent{QStringLiteral("f%1").arg(i, 3, 10, QLatin1Char('0')), QStringLiteral("p-file"),
                                           QStringLiteral("s-1"), i});
        addEvents(*fixture.side, unsendable);
        addLead(*fixture.side, PendingLead{QStringLiteral("lead-a"), QStringLiteral("p-a"), 300});
        for (int i = 0; i < 5; ++i)
            addEvent(*fixture.side, PendingEvent{QStringLiteral("a%1").arg(i), QStringLiteral("p-a"), QStringLiteral("s-1"), 301 + i});

        // One pending lead; the events counted as the badge counts them, at most 200.
        QCOMPARE(fixture.sync(), expectedResult(1, 5, 201));

        // Only p-a's lead and one p-a events batch are sent; p-file's items produce no request and
        // no error.
        const auto requests = fixture.office.requests();
        QCOMPARE(requests.size(), 2);
        QCOMPARE(requests.at(0).target, QByteArray("/api/tour/p-a/lead"));
        QCOMPARE(requests.at(1).target, QByteArray("/api/tour/p-a/events"));
        QCOMPARE(clientIdsIn(requests), (QStringList{"lead-a", "a0", "a1", "a2", "a3", "a4"}));
        QCOMPARE(fixture.pendingLeads(), QStringList{"lead-file"});
        QCOMPARE(fixture.pendingEvents().size(), 210);
        // The ids of p-a's events all start with "a" and the unsendable ones with "f", so an empty
        // filter shows that none of p-a's events stayed behind.
        QVERIFY(fixture.pendingEvents().filter(QStringLiteral("a")).isEmpty());
    }

    // The browser demo platform is tested with the same sync: 250 events for the downloaded p-a
    // and 250 for p-file, interleaved. The expected single request carries all 250 of p-a's
    // events, with no 200-event cap, and p-file's 250 are counted as pending.
    void theDemoStoreSendsEveryPendingEventAtOnce()
    {
        RecordingOffice office;
        QNetworkAccessManager network;
        auto demo = std::make_shared<BrowserDemoPlatform>();
        PropertyRecord downloaded = makeRecord(QStringLiteral("p-a"));
        downloaded.sourceUrl = office.packageUrl(QStringLiteral("p-a"));
        await(demo->upsertProperty(downloaded));
        await(demo->upsertProperty(makeRecord(QStringLiteral("p-file"))));
        for (int i = 0; i < 250; ++i) {
            await(demo->saveEvent(NewViewEvent{QStringLiteral("p-file"), QStringLiteral("s-1"),
                                               QStringLiteral("position-enter"), {}, {}, {}}));
            await(demo->saveEvent(NewViewEvent{QStringLiteral("p-a"), QStringLiteral("s-1"),
                                               QStringLiteral("position-enter"), {}, {}, {}}));
        }

        // syncToOffice is called directly here, with no claim involved, and its optional result is
        // compared whole.
        QCOMPARE(await(syncToOffice(demo, network)), std::optional(expectedResult(0, 250, 250)));
        QCOMPARE(office.requests().size(), 1);
        QCOMPARE(clientIdsIn(office.requests()).size(), 250);
    }

    // Another process's sync holds the library until its claim's time,
    // and not a moment longer: a holder that crashed blocks no one after.
    void aClaimOfAnotherSyncHoldsUntilItsTime_data()
    {
        // Milliseconds from now to the claim's expiry; a negative offset makes a claim that has
        // already lapsed.
        QTest::addColumn<qint64>("expiresInMs");
        QTest::addColumn<bool>("runs");
        QTest::newRow("held for most of a period") << qint64(170'000) << false;
        QTest::newRow("held for a moment more") << qint64(5'000) << false;
        QTest::newRow("lapsed a moment ago") << qint64(-1) << true;
        QTest::newRow("lapsed long ago") << qint64(-3'600'000) << true;
    }

    void aClaimOfAnotherSyncHoldsUntilItsTime()
    {
        QFETCH(qint64, expiresInMs);
        QFETCH(bool, runs);
        OfficeLibrary fixture;
        fixture.addDownloaded(QStringLiteral("p-a"));
        addLead(*fixture.side, PendingLead{QStringLiteral("lead-1"), QStringLiteral("p-a"), 1});
        // Expiry is written as UTC ISO text with milliseconds, the form the claim column is read
        // and compared in by these tests.
        const QString expiry = QDateTime::currentDateTimeUtc().addMSecs(expiresInMs).toString(Qt::ISODateWithMs);
        // The claim row has no host, pid or started values, so the expected outcomes depend on its
        // expiry alone.
        await(fixture.side->execute(QStringLiteral("INSERT INTO sync_claim (id, holder, expires_at) VALUES (1, 'other', $1)"),
                                    {expiry}));
        SyncRunner runner;

        // runIfIdle yields nullopt when it does not run, here because another holder's claim is
        // still in force.
        const std::optional<SyncResult> result = await(runner.runIfIdle(fixture.library.platform));

        // A lapsed claim lets the sync run and send the lead; a live one sends nothing.
        QCOMPARE(result, runs ? std::optional(expectedResult(1, 0, 0)) : std::nullopt);
        QCOMPARE(fixture.office.requests().size(), runs ? 1 : 0);
        QVERIFY(!runner.isRunning());
        const auto claims = await(fixture.side->select(QStringLiteral("SELECT holder FROM sync_claim")));
        // Released after the sync; another's claim is left alone.
        QCOMPARE(claims.size(), runs ? 0 : 1);
    }

    // While it waits for the office, a sync holds the claim for one sync
    // period at most, and gives it up when it ends.
    void aSyncClaimsTheLibraryForOnePeriodAtMost()
    {
        OfficeLibrary fixture;
        fixture.addDownloaded(QStringLiteral("p-a"));
        addLead(*fixture.side, PendingLead{QStringLiteral("lead-1"), QStringLiteral("p-a"), 1});
        // The office holds its answer until the promise is set, so the claim can be read while the
        // sync waits; wait_for bounds that wait at 20 seconds if the test stops early.
        std::promise<void> answer;
        const std::shared_future<void> answered = answer.get_future().share();
        fixture.office.answer([answered](const RecordedRequest &, int) {
            answered.wait_for(std::chrono::seconds(20));
            return OfficeReply::accepted();
        });

        // The claim's expiry must fall between now plus kLifetime taken before the sync starts and
        // the same taken after its request arrives. Same-format UTC strings compare correctly as
        // text.
        const QString before = QDateTime::currentDateTimeUtc().addMSecs(SyncClaim::kLifetime.count()).toString(Qt::ISODateWithMs);
        QCoro::Task<std::optional<SyncResult>> running = syncToOffice(fixture.library.platform, fixture.network);
        QTRY_COMPARE(fixture.office.requests().size(), 1);
        const QString after = QDateTime::currentDateTimeUtc().addMSecs(SyncClaim::kLifetime.count()).toString(Qt::ISODateWithMs);
        const auto claims = await(fixture.side->select(QStringLiteral("SELECT holder, expires_at FROM sync_claim")));
        // Released only after the claim was read, so the select sees the claim that the waiting
        // sync holds.
        answer.set_value();

        QCOMPARE(claims.size(), 1);
        QCOMPARE(claims.first().value(QStringLiteral("holder")).toString().size(), 36);
        const QString expiry = claims.first().value(QStringLiteral("expires_at")).toString();
        QVERIFY2(before <= expiry && expiry <= after, qPrintable(expiry));
        QCOMPARE(await(std::move(running)), std::optional(expectedResult(1, 0, 0)));
        // After the sync ends its claim row is gone.
        QVERIFY(await(fixture.side->select(QStringLiteral("SELECT * FROM sync_claim"))).isEmpty());
    }

    // An office that goes silent, before its answer or in the middle of it,
    // costs one stall period and counts as unreachable; one that keeps
    // sending, however slowly, is waited for.
    void aSilentOfficeCountsAsUnreachable_data()
    {
        QTest::addColumn<OfficeReply>("reply");
        QTest::addColumn<SyncResult>("expected");
        // p-a's lead and events batch both fail, giving one error of each kind, while p-b's event
        // is accepted: 1 event synced, 2 items pending.
        const SyncResult unreachable = expectedResult(0, 1, 2, {kLeadsNetworkError, kEventsNetworkError});
        QTest::newRow("silent before answering") << OfficeReply::silent(OfficeReply::Silence::BeforeAnswer) << unreachable;
        QTest::newRow("silent after the headers") << OfficeReply::silent(OfficeReply::Silence::AfterHeaders) << unreachable;
        // 11 bytes, 150 ms apart: far longer in all than the stall period
        QTest::newRow("slow but moving") << OfficeReply::trickled(std::chrono::milliseconds(150)) << expectedResult(1, 2, 0);
    }

    void aSilentOfficeCountsAsUnreachable()
    {
        QFETCH(OfficeReply, reply);
        QFETCH(SyncResult, expected);
        OfficeLibrary fixture;
        fixture.addDownloaded(QStringLiteral("p-a"));
        fixture.addDownloaded(QStringLiteral("p-b"));
        addLead(*fixture.side, PendingLead{QStringLiteral("lead-1"), QStringLiteral("p-a"), 1});
        addEvent(*fixture.side, PendingEvent{QStringLiteral("a1"), QStringLiteral("p-a"), QStringLiteral("s-1"), 2});
        addEvent(*fixture.side, PendingEvent{QStringLiteral("b1"), QStringLiteral("p-b"), QStringLiteral("s-1"), 3});
        // the office of p-a answers so; that of p-b at once
        fixture.office.answer([reply](const RecordedRequest &request, int) {
            return request.target.startsWith("/api/tour/p-a/") ? reply : OfficeReply::accepted();
        });

        // The third argument is the stall period, 1000 ms. The trickled reply takes longer than
        // that in total but never pauses that long, and it is expected to succeed, so the limit
        // applies to gaps in the reply, not to its length.
        const auto result = await(syncToOffice(fixture.library.platform, fixture.network, std::chrono::milliseconds(1000)));

        QCOMPARE(result, std::optional(expected));
        // Three requests, one lead and two batches, so the silent office cost each item one
        // attempt and the sync went on to p-b.
        QCOMPARE(fixture.office.requests().size(), 3);
        // it gave up by itself, not when the office let go
        QCOMPARE(fixture.office.silencesTimedOut(), 0);
    }

    // A claim whose holder ran on this machine and no longer runs is free at
    // once, however long it had left; one whose holder runs, or cannot be
    // judged (another machine, a start this machine cannot tell), holds
    // until its time.
    void aClaimOfAProcessThatEndedIsFreeAtOnce_data()
    {
        // Each row builds a claim that names a process in a different way; runs says whether the
        // sync is expected to take the library despite 170 seconds left on the claim.
        QTest::addColumn<QString>("holder");
        QTest::addColumn<bool>("runs");
        QTest::newRow("its process runs") << QStringLiteral("running") << false;
        QTest::newRow("its process was killed") << QStringLiteral("killed") << true;
        QTest::newRow("its process id names another process now") << QStringLiteral("id used again") << true;
        QTest::newRow("the machine started again since") << QStringLiteral("rebooted") << true;
        QTest::newRow("on another machine") << QStringLiteral("elsewhere") << false;
        QTest::newRow("its start unknown") << QStringLiteral("start unknown") << false;
    }

    void aClaimOfAProcessThatEndedIsFreeAtOnce()
    {
        QFETCH(QString, holder);
        QFETCH(bool, runs);
        OfficeLibrary fixture;
        fixture.addDownloaded(QStringLiteral("p-a"));
        addLead(*fixture.side, PendingLead{QStringLiteral("lead-1"), QStringLiteral("p-a"), 1});
        // Starts from this process's own holder description, whose started text is a boot part, a
        // space and a start part, as the section calls below take it.
        SyncClaimHolder other = claimHolderOfThisProcess(QStringLiteral("other"));
        QVERIFY2(!other.started.isEmpty(), "this machine tells no process start");
        // The boot part, which the rows below keep or replace to make a start that matches or does
        // not match this machine.
        const QString boot = other.started.section(QLatin1Char(' '), 0, 0);
        if (holder == u"killed") {
            // A short-lived process gives a real pid and start, which are read and then killed, so
            // the claim names a process that really ran here and has ended.
            QProcess sleeper;
            sleeper.start(QStringLiteral("sleep"), {QStringLiteral("60")});
            QVERIFY(sleeper.waitForStarted());
            other.pid = sleeper.processId();
            QFile stat(QStringLiteral("/proc/%1/stat").arg(other.pid));
            QVERIFY(stat.open(QIODevice::ReadOnly));
            const QByteArray line = stat.readAll();
            other.started = boot + QLatin1Char(' ')
                + QString::fromLatin1(line.mid(line.lastIndexOf(')') + 1).simplified().split(' ').at(22 - 3));
            sleeper.kill();
            QVERIFY(sleeper.waitForFinished());
        } else if (holder == u"id used again") {
            // Keeps this process's pid and boot but gives another start, so the pid is alive yet
            // belongs to a different process than the claim names.
            other.started = boot + QStringLiteral(" 1");
        } else if (holder == u"rebooted") {
            // Keeps the start part but swaps the boot part for another value, so the claim reads
            // as made before a restart of this machine.
            other.started = QStringLiteral("00000000-0000-4000-8000-000000000000 ") + other.started.section(QLatin1Char(' '), 1);
        } else if (holder == u"elsewhere") {
            // A different host, together with a pid not expected to be running here: if the host
            // were ignored, the dead pid would free the claim, so a held claim shows the host is
            // consulted.
            other.host = QSysInfo::machineHostName() + QStringLiteral("-elsewhere");
            other.pid = 999'999'999;
        } else if (holder == u"start unknown") {
            other.pid = 999'999'999;
            // Without a start there is nothing to match the pid against, so the claim must hold
            // until its time even though the pid is not running.
            other.started.clear();
        }
        // 170 seconds left, so within the test only the process check can free the claim.
        const QString expiry = QDateTime::currentDateTimeUtc().addMSecs(170'000).toString(Qt::ISODateWithMs);
        await(fixture.side->execute(QStringLiteral("INSERT INTO sync_claim (id, holder, expires_at, host, pid, started) "
                                                   "VALUES (1, 'other', $1, $2, $3, $4)"),
                                    {expiry, other.host, other.pid, other.started}));
        SyncRunner runner;

        const std::optional<SyncResult> result = await(runner.runIfIdle(fixture.library.platform));

        QCOMPARE(result, runs ? std::optional(expectedResult(1, 0, 0)) : std::nullopt);
        QCOMPARE(fixture.office.requests().size(), runs ? 1 : 0);
        const auto claims = await(fixture.side->select(QStringLiteral("SELECT holder FROM sync_claim")));
        QCOMPARE(claims.size(), runs ? 0 : 1);
    }

    // A running sync's claim names this process, so that another can judge it.
    void aClaimNamesItsProcess()
    {
        OfficeLibrary fixture;
        fixture.addDownloaded(QStringLiteral("p-a"));
        addLead(*fixture.side, PendingLead{QStringLiteral("lead-1"), QStringLiteral("p-a"), 1});
        std::promise<void> answer;
        const std::shared_future<void> answered = answer.get_future().share();
        fixture.office.answer([answered](const RecordedRequest &, int) {
            answered.wait_for(std::chrono::seconds(20));
            return OfficeReply::accepted();
        });

        QCoro::Task<std::optional<SyncResult>> running = syncToOffice(fixture.library.platform, fixture.network);
        QTRY_COMPARE(fixture.office.requests().size(), 1);
        // Read while the office holds its answer, so this is the claim of the sync still in
        // progress.
        const std::optional<SyncClaimHolder> holder = await(fixture.library.platform->syncClaimHolder());
        answer.set_value();

        QVERIFY(holder);
        // Built with the claim's own id, so equality checks host, pid and started against this
        // process.
        const SyncClaimHolder self = claimHolderOfThisProcess(holder->id);
        QCOMPARE(*holder, self);
        QVERIFY(!claimHolderHasEnded(*holder));
        QCOMPARE(await(std::move(running)), std::optional(expectedResult(1, 0, 0)));
    }

    // The first task is started but not awaited, and isRunning is already true, so the runner
    // marks itself busy before the sync first suspends. The second trigger returns nullopt at once
    // instead of waiting. After the first finishes, the runner is idle, and a new run finds
    // nothing pending and sends nothing.
    void aTriggerDuringARunningSyncStartsNothing()
    {
        OfficeLibrary fixture;
        fixture.addDownloaded(QStringLiteral("p-a"));
        addLead(*fixture.side, PendingLead{QStringLiteral("lead-1"), QStringLiteral("p-a"), 1});
        SyncRunner runner;

        QCoro::Task<std::optional<SyncResult>> first = runner.runIfIdle(fixture.library.platform);
        QVERIFY(runner.isRunning());
        const std::optional<SyncResult> second = await(runner.runIfIdle(fixture.library.platform));
        QVERIFY(!second);
        QVERIFY(runner.isRunning());
        const std::optional<SyncResult> result = await(std::move(first));

        QCOMPARE(result, std::optional(expectedResult(1, 0, 0)));
        QVERIFY(!runner.isRunning());
        QCOMPARE(fixture.office.requests().size(), 1);
        // Idle again: the next trigger runs a sync, which finds nothing to send.
        QCOMPARE(await(runner.runIfIdle(fixture.library.platform)), std::optional(expectedResult(0, 0, 0)));
        QCOMPARE(fixture.office.requests().size(), 1);
    }

    void aFailedSyncLeavesTheRunnerIdle()
    {
        // The platform's init is not awaited, so the sync fails when it lists the pending items.
        DiskLibrary<> library; // not opened yet: listing fails
        SyncRunner runner;

        // The failure reaches the caller and the runner still returns to idle, so it is not stuck
        // busy after an error.
        QCOMPARE(failureOf(runner.runIfIdle(library.platform)), QStringLiteral("The library is not open."));
        QVERIFY(!runner.isRunning());

        await(library.platform->init());
        // Once the library is open, the same runner runs a sync that finds nothing to send.
        QCOMPARE(await(runner.runIfIdle(library.platform)), std::optional(expectedResult(0, 0, 0)));
    }
};

// Runs the tests with a non-GUI application, whose event loop the network manager and awaited
// tasks use; the moc include is needed because the Q_OBJECT class is defined in this .cpp.
QTEST_GUILESS_MAIN(SyncToOfficeTest)
#include "tst_synctooffice.moc"

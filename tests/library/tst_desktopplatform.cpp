/*
 * Tests the desktop storage platform against a real library on disk: the SQLite schema and its
 * migration, storing properties, leads and view events, staging and committing property files,
 * path checks, and the host's file picker and drops. Each test builds its own DiskLibrary, runs
 * init on its platform, drives it through Platform calls and checks results both through the
 * platform and through a separate connection from inspect(). The doubles derive from
 * LocalHostServices or Database, so the store runs unchanged while a test scripts a chosen file
 * and drops, counts the SQL it sends, or refuses a chosen rename. Crash and failure states are
 * built by hand before a second DesktopPlatform over the same host is started, which acts as the
 * next start.
 */
#include "library/PlatformTesting.h"

#include <QFile>
#include <QRegularExpression>
#include <QTest>
#include <QUrl>

#include <algorithm>
#include <limits>
#include <random>

using namespace kavira;
using namespace kavira::testing;

// Registers std::optional<QString> with the meta-type system so QTest data columns and QFETCH can
// carry it; the source-URL rows must tell an absent value from a present one.
Q_DECLARE_METATYPE(std::optional<QString>)

namespace {

// The store's own timestamp and id forms.
const QRegularExpression kTimestampForm(QStringLiteral(R"(^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z$)"));
// Lowercase hex in 8-4-4-4-12 groups, the third group starting with 4 and the fourth with 8, 9, a
// or b, which is the shape of a random (version 4) UUID. Both patterns are anchored, so nothing
// may come before or after; the timestamp pattern wants UTC with exactly three millisecond digits
// and a trailing Z.
const QRegularExpression kUuidForm(QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$"));

// "name type notnull pk" per column, in table order, as SQLite reports them.
QStringList columnsOf(Database &db, const QString &table)
{
    QStringList columns;
    for (const auto &row : await(db.select(QStringLiteral("PRAGMA table_info(%1)").arg(table))))
        columns.append(QStringLiteral("%1 %2 %3 %4")
                           .arg(row.value(QStringLiteral("name")).toString(), row.value(QStringLiteral("type")).toString())
                           .arg(row.value(QStringLiteral("notnull")).toInt())
                           .arg(row.value(QStringLiteral("pk")).toInt()));
    return columns;
}

// The contact fields are fixed, so leads made here differ only in project and name, and the store
// must still give each one its own id.
NewLead leadFor(const QString &projectId, const QString &name)
{
    return NewLead{projectId, name, QStringLiteral("+972 50 000 0000"), QStringLiteral("a@b.example"),
                   QStringLiteral("Call me")};
}

// An entry into position "pos-1" in session "session-1", with no hotspot and no metadata; callers
// set metadata themselves when they need it.
NewViewEvent eventFor(const QString &projectId)
{
    return NewViewEvent{projectId, QStringLiteral("session-1"), QStringLiteral("position-enter"),
                        QStringLiteral("pos-1"), std::nullopt, std::nullopt};
}

// Stands in for the window: hands out a chosen path and delivers drops as
// the test scripts them.
class ScriptedHost : public LocalHostServices {
public:
    using LocalHostServices::LocalHostServices;
    // Set by the test before a pick; left empty, it stands for the user cancelling the dialog.
    std::optional<QString> chosen;
    // The filter the store asked the dialog to show, kept so the test can check its name and
    // extensions.
    FileFilter offered;
    // The store's drop callback, kept so the test can deliver DropEvents by calling it directly.
    std::function<void(const DropEvent &)> drops;
    bool unsubscribed = false;

    // Records the filter, then calls allowReading on the chosen path before returning it, so the
    // store may read a file that lies outside the library. A cancelled pick returns the empty
    // optional as is.
    QCoro::Task<std::optional<QString>> pickFile(FileFilter filter) override
    {
        offered = filter;
        if (chosen)
            allowReading(*chosen);
        co_return chosen;
    }

    // Keeps the callback and returns an Unsubscribe that only sets the flag, so a test can see
    // that the store's stop function reaches the host. The lambda captures this, so it must not be
    // called after the host is gone.
    Unsubscribe subscribeDrops(std::function<void(const DropEvent &)> callback) override
    {
        drops = std::move(callback);
        return [this] { unsubscribed = true; };
    }
};

// Counts the statements the store sends to the real database.
class CountingDatabase : public Database {
public:
    // Takes shared ownership of the database that the base host opened; every call goes on to it.
    explicit CountingDatabase(std::shared_ptr<Database> inner) : m_inner(std::move(inner)) {}
    // SQL text of each statement in call order; tests clear it between phases so that setup
    // traffic is not counted.
    QStringList statements;

    // Records the text, then forwards the statement and its parameters and passes the inner result
    // through.
    QCoro::Task<qint64> execute(QString sql, QVariantList params) override
    {
        statements.append(sql);
        QCoro::Task<qint64> running = m_inner->execute(sql, params);
        co_return co_await std::move(running);
    }
    // Adds one entry per parameter set, so a batch of N updates counts as N statements, the same
    // as N single calls. An empty batch adds nothing but is still forwarded.
    QCoro::Task<qint64> executeEach(QString sql, QList<QVariantList> paramSets) override
    {
        for (qsizetype i = 0; i < paramSets.size(); ++i)
            statements.append(sql);
        QCoro::Task<qint64> running = m_inner->executeEach(sql, paramSets);
        co_return co_await std::move(running);
    }
    // Reads are counted like writes, so a count covers every statement that goes through this
    // wrapper.
    QCoro::Task<QList<Row>> select(QString sql, QVariantList params) override
    {
        statements.append(sql);
        QCoro::Task<QList<Row>> running = m_inner->select(sql, params);
        co_return co_await std::move(running);
    }
    // Closing is forwarded and not recorded, so it never shows up in the counts.
    QCoro::Task<> close() override { return m_inner->close(); }

private:
    std::shared_ptr<Database> m_inner;
};

// Puts a CountingDatabase between the store and the database that the base class opens.
class CountingHost : public LocalHostServices {
public:
    using LocalHostServices::LocalHostServices;
    // Filled in when the store opens its database during init; null until then.
    std::shared_ptr<CountingDatabase> database;

    // Awaits the base open, wraps the result, keeps a pointer and hands that same object to the
    // store, so every statement the store sends later passes through the counter.
    QCoro::Task<std::shared_ptr<Database>> openDatabase(QString relativeName) override
    {
        QCoro::Task<std::shared_ptr<Database>> opening = LocalHostServices::openDatabase(relativeName);
        database = std::make_shared<CountingDatabase>(co_await std::move(opening));
        co_return std::shared_ptr<Database>(database);
    }
};

// Fails the n-th rename in the library, the way a folder that another
// program keeps open refuses to move.
class RenameRefused : public LocalHostServices {
public:
    using LocalHostServices::LocalHostServices;
    // The move to refuse, counted from 1. Zero never matches, because the counter is raised before
    // the comparison.
    int failingMove = 0; // 0: none
    // Tests reset this after their setup, so failingMove counts only the moves of the step under
    // test.
    int moves = 0;

    // With failingMove 2, the first call moves the path, the second throws Error("Permission
    // denied") before anything moves, and any later call moves again.
    QCoro::Task<> movePath(QString from, QString to) override
    {
        if (++moves == failingMove)
            throw Error(QStringLiteral("Permission denied"));
        co_await LocalHostServices::movePath(from, to);
    }
};

// A record to commit, stamped `minute` minutes past nine.
PropertyRecord recordAt(const QString &projectId, qint64 version, int minute)
{
    // The minute is padded to two digits: minute 1 gives "2024-05-01T09:01:00.000Z" and minute 0
    // gives "2024-05-01T09:00:00.000Z". Callers pass 0 or 1, so the stamps order as the versions
    // do.
    return makeRecord(projectId, version, QStringLiteral("2024-05-01T09:%1:00.000Z").arg(minute, 2, 10, QLatin1Char('0')));
}

// Stages the files (path -> bytes) and commits them with the record.
QCoro::Task<> install(Platform &platform, PropertyRecord record, QMap<QString, QByteArray> files)
{
    // QMap iterates in key order, so files are staged sorted by path and under the record's
    // dirName, which is the folder the commit looks up.
    for (auto file = files.cbegin(); file != files.cend(); ++file)
        co_await platform.stagePropertyFile(record.dirName, file.key(), file.value());
    // Nothing reaches the installed folder before this call; the commit installs the staged files
    // together with the record.
    co_await platform.commitStagedProperty(std::move(record));
}

// Both maps hold project.json with different bytes, and each has a media file the other lacks, so
// a folder equal to one map shows that no file of the other was left behind or mixed in.
const QMap<QString, QByteArray> kOldFiles{{"project.json", "old project"}, {"media/old-only.jpg", "old pixels"}};
const QMap<QString, QByteArray> kNewFiles{{"project.json", "new project"}, {"media/new/pano.jpg", "new pixels"}};

} // namespace

// Each slot makes its own DiskLibrary, so no files or rows carry over from one test to the next.
class DesktopPlatformTest : public QObject {
    Q_OBJECT

private slots:
    void initCreatesTheSchema_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QStringList>("columns");
        // Thirteen columns in declared order; source_url and collection come last and are
        // nullable. project_id shows notnull 0 because it is declared as a primary key without NOT
        // NULL.
        QTest::newRow("properties") << QStringLiteral("properties")
                                    << QStringList{"project_id TEXT 0 1", "name TEXT 1 0", "address TEXT 0 0",
                                                   "version INTEGER 1 0", "asset_count INTEGER 1 0",
                                                   "total_size INTEGER 1 0", "floors_count INTEGER 1 0",
                                                   "positions_count INTEGER 1 0", "cover_file TEXT 0 0",
                                                   "dir_name TEXT 1 0", "imported_at TEXT 1 0",
                                                   "source_url TEXT 0 0", "collection TEXT 0 0"};
        // synced_at is nullable and stays NULL until the lead is marked as sent.
        QTest::newRow("leads") << QStringLiteral("leads")
                               << QStringList{"id TEXT 0 1", "project_id TEXT 1 0", "name TEXT 1 0",
                                              "phone TEXT 0 0", "email TEXT 0 0", "message TEXT 0 0",
                                              "created_at TEXT 1 0", "synced_at TEXT 0 0"};
        // position_id, hotspot_id and metadata are optional per event; synced_at stays NULL until
        // the event is marked.
        QTest::newRow("analytics_events")
            << QStringLiteral("analytics_events")
            << QStringList{"id TEXT 0 1",          "project_id TEXT 1 0", "session_id TEXT 1 0",
                           "event_type TEXT 1 0",  "position_id TEXT 0 0", "hotspot_id TEXT 0 0",
                           "metadata TEXT 0 0",    "occurred_at TEXT 1 0", "synced_at TEXT 0 0"};
    }

    void initCreatesTheSchema()
    {
        QFETCH(QString, table);
        QFETCH(QStringList, columns);
        DiskLibrary<> library;
        // One init must create the properties folder, the database file and every table.
        await(library.platform->init());

        QVERIFY(QFileInfo(library.dataDir + QStringLiteral("/properties")).isDir());
        QVERIFY(QFileInfo::exists(library.databasePath()));
        // Compares the whole list, so a missing column, a wrong type, a lost NOT NULL or a changed
        // order all fail the row.
        QCOMPARE(columnsOf(*library.inspect(), table), columns);
    }

    void aSecondInitChangesNothing()
    {
        DiskLibrary<> library;
        await(library.platform->init());
        await(library.platform->upsertProperty(makeRecord(QStringLiteral("p1"))));
        // Setting a collection gives the second init a non-default value that it must keep.
        await(library.platform->setCollection(QStringLiteral("p1"), QStringLiteral("Rentals")));
        const QStringList before = columnsOf(*library.inspect(), QStringLiteral("properties"));

        // A second platform over the same host reopens the existing file, as the next start of the
        // app would.
        DesktopPlatform again(library.host);
        await(again.init());

        // Identical column lists mean the second init rebuilt no table and added no column twice.
        QCOMPARE(columnsOf(*library.inspect(), QStringLiteral("properties")), before);
        const auto stored = await(again.getProperty(QStringLiteral("p1")));
        QVERIFY(stored);
        QCOMPARE(stored->collection, std::optional<QString>(QStringLiteral("Rentals")));
    }

    void theDatabaseKeepsAWriteAheadLog()
    {
        DiskLibrary<> library;
        await(library.platform->init());
        // SQLite keeps WAL mode in the database file, so a separate connection reading
        // journal_mode sees "wal" once the store has switched it on.
        const auto rows = await(library.inspect()->select(QStringLiteral("PRAGMA journal_mode")));
        QCOMPARE(rows.value(0).value(QStringLiteral("journal_mode")).toString(), QStringLiteral("wal"));
    }

    void aLegacyDatabaseGainsTheNewColumnsAndKeepsItsRows()
    {
        DiskLibrary<> library;
        // The legacy database has to exist before init runs, in the folder that init will use, so
        // the folder is made by hand.
        QVERIFY(QDir().mkpath(library.dataDir));
        {
            auto legacy = library.inspect();
            // The older eleven-column table, without source_url and collection.
            await(legacy->execute(QStringLiteral(
                "CREATE TABLE properties (project_id TEXT PRIMARY KEY, name TEXT NOT NULL, address TEXT, "
                "version INTEGER NOT NULL, asset_count INTEGER NOT NULL, total_size INTEGER NOT NULL, "
                "floors_count INTEGER NOT NULL, positions_count INTEGER NOT NULL, cover_file TEXT, "
                "dir_name TEXT NOT NULL, imported_at TEXT NOT NULL)")));
            // One row with a NULL address, which must come back as an absent address.
            await(legacy->execute(QStringLiteral("INSERT INTO properties VALUES ('old', 'Old house', NULL, 3, 4, "
                                                 "1000, 1, 2, 'thumb.jpg', 'old', '2023-01-01T00:00:00.000Z')")));
            // The legacy connection is closed before init so that the store alone migrates the
            // file.
            await(legacy->close());
        }

        await(library.platform->init());

        const auto records = await(library.platform->listProperties());
        QCOMPARE(records.size(), 1);
        // Fields that are not set stay at their defaults; sourceUrl and collection must be absent
        // because the added columns hold NULL for the old row.
        PropertyRecord expected;
        expected.projectId = QStringLiteral("old");
        expected.name = QStringLiteral("Old house");
        expected.version = 3;
        expected.assetCount = 4;
        expected.totalSize = 1000;
        expected.floorsCount = 1;
        expected.positionsCount = 2;
        expected.coverFile = QStringLiteral("thumb.jpg");
        expected.dirName = QStringLiteral("old");
        expected.importedAt = QStringLiteral("2023-01-01T00:00:00.000Z");
        QCOMPARE(records.first(), expected);
        // mid(11) skips the eleven legacy columns: the added ones must come after them, as
        // nullable non-key TEXT columns.
        QCOMPARE(columnsOf(*library.inspect(), QStringLiteral("properties")).mid(11),
                 (QStringList{"source_url TEXT 0 0", "collection TEXT 0 0"}));
    }

    void aDamagedDatabaseFailsInit()
    {
        DiskLibrary<> library;
        QVERIFY(QDir().mkpath(library.dataDir));
        // 4096 bytes of 'x' in place of the database: there is no SQLite header, so opening or
        // reading the file fails.
        QFile file(library.databasePath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(4096, 'x'));
        file.close();

        // A non-empty message from failureOf marks a failed call. The listing after it must also
        // fail with a message, not succeed on a store that never opened.
        QVERIFY(!failureOf(library.platform->init()).isEmpty());
        // A store that did not open refuses work instead of crashing.
        QVERIFY(!failureOf(library.platform->listProperties()).isEmpty());
    }

    void upsertKeepsOrReplacesTheSourceUrl_data()
    {
        // first and second are the source URLs of the two upserts; stored is the URL expected
        // afterwards.
        QTest::addColumn<std::optional<QString>>("first");
        QTest::addColumn<std::optional<QString>>("second");
        QTest::addColumn<std::optional<QString>>("stored");
        const QString a = QStringLiteral("https://office.example/api/tour/t1/package");
        const QString b = QStringLiteral("https://mirror.example/api/tour/t1/package");
        // A null URL in the second upsert keeps the one already stored.
        QTest::newRow("null keeps the stored URL") << std::optional(a) << std::optional<QString>() << std::optional(a);
        QTest::newRow("a URL replaces it") << std::optional(a) << std::optional(b) << std::optional(b);
        QTest::newRow("a URL where there was none") << std::optional<QString>() << std::optional(b) << std::optional(b);
        QTest::newRow("null stays null") << std::optional<QString>() << std::optional<QString>() << std::optional<QString>();
    }

    void upsertKeepsOrReplacesTheSourceUrl()
    {
        QFETCH(std::optional<QString>, first);
        QFETCH(std::optional<QString>, second);
        QFETCH(std::optional<QString>, stored);
        DiskLibrary<> library;
        await(library.platform->init());

        // The first upsert writes version 3 with the first URL; the update carries version 4, a
        // new import stamp and other changed fields.
        PropertyRecord record = makeRecord(QStringLiteral("p1"), 3);
        record.sourceUrl = first;
        await(library.platform->upsertProperty(record));
        PropertyRecord update = makeRecord(QStringLiteral("p1"), 4, QStringLiteral("2024-06-01T10:00:00.000Z"));
        update.name = QStringLiteral("Renamed");
        // Address and cover are cleared to null here, which shows that those columns are
        // overwritten by null, unlike the source URL.
        update.address = std::nullopt;
        update.coverFile = std::nullopt;
        update.positionsCount = 12;
        update.sourceUrl = second;
        await(library.platform->upsertProperty(update));

        const auto result = await(library.platform->getProperty(QStringLiteral("p1")));
        QVERIFY(result);
        // Everything but sourceUrl must match the update exactly.
        PropertyRecord expected = update;
        expected.sourceUrl = stored;
        QCOMPARE(*result, expected);
    }

    void upsertNeverWritesTheCollection()
    {
        DiskLibrary<> library;
        await(library.platform->init());

        PropertyRecord fresh = makeRecord(QStringLiteral("p1"));
        fresh.collection = QStringLiteral("Sales");
        // A collection on an inserted record is ignored; only setCollection writes it.
        await(library.platform->upsertProperty(fresh));
        QCOMPARE(await(library.platform->getProperty(QStringLiteral("p1")))->collection, std::nullopt);

        await(library.platform->setCollection(QStringLiteral("p1"), QStringLiteral("Rentals")));
        PropertyRecord update = makeRecord(QStringLiteral("p1"), 2);
        update.collection = std::nullopt;
        // An upsert carrying a null collection leaves the one set by setCollection in place.
        await(library.platform->upsertProperty(update));
        QCOMPARE(await(library.platform->getProperty(QStringLiteral("p1")))->collection,
                 std::optional<QString>(QStringLiteral("Rentals")));

        // setCollection with nullopt is how the collection is cleared.
        await(library.platform->setCollection(QStringLiteral("p1"), std::nullopt));
        QCOMPARE(await(library.platform->getProperty(QStringLiteral("p1")))->collection, std::nullopt);
    }

    void emptyTextsStayEmptyAndNullStaysNull()
    {
        DiskLibrary<> library;
        await(library.platform->init());
        PropertyRecord record = makeRecord(QStringLiteral("p1"));
        // An empty but non-null string, unlike QString(), so the store must keep the address
        // present rather than drop it to NULL.
        record.address = QString(QLatin1String(""));
        record.coverFile = std::nullopt;
        await(library.platform->upsertProperty(record));

        const auto stored = await(library.platform->getProperty(QStringLiteral("p1")));
        // has_value is the real check here, because QCOMPARE on QString treats null and empty
        // strings as equal.
        QVERIFY(stored->address.has_value());
        QCOMPARE(*stored->address, QString());
        QVERIFY(!stored->coverFile.has_value());
    }

    // The INTEGER columns hold 64 bits; a version or a count beyond 32 comes
    // back as it was stored, through both readings of a record.
    void wideIntegersComeBackWhole_data()
    {
        QTest::addColumn<qint64>("version");
        QTest::addColumn<qint64>("assetCount");
        // 3,000,000,000 is above the int32 maximum of 2,147,483,647.
        QTest::newRow("version past 2^31") << qint64(3'000'000'000) << qint64(12);
        // 4,294,967,297 is 2^32 + 1; cut down to 32 bits it would read back as 1.
        QTest::newRow("version past 2^32") << qint64(4'294'967'297) << qint64(12);
        // 2,147,483,648 is 2^31, one past the int32 maximum, here in the asset count.
        QTest::newRow("asset count past 2^31") << qint64(7) << qint64(2'147'483'648);
        // The qint64 maximum in both fields.
        QTest::newRow("largest") << std::numeric_limits<qint64>::max() << std::numeric_limits<qint64>::max();
    }

    void wideIntegersComeBackWhole()
    {
        QFETCH(qint64, version);
        QFETCH(qint64, assetCount);
        DiskLibrary<> library;
        await(library.platform->init());
        PropertyRecord record = makeRecord(QStringLiteral("p1"));
        record.version = version;
        record.assetCount = assetCount;
        await(library.platform->upsertProperty(record));

        const auto stored = await(library.platform->getProperty(QStringLiteral("p1")));
        QCOMPARE(stored->version, version);
        QCOMPARE(stored->assetCount, assetCount);
        const QList<PropertyRecord> listed = await(library.platform->listProperties());
        QCOMPARE(listed.size(), 1);
        // The listed record must equal the single reading, so both ways of turning a row into a
        // record keep the full width.
        QCOMPARE(listed.first(), *stored);
    }

    void listingIsNewestImportFirst()
    {
        DiskLibrary<> library;
        await(library.platform->init());
        // Stored as b, c, a with import days 2, 3 and 1; both insertion order and id order differ
        // from c, b, a, so only the import stamp can give that order.
        await(library.platform->upsertProperty(makeRecord(QStringLiteral("b"), 1, QStringLiteral("2024-05-02T00:00:00.000Z"))));
        await(library.platform->upsertProperty(makeRecord(QStringLiteral("c"), 1, QStringLiteral("2024-05-03T00:00:00.000Z"))));
        await(library.platform->upsertProperty(makeRecord(QStringLiteral("a"), 1, QStringLiteral("2024-05-01T00:00:00.000Z"))));

        QStringList ids;
        for (const auto &record : await(library.platform->listProperties()))
            ids.append(record.projectId);
        QCOMPARE(ids, (QStringList{"c", "b", "a"}));
    }

    void absentPropertiesAreNoFailure()
    {
        DiskLibrary<> library;
        await(library.platform->init());
        // An unknown id gives an empty optional. The delete, the folder removal and setCollection
        // on that id are expected to finish without failing.
        QVERIFY(!await(library.platform->getProperty(QStringLiteral("nobody"))));
        await(library.platform->deleteProperty(QStringLiteral("nobody")));
        await(library.platform->removePropertyDir(QStringLiteral("nobody")));
        await(library.platform->setCollection(QStringLiteral("nobody"), QStringLiteral("Rentals")));
        // The list is empty, so setCollection on a missing row did not create one.
        QVERIFY(await(library.platform->listProperties()).isEmpty());
    }

    void emptyLeadFieldsAreStoredAsNull()
    {
        DiskLibrary<> library;
        await(library.platform->init());
        // The braces give empty QStrings for phone, email and message.
        await(library.platform->saveLead(NewLead{QStringLiteral("p1"), QStringLiteral("Dana"), {}, {}, {}}));

        // IS NULL yields 1 or 0; this reads through a separate connection to check that empty
        // strings became NULL, not ''.
        const auto rows = await(library.inspect()->select(QStringLiteral(
            "SELECT phone IS NULL AS p, email IS NULL AS e, message IS NULL AS m FROM leads")));
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.first().value(QStringLiteral("p")).toInt(), 1);
        QCOMPARE(rows.first().value(QStringLiteral("e")).toInt(), 1);
        QCOMPARE(rows.first().value(QStringLiteral("m")).toInt(), 1);

        const auto leads = await(library.platform->listUnsyncedLeads());
        QCOMPARE(leads.size(), 1);
        const LeadRecord &lead = leads.first();
        QCOMPARE(lead.projectId, QStringLiteral("p1"));
        QCOMPARE(lead.name, QStringLiteral("Dana"));
        // On reading back, NULL turns into an empty QString, since these lead fields are not
        // optional.
        QCOMPARE(lead.phone, QString());
        QCOMPARE(lead.email, QString());
        QCOMPARE(lead.message, QString());
        QCOMPARE(lead.syncedAt, std::nullopt);
        // The id and the creation time come from the store and must have its own forms.
        QVERIFY2(kUuidForm.match(lead.id).hasMatch(), qPrintable(lead.id));
        QVERIFY2(kTimestampForm.match(lead.createdAt).hasMatch(), qPrintable(lead.createdAt));
    }

    void eventsAreStoredAsGiven()
    {
        DiskLibrary<> library;
        await(library.platform->init());
        NewViewEvent event = eventFor(QStringLiteral("p1"));
        // Metadata is JSON text; it must come back byte for byte.
        event.metadata = QStringLiteral(R"({"yaw":12})");
        await(library.platform->saveEvent(event));

        const auto events = await(library.platform->listUnsyncedEvents());
        QCOMPARE(events.size(), 1);
        QCOMPARE(events.first().positionId, std::optional<QString>(QStringLiteral("pos-1")));
        QCOMPARE(events.first().hotspotId, std::nullopt);
        QCOMPARE(events.first().metadata, std::optional<QString>(QStringLiteral(R"({"yaw":12})")));
        QCOMPARE(events.first().eventType, QStringLiteral("position-enter"));
        QVERIFY(kUuidForm.match(events.first().id).hasMatch());
        QVERIFY(kTimestampForm.match(events.first().occurredAt).hasMatch());
    }

    void unsyncedEventsAreTheTwoHundredOldest()
    {
        DiskLibrary<> library;
        await(library.platform->init());
        // 250 pending events stored out of order, plus older ones already sent.
        QList<int> minutes(250);
        // The minutes 0 to 249 are shuffled with a fixed seed, so insertion order is scrambled yet
        // the same on every run.
        std::iota(minutes.begin(), minutes.end(), 0);
        std::shuffle(minutes.begin(), minutes.end(), std::mt19937(7));
        auto db = library.inspect();
        // Rows are written directly, so each event's id, time and sync state can be chosen.
        const QString insert = QStringLiteral(
            "INSERT INTO analytics_events (id, project_id, session_id, event_type, occurred_at, synced_at) "
            "VALUES ($1, 'p1', 's', 'position-enter', $2, $3)");
        // 2024-05-01 00:00 UTC plus the given minutes, as ISO text with milliseconds and Z: at(61)
        // gives "2024-05-01T01:01:00.000Z" and at(-5) gives "2024-04-30T23:55:00.000Z". All values
        // have the same width, so text order is time order.
        const auto at = [](int minute) {
            return QDateTime(QDate(2024, 5, 1), QTime(0, 0), Qt::UTC).addSecs(minute * 60).toString(Qt::ISODateWithMs);
        };
        for (int minute : minutes)
            await(db->execute(insert, QVariantList{QStringLiteral("e%1").arg(minute), at(minute), QVariant()}));
        // Five sent events at minutes -5 to -1, older than every pending one and synced at minute
        // 300; being oldest must not get them listed.
        for (int minute = -5; minute < 0; ++minute)
            await(db->execute(insert, QVariantList{QStringLiteral("sent%1").arg(minute), at(minute), at(300)}));

        const auto events = await(library.platform->listUnsyncedEvents());
        QStringList ids;
        for (const auto &event : events)
            ids.append(event.id);
        QStringList expected;
        // Pending events only, oldest first, cut at 200: e0 to e199, while e200 to e249 wait for a
        // later call.
        for (int minute = 0; minute < 200; ++minute)
            expected.append(QStringLiteral("e%1").arg(minute));
        QCOMPARE(ids, expected);
    }

    void unsyncedEventsOfChosenProjects_data()
    {
        QTest::addColumn<QStringList>("projects");
        QTest::addColumn<QStringList>("ids");
        QStringList twoHundredOldest;
        for (int i = 0; i < 200; ++i)
            twoHundredOldest.append(QStringLiteral("old-%1").arg(i, 3, 10, QLatin1Char('0')));
        // p1's pending events are p1-a at minute 300, p1-b at 302 and p1-c at 304; p1-sent is left
        // out.
        QTest::newRow("one project") << QStringList{"p1"} << QStringList{"p1-a", "p1-b", "p1-c"};
        // The order of the given projects does not matter; the events of both are merged by time
        // from 300 to 304.
        QTest::newRow("two, in time order") << QStringList{"p2", "p1"}
                                            << QStringList{"p1-a", "p2-a", "p1-b", "p2-b", "p1-c"};
        // An empty project list gives an empty result.
        QTest::newRow("none") << QStringList{} << QStringList{};
        QTest::newRow("unknown project") << QStringList{"p9"} << QStringList{};
        // The 210 events of "old" sit at minutes 0 to 209, before any of p1's, so the cap of 200
        // takes old-000 to old-199 and none of p1.
        QTest::newRow("still the 200 oldest at most") << QStringList{"p1", "old"} << twoHundredOldest;
        // The quote and OR text is compared as one literal project id and matches nothing, so the
        // result is empty.
        QTest::newRow("an id is only ever a value") << QStringList{"p1' OR '1'='1"} << QStringList{};
    }

    void unsyncedEventsOfChosenProjects()
    {
        QFETCH(QStringList, projects);
        QFETCH(QStringList, ids);
        DiskLibrary<> library;
        await(library.platform->init());
        auto db = library.inspect();
        const QString insert = QStringLiteral(
            "INSERT INTO analytics_events (id, project_id, session_id, event_type, occurred_at, synced_at) "
            "VALUES ($1, $2, 's', 'position-enter', $3, $4)");
        const auto at = [](int minute) {
            return QDateTime(QDate(2024, 5, 1), QTime(0, 0), Qt::UTC).addSecs(minute * 60).toString(Qt::ISODateWithMs);
        };
        // One transaction around the 216 inserts, so they commit once.
        await(db->execute(QStringLiteral("BEGIN")));
        // Newer events of p1 and p2, stored newest first, behind 210 older ones of "old".
        const QList<std::tuple<QString, QString, int>> recent{
            {"p1-c", "p1", 304}, {"p2-b", "p2", 303}, {"p1-b", "p1", 302}, {"p2-a", "p2", 301}, {"p1-a", "p1", 300}};
        // The recent events go in newest first, so the listed order must come from occurred_at,
        // not from rowid.
        for (const auto &[id, project, minute] : recent)
            await(db->execute(insert, QVariantList{id, project, at(minute), QVariant()}));
        // p1-sent at minute 299 was synced at minute 400, so it belongs to no expected list.
        await(db->execute(insert, QVariantList{QStringLiteral("p1-sent"), QStringLiteral("p1"), at(299), at(400)}));
        // Older events of project "old" at minutes 0 to 209, all pending.
        for (int i = 0; i < 210; ++i)
            await(db->execute(insert, QVariantList{QStringLiteral("old-%1").arg(i, 3, 10, QLatin1Char('0')),
                                                   QStringLiteral("old"), at(i), QVariant()}));
        await(db->execute(QStringLiteral("COMMIT")));

        QStringList listed;
        for (const auto &event : await(library.platform->listUnsyncedEventsOf(projects)))
            listed.append(event.id);
        QCOMPARE(listed, ids);
    }

    void markingStampsEachGivenRowWithOneTime_data()
    {
        QTest::addColumn<QString>("table");
        QTest::newRow("leads") << QStringLiteral("leads");
        QTest::newRow("events") << QStringLiteral("analytics_events");
    }

    void markingStampsEachGivenRowWithOneTime()
    {
        QFETCH(QString, table);
        // The same body runs for both tables; this flag picks the matching save, mark and list
        // calls.
        const bool events = table == QStringLiteral("analytics_events");
        DiskLibrary<> library;
        Platform &platform = *library.platform;
        await(platform.init());
        for (int i = 0; i < 3; ++i) {
            if (events)
                await(platform.saveEvent(eventFor(QStringLiteral("p1"))));
            else
                await(platform.saveLead(leadFor(QStringLiteral("p1"), QStringLiteral("Lead %1").arg(i))));
        }
        // rowid order is insertion order, so ids[0] is the first row saved.
        const QString query = QStringLiteral("SELECT id, synced_at FROM %1 ORDER BY rowid").arg(table);
        QStringList ids;
        for (const auto &row : await(library.inspect()->select(query)))
            ids.append(row.value(QStringLiteral("id")).toString());
        QCOMPARE(ids.size(), 3);

        // Third row, an unknown id, first row: neither the order nor the unknown id may change the
        // outcome.
        const QStringList chosen{ids.at(2), QStringLiteral("no-such-id"), ids.at(0)};
        if (events)
            await(platform.markEventsSynced(chosen));
        else
            await(platform.markLeadsSynced(chosen));

        const auto rows = await(library.inspect()->select(query));
        // Rows 0 and 2 must carry exactly the same text, one time for the whole call, while row 1
        // stays NULL.
        const QString first = rows.at(0).value(QStringLiteral("synced_at")).toString();
        QVERIFY2(kTimestampForm.match(first).hasMatch(), qPrintable(first));
        QCOMPARE(rows.at(2).value(QStringLiteral("synced_at")).toString(), first);
        QVERIFY(rows.at(1).value(QStringLiteral("synced_at")).isNull());

        QStringList pending;
        if (events) {
            for (const auto &event : await(platform.listUnsyncedEvents()))
                pending.append(event.id);
        } else {
            for (const auto &lead : await(platform.listUnsyncedLeads()))
                pending.append(lead.id);
        }
        // Only the middle row is still pending.
        QCOMPARE(pending, QStringList{ids.at(1)});
    }

    void markingRunsOneUpdatePerId_data()
    {
        QTest::addColumn<QStringList>("ids");
        QTest::newRow("none") << QStringList{};
        QTest::newRow("three, one unknown") << QStringList{"a", "no-such-id", "b"};
    }

    void markingRunsOneUpdatePerId()
    {
        QFETCH(QStringList, ids);
        DiskLibrary<CountingHost> library;
        await(library.platform->init());
        // A reference into the counter that init set up; it stays valid as long as the host's
        // database pointer holds it.
        auto &statements = library.host->database->statements;

        // Cleared so that init's schema statements are not counted.
        statements.clear();
        await(library.platform->markLeadsSynced(ids));
        // N ids mean N statements, all of them updates. The "none" row expects zero statements, so
        // an empty list sends nothing at all, and an unknown id still costs one update.
        QCOMPARE(statements.size(), ids.size());
        QVERIFY(statements.filter(QStringLiteral("UPDATE leads SET synced_at")).size() == ids.size());

        statements.clear();
        await(library.platform->markEventsSynced(ids));
        QCOMPARE(statements.size(), ids.size());
        QVERIFY(statements.filter(QStringLiteral("UPDATE analytics_events SET synced_at")).size() == ids.size());
    }

    void removingAPropertyKeepsItsLeadsAndEvents()
    {
        DiskLibrary<> library;
        Platform &platform = *library.platform;
        await(platform.init());
        await(platform.upsertProperty(makeRecord(QStringLiteral("p1"))));
        await(platform.writePropertyFile(QStringLiteral("p1"), QStringLiteral("project.json"), "{}"));
        await(platform.saveLead(leadFor(QStringLiteral("p1"), QStringLiteral("Dana"))));
        await(platform.saveEvent(eventFor(QStringLiteral("p1"))));

        // The folder is removed first, then the record; leads and events are expected to outlive
        // both.
        await(platform.removePropertyDir(QStringLiteral("p1")));
        await(platform.deleteProperty(QStringLiteral("p1")));

        QVERIFY(!QFileInfo::exists(library.propertyDir(QStringLiteral("p1"))));
        QVERIFY(!await(platform.getProperty(QStringLiteral("p1"))));
        QCOMPARE(await(platform.listUnsyncedLeads()).size(), 1);
        // listLeads still finds the lead, so the lead is not dropped from the listing either, not
        // only kept pending.
        QCOMPARE(await(platform.listLeads()).size(), 1);
        QCOMPARE(await(platform.listUnsyncedEvents()).size(), 1);
    }

    // The app and `kavira remove` both run removeProperty: the record and
    // its files go together, or neither does.
    void removingAPropertyTakesRecordAndFilesTogether_data()
    {
        QTest::addColumn<int>("failingMove"); // 0: the renames succeed
        QTest::addColumn<bool>("deleteRefused");
        QTest::addColumn<QString>("message"); // empty: the removal succeeds
        // failingMove 1 refuses the first rename, the one that moves the folder aside; the trigger
        // makes deleting the record abort with its message.
        QTest::newRow("removed") << 0 << false << QString();
        QTest::newRow("moving the files aside fails") << 1 << false << QStringLiteral("Permission denied");
        QTest::newRow("the record cannot be deleted") << 0 << true << QStringLiteral("refused by the test");
    }

    void removingAPropertyTakesRecordAndFilesTogether()
    {
        QFETCH(int, failingMove);
        QFETCH(bool, deleteRefused);
        QFETCH(QString, message);
        DiskLibrary<RenameRefused> library;
        await(library.platform->init());
        const PropertyRecord record = recordAt(QStringLiteral("p1"), 1, 0);
        await(install(*library.platform, record, kOldFiles));
        if (deleteRefused) {
            auto db = library.inspect();
            // The trigger goes in through a separate connection that is closed before the removal
            // runs.
            await(db->execute(QStringLiteral("CREATE TRIGGER refuse_delete BEFORE DELETE ON properties "
                                             "BEGIN SELECT RAISE(ABORT, 'refused by the test'); END")));
            await(db->close());
        }
        // install's commit already moved folders, so the counter is reset and failingMove counts
        // only the removal's moves.
        library.host->moves = 0;
        library.host->failingMove = failingMove;

        const QString failure = failureOf(library.platform->removeProperty(record));

        // An empty message expects no failure at all; otherwise the failure text must contain the
        // message.
        QVERIFY2(message.isEmpty() ? failure.isEmpty() : failure.contains(message), qPrintable(failure));
        const bool removed = message.isEmpty();
        // Removed means record and folder are both gone; otherwise the record equals the installed
        // one and the folder holds exactly kOldFiles.
        QCOMPARE(await(library.platform->getProperty(QStringLiteral("p1"))),
                 removed ? std::nullopt : std::optional(record));
        const QMap<QString, QByteArray> nothing;
        QCOMPARE(filesIn(library.propertyDir(QStringLiteral("p1"))), removed ? nothing : kOldFiles);
        // In every row the staging area ends empty, a failed removal included.
        QCOMPARE(treeOf(library.stagingDir()), QStringList{});
    }

    // A removal stopped by a crash, with its files moved aside: the next
    // start puts them back while the record is there, and deletes them once
    // it is gone.
    void aRemovalStoppedHalfWayIsSettledAtTheNextStart_data()
    {
        QTest::addColumn<bool>("recordDeleted");
        QTest::newRow("stopped before the record went") << false;
        QTest::newRow("stopped after the record went") << true;
    }

    void aRemovalStoppedHalfWayIsSettledAtTheNextStart()
    {
        QFETCH(bool, recordDeleted);
        DiskLibrary<> library;
        await(library.platform->init());
        const PropertyRecord record = recordAt(QStringLiteral("p1"), 1, 0);
        await(install(*library.platform, record, kOldFiles));
        // What removeProperty leaves when its process dies between its steps.
        StagingArea staging(library.host, library.dataDir);
        StagingArea::Copy copy = await(staging.create());
        await(staging.writeSwap(copy, StagingArea::Swap{record.projectId, record.dirName, record.importedAt, true}));
        await(library.host->movePath(library.propertyDir(QStringLiteral("p1")), staging.previousFolder(copy.folder)));
        // In one row the record is already deleted, as if the process stopped after that step.
        if (recordDeleted)
            await(library.platform->deleteProperty(QStringLiteral("p1")));
        // The copy is abandoned so that the next start finds it as the stopped process left it.
        await(staging.abandon(std::move(copy)));

        // A new platform over the same host plays the next start; its init settles the half-done
        // removal.
        DesktopPlatform next(library.host);
        await(next.init());

        // With the record kept, the files are back in place; with it gone, the files are gone; in
        // both cases staging ends empty.
        QCOMPARE(await(next.getProperty(QStringLiteral("p1"))), recordDeleted ? std::nullopt : std::optional(record));
        const QMap<QString, QByteArray> nothing;
        QCOMPARE(filesIn(library.propertyDir(QStringLiteral("p1"))), recordDeleted ? nothing : kOldFiles);
        QCOMPARE(treeOf(library.stagingDir()), QStringList{});
    }

    void stagedFilesReplaceTheInstalledOnesOnlyAtTheCommit()
    {
        DiskLibrary<> library;
        await(library.platform->init());
        await(install(*library.platform, recordAt(QStringLiteral("p1"), 1, 0), kOldFiles));
        const PropertyRecord next = recordAt(QStringLiteral("p1"), 2, 1);

        for (auto file = kNewFiles.cbegin(); file != kNewFiles.cend(); ++file)
            await(library.platform->stagePropertyFile(QStringLiteral("p1"), file.key(), file.value()));

        // Staging alone changes nothing installed: the folder still holds the old files, the
        // record is still version 1, and the staging area holds the new copy.
        QCOMPARE(filesIn(library.propertyDir(QStringLiteral("p1"))), kOldFiles);
        QCOMPARE(await(library.platform->getProperty(QStringLiteral("p1")))->version, 1);
        QVERIFY(!treeOf(library.stagingDir()).isEmpty());

        await(library.platform->commitStagedProperty(next));

        // Exactly kNewFiles: old-only.jpg is gone, so the commit replaces the folder rather than
        // merging into it.
        QCOMPARE(filesIn(library.propertyDir(QStringLiteral("p1"))), kNewFiles);
        QCOMPARE(await(library.platform->getProperty(QStringLiteral("p1"))), std::optional(next));
        QCOMPARE(treeOf(library.stagingDir()), QStringList{});
    }

    void aFailedCommitLeavesTheInstalledCopy_data()
    {
        QTest::addColumn<bool>("installed");
        QTest::addColumn<int>("failingMove"); // 0: the renames succeed
        QTest::addColumn<bool>("recordRefused");
        QTest::addColumn<QString>("message");
        const QString denied = QStringLiteral("Permission denied");
        const QString refused = QStringLiteral("refused by the test");
        // With an installed copy, move 1 sets the old folder aside and move 2 brings the new copy
        // in. A first install has a single move, the new copy in.
        QTest::newRow("update, moving the installed copy aside fails") << true << 1 << false << denied;
        QTest::newRow("update, moving the new copy in fails") << true << 2 << false << denied;
        QTest::newRow("update, the record is refused") << true << 0 << true << refused;
        QTest::newRow("first install, moving the new copy in fails") << false << 1 << false << denied;
        QTest::newRow("first install, the record is refused") << false << 0 << true << refused;
    }

    void aFailedCommitLeavesTheInstalledCopy()
    {
        QFETCH(bool, installed);
        QFETCH(int, failingMove);
        QFETCH(bool, recordRefused);
        QFETCH(QString, message);
        DiskLibrary<RenameRefused> library;
        await(library.platform->init());
        if (installed)
            await(install(*library.platform, recordAt(QStringLiteral("p1"), 1, 0), kOldFiles));
        const auto recordBefore = await(library.platform->getProperty(QStringLiteral("p1")));
        if (recordRefused) {
            // The real database refuses the statement, as a full or locked one would.
            auto db = library.inspect();
            // Triggers on both INSERT and UPDATE, so the record write fails whichever statement
            // the upsert uses.
            for (const char *event : {"INSERT", "UPDATE"})
                await(db->execute(QStringLiteral("CREATE TRIGGER refuse_%1 BEFORE %1 ON properties "
                                                 "BEGIN SELECT RAISE(ABORT, 'refused by the test'); END")
                                      .arg(QLatin1String(event))));
            await(db->close());
        }
        // Reset after the first install, so failingMove counts only the moves of the failing
        // commit.
        library.host->moves = 0;
        library.host->failingMove = failingMove;

        // Stages the new files and commits version 2 over the installed version 1, or over
        // nothing.
        const QString failure = failureOf(install(*library.platform, recordAt(QStringLiteral("p1"), 2, 1), kNewFiles));

        QVERIFY2(failure.contains(message), qPrintable(failure));
        // The record is as before the commit: version 1, or absent on a first install.
        QCOMPARE(await(library.platform->getProperty(QStringLiteral("p1"))), recordBefore);
        const QMap<QString, QByteArray> nothing;
        // The folder keeps the old files, or stays absent, and no staged copy is left over.
        QCOMPARE(filesIn(library.propertyDir(QStringLiteral("p1"))), installed ? kOldFiles : nothing);
        QCOMPARE(treeOf(library.stagingDir()), QStringList{});
    }

    void discardingDropsOnlyTheStagedCopy()
    {
        DiskLibrary<> library;
        await(library.platform->init());
        await(install(*library.platform, recordAt(QStringLiteral("p1"), 1, 0), kOldFiles));
        await(library.platform->stagePropertyFile(QStringLiteral("p1"), QStringLiteral("project.json"), "new"));

        await(library.platform->discardStagedProperty(QStringLiteral("p1")));
        // A second discard with nothing staged is not a failure.
        await(library.platform->discardStagedProperty(QStringLiteral("p1")));

        QCOMPARE(treeOf(library.stagingDir()), QStringList{});
        QCOMPARE(filesIn(library.propertyDir(QStringLiteral("p1"))), kOldFiles);
        // After a discard the commit finds nothing and fails with this text, leaving version 1 in
        // place.
        QCOMPARE(failureOf(library.platform->commitStagedProperty(recordAt(QStringLiteral("p1"), 2, 1))),
                 QStringLiteral("Nothing is staged for p1"));
        QCOMPARE(await(library.platform->getProperty(QStringLiteral("p1")))->version, 1);
    }

    void aStartMeanwhileLeavesAStagedCopyAlone()
    {
        DiskLibrary<> library;
        await(library.platform->init());
        for (auto file = kNewFiles.cbegin(); file != kNewFiles.cend(); ++file)
            await(library.platform->stagePropertyFile(QStringLiteral("p1"), file.key(), file.value()));
        // A snapshot of the staging area while a copy is in progress.
        const QStringList staged = treeOf(library.stagingDir());

        // Another opening of the same library, as the command-line tool's
        // beside the viewer: it clears only what nobody works on.
        DesktopPlatform other(library.host);
        // The second init must leave a staged copy that another platform is still working on.
        await(other.init());

        QCOMPARE(treeOf(library.stagingDir()), staged);
        // The first platform can still commit its staged copy after the other start.
        await(library.platform->commitStagedProperty(recordAt(QStringLiteral("p1"), 1, 0)));
        QCOMPARE(filesIn(library.propertyDir(QStringLiteral("p1"))), kNewFiles);
    }

    void writingCreatesTheParentFolders()
    {
        DiskLibrary<> library;
        await(library.platform->init());
        // The nested floors/1 folders are created on the first write; the second write replaces
        // the file.
        await(library.platform->writePropertyFile(QStringLiteral("p1"), QStringLiteral("floors/1/plan.png"), "first"));
        await(library.platform->writePropertyFile(QStringLiteral("p1"), QStringLiteral("floors/1/plan.png"), "second"));

        // Read once through the file system and once through the platform; both must give the
        // second bytes.
        QFile file(library.propertyDir(QStringLiteral("p1")) + QStringLiteral("/floors/1/plan.png"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("second"));
        QCOMPARE(await(library.platform->readPropertyFile(QStringLiteral("p1"), QStringLiteral("floors/1/plan.png"))),
                 QByteArray("second"));
        // Reading a file that was never written fails.
        QVERIFY(!failureOf(library.platform->readPropertyFile(QStringLiteral("p1"), QStringLiteral("missing.json"))).isEmpty());
    }

    void removingADirectoryLeavesItsNeighbours()
    {
        DiskLibrary<> library;
        await(library.platform->init());
        // p1 is a prefix of p10, so the removal has to match the whole folder name.
        await(library.platform->writePropertyFile(QStringLiteral("p1"), QStringLiteral("media/a.jpg"), "a"));
        await(library.platform->writePropertyFile(QStringLiteral("p10"), QStringLiteral("media/a.jpg"), "b"));

        await(library.platform->removePropertyDir(QStringLiteral("p1")));

        // treeOf lists relative paths, folders included; only p10 and its contents remain.
        QCOMPARE(treeOf(library.dataDir + QStringLiteral("/properties")),
                 (QStringList{"p10", "p10/media", "p10/media/a.jpg"}));
        QCOMPARE(treeOf(library.stagingDir()), QStringList{});
    }

    void theFileLocatorOpensTheStoredFile()
    {
        DiskLibrary<> library;
        await(library.platform->init());
        // A name with a space, which must survive the trip into a URL and back.
        await(library.platform->writePropertyFile(QStringLiteral("p1"), QStringLiteral("media/pano 1.jpg"), "pixels"));

        // toLocalFile decodes the escaped space, so the URL points at the stored file.
        const QUrl url(await(library.platform->fileUrl(QStringLiteral("p1"), QStringLiteral("media/pano 1.jpg"))));
        QVERIFY(url.isLocalFile());
        QFile file(url.toLocalFile());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("pixels"));
        // Whether the file exists is not looked at.
        QVERIFY(!await(library.platform->fileUrl(QStringLiteral("p1"), QStringLiteral("media/later.jpg"))).isEmpty());
    }

    void dropsDeliverOnlyPackageFiles_data()
    {
        // The event type is kept as an int and turned back into DropEvent::Type when delivered.
        QTest::addColumn<int>("type");
        QTest::addColumn<QStringList>("dropped");
        QTest::addColumn<QList<QStringList>>("delivered");
        // Two packages, one with an upper-case extension, around a zip file.
        const QStringList mixed{"/d/A.KAVIRA", "/d/b.zip", "/d/c.kavira"};
        // The extension match ignores case and keeps the dropped order; both packages come in a
        // single call.
        QTest::newRow("a drop keeps the packages in order")
            << int(DropEvent::Type::Drop) << mixed << QList<QStringList>{{"/d/A.KAVIRA", "/d/c.kavira"}};
        // A drop without packages makes no call at all, rather than a call with an empty list.
        QTest::newRow("no package, no call") << int(DropEvent::Type::Drop) << QStringList{"/d/b.zip"} << QList<QStringList>{};
        // Enter, over and leave events are ignored; only a drop delivers.
        QTest::newRow("enter is ignored") << int(DropEvent::Type::Enter) << mixed << QList<QStringList>{};
        QTest::newRow("over is ignored") << int(DropEvent::Type::Over) << mixed << QList<QStringList>{};
        QTest::newRow("leave is ignored") << int(DropEvent::Type::Leave) << mixed << QList<QStringList>{};
    }

    void dropsDeliverOnlyPackageFiles()
    {
        QFETCH(int, type);
        QFETCH(QStringList, dropped);
        QFETCH(QList<QStringList>, delivered);
        // There is no init: subscribing to drops works on a fresh platform.
        DiskLibrary<ScriptedHost> library;
        QList<QStringList> calls;

        const Unsubscribe stop = library.platform->onFileDrop([&](const QStringList &paths) { calls.append(paths); });
        QVERIFY(library.host->drops);
        // Delivered straight through the callback the store gave the host.
        library.host->drops(DropEvent{DropEvent::Type(type), dropped});
        // The stop function must reach the host's unsubscribe.
        stop();

        QCOMPARE(calls, delivered);
        QVERIFY(library.host->unsubscribed);
    }

    void pickingAPackageFile_data()
    {
        QTest::addColumn<bool>("cancel");
        QTest::newRow("chosen") << false;
        QTest::newRow("cancelled") << true;
    }

    void pickingAPackageFile()
    {
        QFETCH(bool, cancel);
        DiskLibrary<ScriptedHost> library;
        await(library.platform->init());
        // The package lies under the library root but outside the data folder.
        const QString path = library.root.filePath(QStringLiteral("Downloads/Harbour Loft.kavira"));
        QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("package bytes");
        file.close();
        // When cancelling, chosen stays empty, so the dialog returns nothing.
        if (!cancel)
            library.host->chosen = path;

        const auto picked = await(library.platform->pickPackageFile());

        // The dialog is offered one named filter with the package extension alone.
        QCOMPARE(library.host->offered.name, QStringLiteral("Kavira package"));
        QCOMPARE(library.host->offered.extensions, QStringList{QStringLiteral("kavira")});
        QCOMPARE(picked.has_value(), !cancel);
        if (picked) {
            // Only the file name is reported, not the folder it came from.
            QCOMPARE(picked->name, QStringLiteral("Harbour Loft.kavira"));
            QCOMPARE(readInPlace(picked->data), QByteArray("package bytes"));
        }
    }

    void unsafeNamesAndPathsAreRefusedUntouched_data()
    {
        QTest::addColumn<QString>("dirName");
        QTest::addColumn<QString>("relativePath");
        const QString ok = QStringLiteral("p1");
        const QString file = QStringLiteral("project.json");
        // Directory names that are not one plain path component: dot-dot, dot, empty, with a slash
        // or backslash, or a drive.
        QTest::newRow("dot-dot directory") << QStringLiteral("..") << file;
        QTest::newRow("dot directory") << QStringLiteral(".") << file;
        QTest::newRow("empty directory") << QString() << file;
        QTest::newRow("slash in the directory") << QStringLiteral("p1/x") << file;
        QTest::newRow("backslash in the directory") << QStringLiteral("p1\\x") << file;
        QTest::newRow("drive directory") << QStringLiteral("C:") << file;
        // Relative paths that climb out, start at a root or drive, or hold empty, dot or NUL
        // components.
        QTest::newRow("dot-dot component") << ok << QStringLiteral("media/../../p2/project.json");
        QTest::newRow("leading dot-dot") << ok << QStringLiteral("../library.db");
        QTest::newRow("absolute path") << ok << QStringLiteral("/etc/passwd");
        QTest::newRow("backslash root") << ok << QStringLiteral("\\media\\a.jpg");
        QTest::newRow("drive prefix") << ok << QStringLiteral("C:/media/a.jpg");
        QTest::newRow("empty component") << ok << QStringLiteral("media//a.jpg");
        QTest::newRow("dot component") << ok << QStringLiteral("media/./a.jpg");
        QTest::newRow("NUL character") << ok << QStringLiteral("media/a") + QChar(0) + QStringLiteral(".jpg");
        QTest::newRow("backslash dot-dot") << ok << QStringLiteral("media\\..\\..\\x");
    }

    void unsafeNamesAndPathsAreRefusedUntouched()
    {
        QFETCH(QString, dirName);
        QFETCH(QString, relativePath);
        DiskLibrary<> library;
        await(library.platform->init());
        // A neighbour folder written before the snapshot; it must keep its bytes.
        await(library.platform->writePropertyFile(QStringLiteral("p2"), QStringLiteral("project.json"), "keep"));
        // The whole root tree, so any file or folder made anywhere by the refused calls would
        // show.
        const QStringList before = treeOf(library.root.path());

        // Every call must fail on these names.
        QVERIFY(!failureOf(library.platform->writePropertyFile(dirName, relativePath, "evil")).isEmpty());
        QVERIFY(!failureOf(library.platform->stagePropertyFile(dirName, relativePath, "evil")).isEmpty());
        QVERIFY(!failureOf(library.platform->readPropertyFile(dirName, relativePath)).isEmpty());
        QVERIFY(!failureOf(library.platform->fileUrl(dirName, relativePath)).isEmpty());
        // Rows whose directory is the plain "p1" test only the relative path; the directory-only
        // calls take no path, so they are skipped there.
        if (dirName != QStringLiteral("p1")) {
            QVERIFY(!failureOf(library.platform->removePropertyDir(dirName)).isEmpty());
            QVERIFY(!failureOf(library.platform->discardStagedProperty(dirName)).isEmpty());
            PropertyRecord record = makeRecord(QStringLiteral("p1"));
            // The commit is given the rejected directory through the record's dirName.
            record.dirName = dirName;
            QVERIFY(!failureOf(library.platform->commitStagedProperty(record)).isEmpty());
        }

        // Nothing under the root was added, removed or moved, and the neighbour still reads
        // "keep".
        QCOMPARE(treeOf(library.root.path()), before);
        QCOMPARE(await(library.platform->readPropertyFile(QStringLiteral("p2"), QStringLiteral("project.json"))),
                 QByteArray("keep"));
    }
};

// Creates a QCoreApplication, with no GUI, and runs every slot of the test class.
QTEST_GUILESS_MAIN(DesktopPlatformTest)
#include "tst_desktopplatform.moc"

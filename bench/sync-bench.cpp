// Figures of office sync for bench/office-sync.bench, one `key=value` per
// line on stdout.
//   sync-bench DATA_DIR LEADS EVENTS PROPERTIES
//     fills an empty library with LEADS pending leads and EVENTS pending
//     view events spread over PROPERTIES downloaded properties, whose office
//     is a recording office on 127.0.0.1, then syncs until nothing is
//     pending: sync_ms (every sync together), office_ms (the office's own
//     handling of every request, summed), syncs, requests, first_sync_ms

#include "core/Error.h"
#include "library/DesktopPlatform.h"
#include "library/LocalHostServices.h"
#include "library/SqliteDatabase.h"
#include "support/RecordingOffice.h"
#include "sync/SyncRunner.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QTimer>

#include <cstdio>

using namespace kavira;

namespace {

// Prints with two decimals and flushes after each line, so whoever reads the pipe gets each figure
// as soon as it is printed.
void print(const char *key, double value)
{
    std::printf("%s=%.2f\n", key, value);
    std::fflush(stdout);
}

// Gives a timestamp that many minutes after midnight UTC of one fixed day, e.g. 90 gives
// 01:30:00.000. The qint64 cast keeps minute × 60 from overflowing int for large counts.
QString minutesIn(int minute)
{
    return QDateTime(QDate(2024, 5, 1), QTime(0, 0), Qt::UTC).addSecs(qint64(minute) * 60).toString(Qt::ISODateWithMs);
}

// One transaction on a side connection: the figure is the sync, not the filling.
QCoro::Task<> fill(QString dataDir, const test::RecordingOffice &office, int leads, int events, int properties)
{
    // A connection of its own, apart from the platform's; syncBench awaits platform->init() before
    // it calls fill.
    QCoro::Task<std::shared_ptr<SqliteDatabase>> opening = SqliteDatabase::open(dataDir + QStringLiteral("/library.db"));
    std::shared_ptr<SqliteDatabase> db = co_await std::move(opening);
    // Drops the row count that execute yields, and captures db by reference, so it must not
    // outlive fill.
    const auto run = [&](const QString &sql, const QVariantList &params) -> QCoro::Task<> {
        QCoro::Task<qint64> executing = db->execute(sql, params);
        co_await std::move(executing);
    };
    // Every insert goes into one transaction, so filling does not pay for a commit per row; if an
    // insert throws, COMMIT is never reached.
    QCoro::Task<> begin = run(QStringLiteral("BEGIN"), {});
    co_await std::move(begin);
    const auto project = [](int i) { return QStringLiteral("property-%1").arg(i); };
    // project(p) is both project_id and dir_name ($1 is used twice), and each property's source is
    // the recording office's package URL for it.
    for (int p = 0; p < properties; ++p) {
        QCoro::Task<> inserting = run(
            QStringLiteral("INSERT INTO properties (project_id, name, version, asset_count, total_size, floors_count, "
                           "positions_count, dir_name, imported_at, source_url) "
                           "VALUES ($1, $2, 3, 64, 300000000, 3, 60, $1, '2024-04-01T00:00:00.000Z', $3)"),
            {project(p), QStringLiteral("Harbour Loft %1").arg(p), office.packageUrl(project(p))});
        co_await std::move(inserting);
    }
    // Lead i goes to property i % properties, round robin; a NULL synced_at is what leaves it
    // pending.
    for (int i = 0; i < leads; ++i) {
        QCoro::Task<> inserting = run(
            QStringLiteral("INSERT INTO leads (id, project_id, name, phone, email, message, created_at, synced_at) "
                           "VALUES ($1, $2, 'Dana Levi', '+972 50 123 4567', 'dana@example.com', $3, $4, NULL)"),
            {QStringLiteral("lead-%1").arg(i), project(i % properties),
             QStringLiteral("Could we see it on Saturday morning? (%1)").arg(i), minutesIn(i)});
        co_await std::move(inserting);
    }
    // Eight sessions one after another, each viewing every property.
    for (int i = 0; i < events; ++i) {
        const bool cta = i % 10 == 0;
        // Every tenth event (i = 0, 10, 20 …) is a cta-click with metadata and no position, the
        // rest enter pos-(i % 60). The session is i × 8 / events, so with 100 events event 37 is
        // in session-2.
        QCoro::Task<> inserting = run(
            QStringLiteral("INSERT INTO analytics_events (id, project_id, session_id, event_type, position_id, "
                           "hotspot_id, metadata, occurred_at, synced_at) VALUES ($1, $2, $3, $4, $5, NULL, $6, $7, NULL)"),
            {QStringLiteral("event-%1").arg(i), project(i % properties),
             QStringLiteral("session-%1").arg(i * 8 / std::max(events, 1)),
             cta ? QStringLiteral("cta-click") : QStringLiteral("position-enter"),
             cta ? QVariant() : QVariant(QStringLiteral("pos-%1").arg(i % 60)),
             cta ? QVariant(QStringLiteral(R"({"action":"whatsapp"})")) : QVariant(), minutesIn(i)});
        co_await std::move(inserting);
    }
    // Commit and close before returning, so the sync that follows sees every row.
    QCoro::Task<> commit = run(QStringLiteral("COMMIT"), {});
    co_await std::move(commit);
    QCoro::Task<> closing = db->close();
    co_await std::move(closing);
}

QCoro::Task<int> syncBench(QString dataDir, int leads, int events, int properties)
{
    // Made before filling because the property rows carry its URLs, and it must outlive every
    // sync.
    test::RecordingOffice office;
    auto platform = std::make_shared<DesktopPlatform>(std::make_shared<LocalHostServices>(dataDir));
    QCoro::Task<> opening = platform->init();
    co_await std::move(opening);
    QCoro::Task<> filling = fill(dataDir, office, leads, events, properties);
    co_await std::move(filling);

    SyncRunner runner;
    int syncs = 0;
    int sent = 0;
    double firstMs = 0;
    QElapsedTimer timer;
    timer.start();
    for (;;) {
        QCoro::Task<std::optional<SyncResult>> syncing = runner.runIfIdle(platform);
        // runIfIdle yields nothing only when a sync is already running. This loop awaits each one
        // before starting the next, and value() would throw std::bad_optional_access otherwise.
        const SyncResult result = (co_await std::move(syncing)).value();
        // first_sync_ms is measured from the same start as sync_ms.
        if (++syncs == 1)
            firstMs = timer.nsecsElapsed() / 1e6;
        if (!result.errors.isEmpty())
            throw Error(QStringLiteral("the sync failed: %1").arg(result.errors.first()));
        sent += result.leadsSynced + result.eventsSynced;
        if (result.pendingAfter == 0)
            break;
        // A sync that sends nothing while items are still pending throws, so the loop cannot spin
        // forever.
        if (result.leadsSynced + result.eventsSynced == 0)
            throw Error(QStringLiteral("a sync sent nothing with %1 pending").arg(result.pendingAfter));
    }
    const double syncMs = timer.nsecsElapsed() / 1e6;
    // Checks that every lead and event was sent once in total, not just that nothing is pending.
    if (sent != leads + events)
        throw Error(QStringLiteral("sent %1 of %2 items").arg(sent).arg(leads + events));

    print("sync_ms", syncMs);
    print("office_ms", office.handlingMilliseconds());
    std::printf("syncs=%d\nrequests=%lld\n", syncs, static_cast<long long>(office.requests().size()));
    print("first_sync_ms", firstMs);
    co_return 0;
}

QCoro::Task<int> run(QStringList args)
{
    try {
        if (args.size() == 4) {
            // toInt gives 0 for a non-number, and PROPERTIES is raised to at least 1 so that
            // fill's i % properties never divides by zero.
            QCoro::Task<int> bench = syncBench(args[0], args[1].toInt(), args[2].toInt(), std::max(1, args[3].toInt()));
            co_return co_await std::move(bench);
        }
        std::fputs("usage: sync-bench DATA_DIR LEADS EVENTS PROPERTIES\n", stderr);
    } catch (const Error &error) {
        std::fprintf(stderr, "sync-bench: %s\n", error.what());
    }
    co_return 2;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    int status = 2;
    // Starts the bench once the event loop runs, which the awaits inside it need.
    QTimer::singleShot(0, [&] {
        QCoro::Task<int> running = run(QCoreApplication::arguments().mid(1));
        // Takes the bench's status and leaves exec(); status stays 2 if this never runs.
        running.then([&](int result) {
            status = result;
            QCoreApplication::exit();
        });
    });
    app.exec();
    return status;
}

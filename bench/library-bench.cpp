// Figures of the property library for bench/library-*.bench, one `key=value`
// per line on stdout.
//   library-bench list DATA_DIR COUNT
//     fills an empty library with COUNT properties, then times listProperties
//     (median of 21 runs): list_ms
//   library-bench stall DATA_DIR PACKAGE
//     imports PACKAGE (read, verify, write, upsert) from a coroutine on the
//     main thread while a 1 ms timer probes the event loop: import_ms and
//     stall_ms, the longest gap between two probes

#include "StallProbe.h"
#include "acquisition/ImportPackage.h"
#include "core/Error.h"
#include "library/DesktopPlatform.h"
#include "library/LocalHostServices.h"
#include "library/SqliteDatabase.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <cstdio>

using namespace kavira;

namespace {

// Flushes after each line, so a script reading stdout gets every figure as soon as it is printed.
void print(const char *key, double value)
{
    std::printf("%s=%.2f\n", key, value);
    std::fflush(stdout);
}

double milliseconds(const QElapsedTimer &timer)
{
    return timer.nsecsElapsed() / 1e6;
}

// Inserts count rows straight through SQL on a connection of its own, awaiting each statement
// before the next, and closes that connection at the end; listBench awaits it only after
// platform->init has finished.
QCoro::Task<> fill(const QString &dataDir, int count)
{
    // One transaction on a side connection: the figure is the listing, not the filling.
    QCoro::Task<std::shared_ptr<SqliteDatabase>> opening = SqliteDatabase::open(dataDir + QStringLiteral("/library.db"));
    std::shared_ptr<SqliteDatabase> db = co_await std::move(opening);
    QCoro::Task<qint64> begin = db->execute(QStringLiteral("BEGIN"));
    co_await std::move(begin);
    // $1 fills both project_id and dir_name; the other fixed columns are the same on every row.
    const QString insert = QStringLiteral(
        "INSERT INTO properties (project_id, name, address, version, asset_count, total_size, floors_count, "
        "positions_count, cover_file, dir_name, imported_at, source_url, collection) "
        "VALUES ($1, $2, $3, 3, 64, 300000000, 3, 60, 'thumbnails/pano-1.jpg', $1, $4, $5, NULL)");
    for (int i = 0; i < count; ++i) {
        // Zero-padded to four digits: i = 7 gives property-0007, and from 10000 on the ids grow to
        // five digits.
        const QString id = QStringLiteral("property-%1").arg(i, 4, 10, QLatin1Char('0'));
        // The timestamp takes minutes from i / 60 % 60 and seconds from i % 60, so i = 125 gives
        // 09:02:05, and rows 3600 apart share one imported_at.
        const QVariantList params{id, QStringLiteral("Harbour Loft %1").arg(i),
                                  QStringLiteral("%1 Quay Street, Springfield").arg(i),
                                  QStringLiteral("2024-05-01T09:%1:%2.000Z").arg(i / 60 % 60, 2, 10, QLatin1Char('0')).arg(i % 60, 2, 10, QLatin1Char('0')),
                                  QStringLiteral("https://office.example/api/tour/%1/package").arg(id)};
        QCoro::Task<qint64> inserting = db->execute(insert, params);
        co_await std::move(inserting);
    }
    QCoro::Task<qint64> commit = db->execute(QStringLiteral("COMMIT"));
    co_await std::move(commit);
    QCoro::Task<> closing = db->close();
    co_await std::move(closing);
}

QCoro::Task<int> listBench(QString dataDir, int count)
{
    auto platform = std::make_shared<DesktopPlatform>(std::make_shared<LocalHostServices>(dataDir));
    QCoro::Task<> opening = platform->init();
    co_await std::move(opening);
    QCoro::Task<> filling = fill(dataDir, count);
    co_await std::move(filling);

    QList<double> times;
    // Each run lists the whole library again; a count that differs from what was inserted throws,
    // which run() turns into exit status 2.
    for (int run = 0; run < 21; ++run) {
        QElapsedTimer timer;
        timer.start();
        QCoro::Task<QList<PropertyRecord>> listing = platform->listProperties();
        const QList<PropertyRecord> records = co_await std::move(listing);
        times.append(milliseconds(timer));
        if (records.size() != count)
            throw Error(QStringLiteral("listed %1 of %2 properties").arg(records.size()).arg(count));
    }
    std::sort(times.begin(), times.end());
    // Sorting 21 times puts the median at index 21 / 2 = 10.
    print("list_ms", times.at(times.size() / 2));
    co_return 0;
}

QCoro::Task<int> stallBench(QString dataDir, QString package)
{
    auto host = std::make_shared<LocalHostServices>(dataDir);
    auto platform = std::make_shared<DesktopPlatform>(host);
    QCoro::Task<> opening = platform->init();
    co_await std::move(opening);
    // Called with the same path that readAbsoluteFile then reads.
    host->allowReading(package);

    QElapsedTimer total;
    total.start();
    // Constructed after init, so its 1 ms timer probes only the reading and the import; import_ms
    // starts at the same point.
    StallProbe probe;
    QCoro::Task<PackageSource> reading = platform->readAbsoluteFile(package);
    PackageSource source = co_await std::move(reading);
    QCoro::Task<ImportOutcome> importing = importPackage(platform, std::move(source), ImportOptions{std::nullopt, true});
    const ImportOutcome outcome = co_await std::move(importing);
    const double importMs = milliseconds(total);
    // The last gap, up to the end of the import, counts too.
    const double longest = probe.longestMs();

    // The figures are printed only for an Imported or Updated outcome; otherwise the first error,
    // or an empty string when there is none, goes into the thrown Error.
    if (outcome.status != ImportOutcome::Status::Imported && outcome.status != ImportOutcome::Status::Updated)
        throw Error(QStringLiteral("the bench package did not import: %1").arg(outcome.errors.value(0)));
    print("import_ms", importMs);
    print("stall_ms", longest);
    co_return 0;
}

QCoro::Task<int> run(QStringList args)
{
    try {
        // The arguments exclude the program name; a COUNT that does not parse becomes 0 through
        // toInt.
        if (args.size() == 3 && args[0] == QLatin1String("list")) {
            QCoro::Task<int> bench = listBench(args[1], args[2].toInt());
            co_return co_await std::move(bench);
        }
        if (args.size() == 3 && args[0] == QLatin1String("stall")) {
            QCoro::Task<int> bench = stallBench(args[1], args[2]);
            co_return co_await std::move(bench);
        }
        std::fputs("usage: library-bench list DATA_DIR COUNT | stall DATA_DIR PACKAGE\n", stderr);
    } catch (const Error &error) {
        std::fprintf(stderr, "library-bench: %s\n", error.what());
    }
    // Reached on a wrong command line and on any Error from either bench; both end with status 2.
    co_return 2;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    int status = 2;
    // The bench starts from a zero-delay timer, so its coroutine runs inside the event loop that
    // app.exec() turns; the result becomes the exit status and ends the loop, and status stays 2
    // if the loop ends otherwise.
    QTimer::singleShot(0, [&] {
        QCoro::Task<int> running = run(QCoreApplication::arguments().mid(1));
        running.then([&](int result) {
            status = result;
            QCoreApplication::exit();
        });
    });
    app.exec();
    return status;
}

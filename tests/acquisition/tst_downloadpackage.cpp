#include "acquisition/DownloadPackage.h"
#include "acquisition/DownloadTotal.h"
#include "support/ScriptedHttpServer.h"
#include "support/TaskOutcome.h"

#include <QElapsedTimer>
#include <QTest>
#include <QTimer>

using namespace kavira;
using namespace std::chrono_literals;
using kavira::test::ScriptedHttpServer;
using Answer = ScriptedHttpServer::Answer;
using Framing = Answer::Framing;
using AfterPartial = Answer::AfterPartial;

Q_DECLARE_METATYPE(QList<Answer>)
using Headers = std::pair<QByteArray, QByteArray>; // Content-Range, Content-Length; "~" for absent
Q_DECLARE_METATYPE(QList<Headers>)

namespace {

const QString kPath = QStringLiteral("/api/tour/t1/package");
constexpr qsizetype kSize = 1'000'000;
constexpr qsizetype kCut = kSize * 40 / 100;
// Short, so that tables of retries run quickly; the pause's own length is
// tested once with the default.
constexpr std::chrono::milliseconds kShortPause{20};

// Bytes that differ from seed to seed, so a result shows which answer it came from.
QByteArray bytesOf(quint32 seed, qsizetype size = kSize)
{
    QByteArray bytes(size, Qt::Uninitialized);
    quint32 state = seed * 2654435761u + 1;
    for (char &byte : bytes) {
        state = state * 1664525u + 1013904223u;
        byte = char(state >> 24);
    }
    return bytes;
}

// How one download ended, and what it reported on the way.
struct Run {
    std::optional<QByteArray> bytes;
    QString error;
    bool cancelled = false;
    QList<DownloadProgress> reports;
    QList<int> attempts;
};

Run runDownload(const QString &url, DownloadOptions options)
{
    Run run;
    const auto onProgress = options.onProgress;
    options.onProgress = [&run, onProgress](const DownloadProgress &progress) {
        run.reports.append(progress);
        if (onProgress)
            onProgress(progress);
    };
    options.onAttempt = [&run](int attempt) { run.attempts.append(attempt); };
    try {
        run.bytes = test::await(downloadPackage(url, std::move(options)));
    } catch (const DownloadCancelled &) {
        run.cancelled = true;
    } catch (const Error &error) {
        run.error = error.message();
    }
    return run;
}

DownloadOptions withPause(std::chrono::milliseconds pause)
{
    DownloadOptions options;
    options.retryPause = pause;
    return options;
}

// The Range header of every request the server saw; "-" for none.
QStringList rangesSeen(const ScriptedHttpServer &server)
{
    QStringList ranges;
    for (const auto &request : server.requests())
        ranges << (request.range ? QString::fromLatin1(*request.range) : QStringLiteral("-"));
    return ranges;
}

bool breaksConnection(const QList<Answer> &script)
{
    return std::any_of(script.begin(), script.end(), [](const Answer &answer) {
        return answer.partial && answer.afterPartial == AfterPartial::Drop;
    });
}

// The list with each run of equal neighbours as one.
QStringList withoutRepeats(const QStringList &list)
{
    QStringList result;
    for (const QString &item : list) {
        if (result.isEmpty() || result.last() != item)
            result << item;
    }
    return result;
}

// The totals reported, each once, in order; -1 stands for unknown.
QList<qint64> totalsReported(const Run &run)
{
    QList<qint64> totals;
    for (const DownloadProgress &progress : run.reports) {
        const qint64 total = progress.total.value_or(-1);
        if (totals.isEmpty() || totals.last() != total)
            totals << total;
    }
    return totals;
}

} // namespace

// downloadPackage against a real HTTP server on 127.0.0.1 whose answers
// are scripted per case.
class DownloadPackageTest : public QObject {
    Q_OBJECT

private slots:
    void totalRules_data()
    {
        QTest::addColumn<QList<Headers>>("answers");
        QTest::addColumn<qint64>("total"); // -1: unknown
        QTest::newRow("Content-Length") << QList<Headers>{{"~", "1000"}} << qint64(1000);
        QTest::newRow("Content-Length 0") << QList<Headers>{{"~", "0"}} << qint64(0);
        QTest::newRow("spaces around it") << QList<Headers>{{"~", " 1000 "}} << qint64(1000);
        QTest::newRow("Content-Range's total first") << QList<Headers>{{"bytes 0-99/1000", "100"}} << qint64(1000);
        QTest::newRow("Content-Range with *") << QList<Headers>{{"bytes 0-99/*", "100"}} << qint64(-1);
        QTest::newRow("Content-Range of 0") << QList<Headers>{{"bytes */0", "0"}} << qint64(-1);
        QTest::newRow("Content-Range without a slash") << QList<Headers>{{"bytes 0-99", "100"}} << qint64(-1);
        QTest::newRow("unknown, then told")
            << QList<Headers>{{"bytes 0-99/*", "100"}, {"bytes 100-999/1000", "900"}} << qint64(1000);
        QTest::newRow("nothing, then Content-Length") << QList<Headers>{{"~", "~"}, {"~", "500"}} << qint64(500);
        QTest::newRow("a known total stays") << QList<Headers>{{"~", "1000"}, {"bytes 400-999/2000", "600"}}
                                             << qint64(1000);
        QTest::newRow("a 206's length never replaces it") << QList<Headers>{{"~", "1000"}, {"~", "600"}}
                                                         << qint64(1000);
        QTest::newRow("a Content-Length that is no number settles it")
            << QList<Headers>{{"~", "ten"}, {"bytes 0-9/10", "10"}} << qint64(-1);
        QTest::newRow("a negative Content-Length") << QList<Headers>{{"~", "-5"}, {"~", "5"}} << qint64(-1);
    }

    void totalRules()
    {
        QFETCH(QList<Headers>, answers);
        QFETCH(qint64, total);
        const auto header = [](const QByteArray &value) {
            return value == "~" ? std::nullopt : std::optional<QByteArray>(value);
        };
        DownloadTotal rules;
        for (const auto &[range, length] : answers)
            rules.takeFrom(header(range), header(length));
        QCOMPARE(rules.value().value_or(-1), total);
    }

    void answersDecideTheOutcome_data()
    {
        QTest::addColumn<QList<Answer>>("script");
        QTest::addColumn<QByteArray>("bytes"); // the result, when error is empty
        QTest::addColumn<QString>("error");
        QTest::addColumn<QStringList>("ranges"); // one per request
        QTest::addColumn<QList<qint64>>("totals");

        const QByteArray package = bytesOf(1);
        const QByteArray other = bytesOf(2);
        const QByteArray rest = package.mid(kCut);
        const QByteArray restRange = "bytes 400000-999999/1000000";
        const QString resume = QStringLiteral("bytes=400000-");
        const QList<qint64> whole{kSize};

        QTest::newRow("503, 503, 200")
            << QList<Answer>{Answer::withStatus(503), Answer::withStatus(503), Answer::ok(package)} << package
            << QString() << QStringList{"-", "-", "-"} << whole;
        QTest::newRow("404 three times") << QList<Answer>{Answer::withStatus(404, "no such tour")} << QByteArray()
                                         << "Download failed (404)" << QStringList{"-", "-", "-"} << QList<qint64>{};
        QTest::newRow("cut after 40 %, then 206")
            << QList<Answer>{Answer::ok(package).cutAfter(kCut),
                             Answer::withStatus(206, rest).header("Content-Range", restRange)}
            << package << QString() << QStringList{"-", resume} << whole;
        QTest::newRow("the 206's Content-Length never replaces the total")
            << QList<Answer>{Answer::ok(package).cutAfter(kCut), Answer::withStatus(206, rest)} << package
            << QString() << QStringList{"-", resume} << whole;
        QTest::newRow("a range answered with 200 starts over")
            << QList<Answer>{Answer::ok(other).cutAfter(kCut), Answer::ok(package)} << package << QString()
            << QStringList{"-", resume} << whole;
        QTest::newRow("416 on every resume")
            << QList<Answer>{Answer::ok(package).cutAfter(kCut), Answer::withStatus(416)} << QByteArray()
            << "Resume failed (416)" << QStringList{"-", resume, resume} << whole;
        QTest::newRow("503 on a resume is a failed resume")
            << QList<Answer>{Answer::ok(package).cutAfter(kCut), Answer::withStatus(503)} << QByteArray()
            << "Resume failed (503)" << QStringList{"-", resume, resume} << whole;
        QTest::newRow("no length: an early end is the end")
            << QList<Answer>{Answer::ok(package).framed(Framing::CloseDelimited).cutAfter(kCut)}
            << package.left(kCut) << QString() << QStringList{"-"} << QList<qint64>{-1};
        QTest::newRow("chunked, no length") << QList<Answer>{Answer::ok(package).framed(Framing::Chunked)} << package
                                            << QString() << QStringList{"-"} << QList<qint64>{-1};
        QTest::newRow("a resumed body that stops short")
            << QList<Answer>{Answer::ok(package).cutAfter(kCut),
                             Answer::withStatus(206, rest.left(1000)).header("Content-Range", restRange)}
            << QByteArray() << "connection interrupted" << QStringList{"-", resume, "bytes=401000-"} << whole;
        QTest::newRow("Content-Range counts before Content-Length")
            << QList<Answer>{Answer::ok(package).header("Content-Range", "bytes 0-999999/2000000")} << QByteArray()
            << "connection interrupted" << QStringList{"-", "bytes=1000000-", "bytes=1000000-"}
            << QList<qint64>{2'000'000};
        QTest::newRow("Content-Range without a total")
            << QList<Answer>{Answer::ok(package).header("Content-Range", "bytes 0-999999/*")} << package << QString()
            << QStringList{"-"} << QList<qint64>{-1};
        QTest::newRow("a body longer than the total")
            << QList<Answer>{Answer::ok(package).header("Content-Range", "bytes 0-499999/500000")} << package
            << QString() << QStringList{"-"} << QList<qint64>{500'000};
        QTest::newRow("an empty 2xx answer") << QList<Answer>{Answer::withStatus(204)} << QByteArray() << QString()
                                             << QStringList{"-"} << QList<qint64>{};
    }

    void answersDecideTheOutcome()
    {
        QFETCH(QList<Answer>, script);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, error);
        QFETCH(QStringList, ranges);
        QFETCH(QList<qint64>, totals);
        ScriptedHttpServer server;
        server.script(kPath, script);

        const Run run = runDownload(server.url(kPath), withPause(kShortPause));

        QCOMPARE(run.error, error);
        QVERIFY(!run.cancelled);
        if (error.isEmpty()) {
            QVERIFY(run.bytes);
            QCOMPARE(run.bytes->size(), bytes.size());
            QVERIFY(*run.bytes == bytes);
        }
        QCOMPARE(run.attempts.size(), ranges.size());
        if (breaksConnection(script)) {
            // After a broken connection Qt's HTTP client may send the same
            // request once more by itself; its answer never reaches the download.
            QCOMPARE(withoutRepeats(rangesSeen(server)), withoutRepeats(ranges));
            QVERIFY(server.requests().size() >= ranges.size());
        } else {
            QCOMPARE(rangesSeen(server), ranges);
        }
        QCOMPARE(totalsReported(run), totals);
        if (error.isEmpty() && !bytes.isEmpty())
            QCOMPARE(run.reports.last().received, bytes.size());
    }

    void progressComesChunkByChunk()
    {
        const QByteArray package = bytesOf(3, 4 * kSize);
        ScriptedHttpServer server;
        server.script(kPath, {Answer::ok(package)});

        const Run run = runDownload(server.url(kPath), {});

        QVERIFY(run.bytes && *run.bytes == package);
        QVERIFY2(run.reports.size() > 1, "the body arrives in more than one chunk");
        for (qsizetype i = 1; i < run.reports.size(); ++i)
            QVERIFY(run.reports[i].received > run.reports[i - 1].received);
        QCOMPARE(run.reports.last(), (DownloadProgress{package.size(), package.size()}));
    }

    void attemptsWaitTheDefaultPause()
    {
        const QByteArray package = bytesOf(4);
        ScriptedHttpServer server;
        server.script(kPath, {Answer::withStatus(503), Answer::withStatus(503), Answer::ok(package)});

        const Run run = runDownload(server.url(kPath), {});

        QVERIFY(run.bytes && *run.bytes == package);
        const auto requests = server.requests();
        QCOMPARE(requests.size(), 3);
        // A lower bound only: the pause may never be shorter.
        QVERIFY2(requests[1].atMs - requests[0].atMs >= 1500, qPrintable(QString::number(requests[1].atMs - requests[0].atMs)));
        QVERIFY2(requests[2].atMs - requests[1].atMs >= 1500, qPrintable(QString::number(requests[2].atMs - requests[1].atMs)));
    }

    void redirectsAreFollowed()
    {
        const QByteArray package = bytesOf(5);
        ScriptedHttpServer server;
        server.script(QStringLiteral("/moved"), {Answer::withStatus(302).header("Location", server.url(kPath).toUtf8())});
        server.script(kPath, {Answer::ok(package)});

        const Run run = runDownload(server.url(QStringLiteral("/moved")), withPause(kShortPause));

        QVERIFY(run.bytes && *run.bytes == package);
        // Qt's client may ask for the old address twice (Qt 6.4).
        const auto requests = server.requests();
        QCOMPARE(requests.first().target, QByteArray("/moved"));
        QCOMPARE(requests.last().target, kPath.toUtf8());
        QCOMPARE(run.attempts.size(), 1);
    }

    void theUrlIsRequestedAsGiven()
    {
        ScriptedHttpServer server;
        server.script(kPath, {Answer::ok("x")});

        const Run run = runDownload(server.url(kPath + QStringLiteral("?v=3&token=a%2Bb")), {});

        QVERIFY(run.bytes);
        QCOMPARE(server.requests().first().target, (kPath + QStringLiteral("?v=3&token=a%2Bb")).toUtf8());
        QCOMPARE(server.requests().first().method, QByteArray("GET"));
    }

    void noAnswerGivesTheNetworksMessage()
    {
        QString url;
        {
            ScriptedHttpServer gone;
            url = gone.url(kPath);
        }

        const Run run = runDownload(url, withPause(kShortPause));

        QVERIFY(!run.bytes && !run.cancelled);
        QVERIFY(!run.error.isEmpty());
        QVERIFY2(!run.error.contains(QStringLiteral("failed (")), qPrintable(run.error));
        QCOMPARE(run.attempts, (QList<int>{1, 2, 3}));
    }

    void cancellation_data()
    {
        QTest::addColumn<QString>("moment");
        QTest::addColumn<QList<Answer>>("script");
        QTest::addColumn<int>("requests");

        const QByteArray package = bytesOf(6);
        QTest::newRow("before it starts") << "start" << QList<Answer>{Answer::ok(package)} << 0;
        QTest::newRow("before the body") << "asked" << QList<Answer>{Answer::ok(package).cutAfter(0, AfterPartial::Hold)} << 1;
        QTest::newRow("during the transfer")
            << "chunk" << QList<Answer>{Answer::ok(package).cutAfter(kCut, AfterPartial::Hold)} << 1;
        QTest::newRow("during the pause") << "pause" << QList<Answer>{Answer::withStatus(503), Answer::ok(package)} << 1;
    }

    void cancellation()
    {
        QFETCH(QString, moment);
        QFETCH(QList<Answer>, script);
        QFETCH(int, requests);
        ScriptedHttpServer server;
        server.script(kPath, script);
        auto cancellation = std::make_shared<Cancellation>();
        DownloadOptions options = withPause(300ms);
        options.cancellation = cancellation;
        QElapsedTimer sincePause;
        if (moment == QLatin1String("start"))
            cancellation->trigger();
        if (moment == QLatin1String("chunk"))
            options.onProgress = [&](const DownloadProgress &) { cancellation->trigger(); };
        if (moment == QLatin1String("pause")) {
            options.onRetry = [&](int, const Error &) {
                sincePause.start();
                cancellation->trigger();
            };
        }
        QTimer watch;
        if (moment == QLatin1String("asked")) {
            QObject::connect(&watch, &QTimer::timeout, [&] {
                if (!server.requests().isEmpty())
                    cancellation->trigger();
            });
            watch.start(10);
        }

        const Run run = runDownload(server.url(kPath), std::move(options));

        QVERIFY2(run.cancelled, qPrintable(run.error));
        QCOMPARE(server.requests().size(), requests);
        // Ended by the client before the server let go of the connection.
        QCOMPARE(server.holdsEnded(), 0);
        if (moment == QLatin1String("pause")) {
            // The pause is not cut short; the next attempt then stops before it asks.
            QVERIFY2(sincePause.elapsed() >= 300, qPrintable(QString::number(sincePause.elapsed())));
            QCOMPARE(run.attempts, QList<int>{1});
        }
    }
};

QTEST_GUILESS_MAIN(DownloadPackageTest)
#include "tst_downloadpackage.moc"

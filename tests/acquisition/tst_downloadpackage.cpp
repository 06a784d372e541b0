#include "acquisition/DownloadPackage.h"
#include "acquisition/DownloadTotal.h"
#include "acquisition/Redirects.h"
#include "acquisition/TransportError.h"
#include "library/LocalHostServices.h"
#include "support/ScriptedHttpServer.h"
#include "support/SelfSignedTlsServer.h"
#include "support/TaskOutcome.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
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
    // how a failure without an answer was named: the cause's number, -1 for none
    int cause = -1;
    QString subject; // the host or scheme it names
    bool refused = false; // ended at once as a DownloadRefused
    bool cancelled = false;
    QList<DownloadProgress> reports;
    QList<int> attempts;
    // the files under the data folder once the package was let go of
    QStringList leftBehind;
    // the bytes in files under the data folder at each progress report
    QList<qint64> onDisk;
};

// Every file below `folder`, as paths relative to it.
QStringList filesUnder(const QString &folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(folder).relativeFilePath(it.next());
    return files;
}

// Downloads into the staging area of a library of its own, as the viewer
// and the command-line tool do, and reads the package's bytes back from
// the file the download delivers.
Run runDownload(const QString &url, DownloadOptions options)
{
    Run run;
    QTemporaryDir data;
    const auto host = std::make_shared<LocalHostServices>(data.path());
    const auto onProgress = options.onProgress;
    options.onProgress = [&run, &data, onProgress](const DownloadProgress &progress) {
        run.reports.append(progress);
        qint64 bytes = 0;
        for (const QString &file : filesUnder(data.path())) {
            if (file.endsWith(QLatin1String(".kavira")))
                bytes += QFileInfo(data.filePath(file)).size();
        }
        run.onDisk.append(bytes);
        if (onProgress)
            onProgress(progress);
    };
    options.onAttempt = [&run](int attempt) { run.attempts.append(attempt); };
    try {
        const PackageSource package =
            test::await(downloadPackage(url, test::await(DownloadFolder::create(host)), std::move(options)));
        run.bytes = package.reopen()->readAll();
    } catch (const DownloadCancelled &) {
        run.cancelled = true;
    } catch (const TransportError &error) {
        run.error = error.message();
        run.cause = int(error.cause());
        run.subject = error.subject();
    } catch (const DownloadRefused &error) {
        run.error = error.message();
        run.refused = true;
    } catch (const Error &error) {
        run.error = error.message();
    }
    run.leftBehind = filesUnder(data.path());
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
        QTest::newRow("a body longer than the total stops there")
            << QList<Answer>{Answer::ok(package).header("Content-Range", "bytes 0-499999/500000")} << QByteArray()
            << tooLongMessage(500'000) << QStringList{"-"} << QList<qint64>{500'000};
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
        // Whatever the ending, the package file goes with the package.
        QCOMPARE(run.leftBehind, QStringList());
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
        // The body goes to the package file as it arrives, never held whole.
        for (qsizetype i = 0; i < run.reports.size(); ++i)
            QCOMPARE(run.onDisk[i], run.reports[i].received);
        QCOMPARE(run.leftBehind, QStringList());
    }

    // Servers and networks that misbehave: each ending names its cause, and
    // none waits longer than the stall limit for a peer that says nothing.
    void hostileAnswers_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QList<Answer>>("script");
        QTest::addColumn<int>("cause"); // a TransportError::Cause; -1: refused at once (DownloadRefused)
        QTest::addColumn<QString>("subject");
        QTest::addColumn<QString>("error"); // the message, or its start
        QTest::addColumn<int>("attempts");

        using Cause = TransportError::Cause;
        const QByteArray package = bytesOf(7);
        QTest::newRow("accepts and never answers")
            << kPath << QList<Answer>{Answer::silence()} << int(Cause::Silent) << QString()
            << "The server sent nothing for 1 s" << 3;
        QTest::newRow("stops sending partway")
            << kPath << QList<Answer>{Answer::ok(package).cutAfter(kCut, AfterPartial::Hold)} << int(Cause::Silent)
            << QString() << "The server sent nothing for 1 s" << 3;
        QTest::newRow("a body shorter than its Content-Length")
            << kPath << QList<Answer>{Answer::ok(package).cutAfter(kCut)} << int(Cause::Interrupted) << QString()
            << "" << 3;
        QTest::newRow("a redirect loop")
            << kPath << QList<Answer>{Answer::redirect(kPath.toUtf8())} << int(Cause::TooManyRedirects) << QString()
            << "Too many redirects (more than 20)" << 3;
        QTest::newRow("a redirect to a file")
            << kPath << QList<Answer>{Answer::redirect("file:///etc/passwd")} << int(Cause::RedirectRefused)
            << "file" << "Refused a redirect to a file address" << 3;
        QTest::newRow("a redirect to ftp")
            << kPath << QList<Answer>{Answer::redirect("ftp://127.0.0.1/package", 307)} << int(Cause::RedirectRefused)
            << "ftp" << "Refused a redirect to a ftp address" << 3;
        QTest::newRow("a self-signed certificate")
            << "{tls}" << QList<Answer>{} << int(Cause::UntrustedCertificate) << "127.0.0.1"
            << "The certificate of 127.0.0.1 is not trusted" << 3;
        QTest::newRow("a redirect to a self-signed host")
            << kPath << QList<Answer>{Answer::redirect("{tls}")} << int(Cause::UntrustedCertificate) << "127.0.0.1"
            << "The certificate of 127.0.0.1 is not trusted" << 3;
        QTest::newRow("10 TB announced")
            << kPath << QList<Answer>{Answer::ok(QByteArray(1000, '\0')).announcing(10'000'000'000'000)} << -1
            << QString() << "Not enough free disk space for the package: 10000000000000 bytes announced" << 1;
    }

    void hostileAnswers()
    {
        QFETCH(QString, path);
        QFETCH(QList<Answer>, script);
        QFETCH(int, cause);
        QFETCH(QString, subject);
        QFETCH(QString, error);
        QFETCH(int, attempts);
        ScriptedHttpServer server;
        // "{tls}" stands for the self-signed host's address.
        test::SelfSignedTlsServer tls;
        for (Answer &answer : script) {
            for (auto &[name, value] : answer.headers)
                value.replace("{tls}", tls.url(kPath).toUtf8());
        }
        server.script(kPath, script);
        DownloadOptions options = withPause(kShortPause);
        options.stallLimit = 1s; // beyond the server's own delay before it drops a connection

        const Run run = runDownload(path == QLatin1String("{tls}") ? tls.url(kPath) : server.url(path),
                                    std::move(options));

        QVERIFY(!run.bytes && !run.cancelled);
        QCOMPARE(run.cause, cause);
        QCOMPARE(run.refused, cause == -1);
        QCOMPARE(run.subject, subject);
        QVERIFY2(run.error.startsWith(error), qPrintable(run.error));
        QCOMPARE(run.attempts.size(), attempts);
        // A redirect is asked for by one request per hop, and no more.
        QVERIFY(server.requests().size() <= attempts * (kMaxRedirects + 1));
        if (cause == -1)
            QCOMPARE(run.reports.size(), 0); // refused before a byte was kept
        // The client gave up, not the server.
        QCOMPARE(server.holdsEnded(), 0);
        QCOMPARE(run.leftBehind, QStringList());
        if (cause == int(TransportError::Cause::UntrustedCertificate))
            QVERIFY(tls.connections() > 0); // the host was reached, and refused
    }

    // The forms of a URL the link reader accepts ask for what it reads in
    // them.
    void linkFormsAreRequested_data()
    {
        QTest::addColumn<QString>("form"); // %1: host and port
        QTest::addColumn<QByteArray>("target");
        QTest::newRow("no slashes") << "http:%1/api/tour/t1/package" << QByteArray("/api/tour/t1/package");
        QTest::newRow("backslashes") << "http:\\\\%1\\api\\tour\\t1\\package?v=2"
                                     << QByteArray("/api/tour/t1/package?v=2");
        QTest::newRow("scheme in capitals, dot segments") << "HTTP://%1/api/x/../tour/t1/package"
                                                          << QByteArray("/api/tour/t1/package");
        QTest::newRow("a space in the query") << "http://%1/api/tour/t1/package?name=a b"
                                              << QByteArray("/api/tour/t1/package?name=a%20b");
    }

    void linkFormsAreRequested()
    {
        QFETCH(QString, form);
        QFETCH(QByteArray, target);
        ScriptedHttpServer server;
        server.script(kPath, {Answer::ok("x")});
        const QString hostAndPort = server.url(QString()).mid(QStringLiteral("http://").size());

        const Run run = runDownload(form.arg(hostAndPort), withPause(kShortPause));

        QVERIFY2(run.bytes, qPrintable(run.error));
        QCOMPARE(server.requests().first().target, target);
    }

    // Qt warns when a reply is told of an error twice; a refused answer
    // must end its reply once.
    void aRefusedAnswerEndsItsReplyQuietly()
    {
        ScriptedHttpServer server;
        server.script(kPath, {Answer::withStatus(404, "no such tour")});
        static QStringList warnings;
        warnings.clear();
        const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &text) {
            if (type != QtDebugMsg && type != QtInfoMsg)
                warnings << text;
        });

        const Run run = runDownload(server.url(kPath), withPause(kShortPause));

        qInstallMessageHandler(previous);
        QCOMPARE(run.error, downloadFailedMessage(404));
        QCOMPARE(warnings, QStringList());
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

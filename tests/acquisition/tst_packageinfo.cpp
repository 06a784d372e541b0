/*
 * Checks three parts of acquisition: packageInfoUrl, fetchPackageInfo and compareWithInstalled.
 * packageInfoUrl turns a package address into its package-info address. fetchPackageInfo is run
 * against a ScriptedHttpServer that plays back one scripted answer. compareWithInstalled judges
 * the update check from the fetched info. Each answers row expects either an error message or a
 * parsed PackageInfo, and in both cases exactly one plain GET without a range. hostileAnswers
 * fetches with a 1 s stall limit and tells a TransportError's cause and subject apart from an
 * answer that is refused as a plain Error.
 */
#include "acquisition/FetchPackageInfo.h"
#include "acquisition/TransportError.h"
#include "acquisition/UpdateCheck.h"
#include "support/ScriptedHttpServer.h"
#include "support/TaskOutcome.h"

#include <QTest>

using namespace kavira;
using kavira::test::ScriptedHttpServer;
using Answer = ScriptedHttpServer::Answer;
using namespace std::chrono_literals;

// These declarations let PackageInfo and Answer be used as QTest data columns and read back with
// QFETCH.
Q_DECLARE_METATYPE(PackageInfo)
Q_DECLARE_METATYPE(Answer)

namespace {

const QString kInfoPath = QStringLiteral("/api/tour/t1/package-info");

// latest may be nullopt, and the version list defaults to empty.
PackageInfo info(std::optional<qint64> latest, QList<PackageVersionInfo> versions = {})
{
    return PackageInfo{latest, std::move(versions)};
}

} // namespace

// The package-info address, the office's answers as fetchPackageInfo reads
// them from a real server, and the comparison of the update check.
class PackageInfoTest : public QObject {
    Q_OBJECT

private slots:
    void packageInfoUrl_data()
    {
        QTest::addColumn<QString>("packageUrl");
        QTest::addColumn<QString>("infoUrl");
        const QString base = QStringLiteral("https://office.example/api/tour/42");
        const QString info = base + QStringLiteral("/package-info");
        // A trailing /package is replaced by /package-info, with or without a closing slash. Any
        // query is dropped, including an empty one.
        QTest::newRow("package") << base + "/package" << info;
        QTest::newRow("package/") << base + "/package/" << info;
        QTest::newRow("package?v=3") << base + "/package?v=3" << info;
        QTest::newRow("package/?v=3") << base + "/package/?v=3" << info;
        QTest::newRow("an empty query") << base + "/package?" << info;
        // The query, whatever it holds, is cut off at the first '?', so only the /package in front
        // of it is rewritten.
        QTest::newRow("the first fitting ending counts") << base + "/package?next=/package" << info;
        QTest::newRow("package-info stays") << info << info;
        QTest::newRow("packages stays") << base + "/packages" << base + "/packages";
        // A '#' is not a '?', so the address ends in "/package#top" rather than /package and is
        // returned unchanged.
        QTest::newRow("a fragment is no query") << base + "/package#top" << base + "/package#top";
        QTest::newRow("another ending stays") << base + "/download" << base + "/download";
        QTest::newRow("package in the middle stays") << base + "/package/file.kavira" << base + "/package/file.kavira";
    }

    void packageInfoUrl()
    {
        QFETCH(QString, packageUrl);
        QFETCH(QString, infoUrl);
        QCOMPARE(kavira::packageInfoUrl(packageUrl), infoUrl);
    }

    void answers_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QByteArray>("type");
        QTest::addColumn<QString>("error"); // empty: the answer yields `expected`
        QTest::addColumn<PackageInfo>("expected");
        const QByteArray json = "application/json";
        const QByteArray html = "text/html";

        // Missing and present values stay apart. A null publishedAt becomes nullopt, but an empty
        // string stays an empty QString. An assetCount or fileSize of 0 is kept, and a missing one
        // becomes nullopt.
        QTest::newRow("published versions")
            << 200
            << QByteArray(R"({"ok":true,"data":{"latestVersion":5,"versions":[
                 {"version":5,"publishedAt":"2024-05-01T09:30:00.000Z","assetCount":12,"fileSize":3456789},
                 {"version":3,"publishedAt":null,"assetCount":0},
                 {"version":2,"fileSize":0,"publishedAt":""}]}})")
            << json << QString()
            << info(5, {{5, QStringLiteral("2024-05-01T09:30:00.000Z"), 12, 3456789},
                        {3, std::nullopt, 0, std::nullopt},
                        {2, QString(), std::nullopt, 0}});
        // A field of the wrong type is treated as absent. The string "5" leaves latestVersion
        // unset, and 7, "12" and 1.5 leave version 4's other fields unset. An entry whose version
        // is a string, or that is not an object at all, is dropped, while a version of 2.0 is read
        // as 2.
        QTest::newRow("fields of the wrong kind are absent")
            << 200
            << QByteArray(R"({"ok":true,"data":{"latestVersion":"5","versions":[
                 {"version":4,"publishedAt":7,"assetCount":"12","fileSize":1.5},
                 {"version":"3"}, 7, {"version":2.0}]}})")
            << json << QString() << info(std::nullopt, {{4, std::nullopt, std::nullopt, std::nullopt}, {2, {}, {}, {}}});
        QTest::newRow("no versions") << 200 << QByteArray(R"({"ok":true,"data":{"latestVersion":2}})") << json
                                     << QString() << info(2);
        // ok need not be the literal true: a truthy value such as "yes" is accepted.
        QTest::newRow("ok is any truth") << 200 << QByteArray(R"({"ok":"yes","data":{"latestVersion":1}})") << json
                                         << QString() << info(1);
        QTest::newRow("500 with the office's error") << 500 << QByteArray(R"({"ok":false,"error":"Tour archived"})")
                                                     << json << "Tour archived" << PackageInfo();
        // A 200 answer with ok false still fails, and the office's error text becomes the message.
        QTest::newRow("200 with ok false and an error") << 200 << QByteArray(R"({"ok":false,"error":"Quota"})") << json
                                                        << "Quota" << PackageInfo();
        // An answer that is not usable JSON gets the generic message, which carries the HTTP
        // status.
        QTest::newRow("500 with HTML") << 500 << QByteArray("<html>Server error</html>") << html
                                       << "The tour is not available (500)" << PackageInfo();
        QTest::newRow("200 with HTML") << 200 << QByteArray("<html>A shop</html>") << html
                                       << "The tour is not available (200)" << PackageInfo();
        QTest::newRow("200 with an empty body") << 200 << QByteArray() << json << "The tour is not available (200)"
                                                << PackageInfo();
        QTest::newRow("ok false without an error") << 200 << QByteArray(R"({"ok":false})") << json
                                                   << "The tour is not available (200)" << PackageInfo();
        // An empty error string does not count as the office's message, so the generic message is
        // used.
        QTest::newRow("ok 0 and an empty error") << 200 << QByteArray(R"({"ok":0,"error":""})") << json
                                                 << "The tour is not available (200)" << PackageInfo();
        QTest::newRow("ok missing") << 200 << QByteArray(R"({"data":{"latestVersion":1}})") << json
                                    << "The tour is not available (200)" << PackageInfo();
        QTest::newRow("an array") << 200 << QByteArray("[]") << json << "The tour is not available (200)"
                                  << PackageInfo();
        // The HTTP status is checked before the body, so a 404 fails even though the body says ok.
        QTest::newRow("a bad status wins over ok") << 404 << QByteArray(R"({"ok":true,"data":{"latestVersion":1}})")
                                                   << json << "The tour is not available (404)" << PackageInfo();
        // ok with no data, or with null data, gets its own message instead of the generic one.
        QTest::newRow("no data") << 200 << QByteArray(R"({"ok":true})") << json << kNoPackageInfoMessage
                                 << PackageInfo();
        QTest::newRow("null data") << 200 << QByteArray(R"({"ok":true,"data":null})") << json
                                   << kNoPackageInfoMessage << PackageInfo();
    }

    void answers()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QByteArray, type);
        QFETCH(QString, error);
        QFETCH(PackageInfo, expected);
        ScriptedHttpServer server;
        server.script(kInfoPath, {Answer::withStatus(status, body).typed(type)});

        // runTask collects either the value or the error, so a failure lands in outcome.error
        // instead of throwing here.
        const auto outcome = test::runTask(fetchPackageInfo(server.url(kInfoPath)));

        // On success both sides are empty strings; otherwise the messages must match word for
        // word.
        QCOMPARE(outcome.error ? outcome.error->message() : QString(), error);
        if (error.isEmpty())
            QVERIFY(outcome.value == expected);
        const auto requests = server.requests();
        QCOMPARE(requests.size(), 1);
        QCOMPARE(requests[0].method, QByteArray("GET"));
        // The info is fetched whole, so the request must carry no range.
        QVERIFY(!requests[0].range);
    }

    void noAnswerGivesTheNetworksMessage()
    {
        QString url;
        {
            // The server is destroyed at the end of this block, so the fetch goes to an address
            // where no scripted server answers.
            ScriptedHttpServer gone;
            url = gone.url(kInfoPath);
        }
        const QString message = test::failureOf(fetchPackageInfo(url));
        QVERIFY(!message.isEmpty());
        // The message must not be one of the "The tour…" messages for an office's answer, so a
        // network failure shows the network's own text.
        QVERIFY2(!message.startsWith(QStringLiteral("The tour")), qPrintable(message));
    }

    // Offices and networks that misbehave: each ending names its cause, and
    // a peer that says nothing is not waited for beyond the stall limit.
    void hostileAnswers_data()
    {
        QTest::addColumn<Answer>("answer");
        QTest::addColumn<int>("cause"); // a TransportError::Cause; -1: an answer, refused
        QTest::addColumn<QString>("subject");
        QTest::addColumn<QString>("error"); // the message, or its start

        using Cause = TransportError::Cause;
        const QByteArray okJson = R"({"ok":true,"data":{"latestVersion":2}})";
        // Together with the 1 s limit passed in hostileAnswers, a server that never answers ends
        // as Silent with this message.
        QTest::newRow("accepts and never answers") << Answer::silence() << int(Cause::Silent) << QString()
                                                   << "The server sent nothing for 1 s";
        // Hold sends 10 bytes and then keeps the connection open, so the fetch ends as Silent
        // rather than Interrupted.
        QTest::newRow("stops sending partway")
            << Answer::ok(okJson).typed("application/json").cutAfter(10, Answer::AfterPartial::Hold)
            << int(Cause::Silent) << QString() << "The server sent nothing for 1 s";
        // Without Hold the connection closes after 10 bytes, short of the Content-Length, so the
        // fetch ends as Interrupted.
        QTest::newRow("a body shorter than its Content-Length")
            << Answer::ok(okJson).typed("application/json").cutAfter(10) << int(Cause::Interrupted) << QString()
            << "The connection was interrupted";
        // The answer redirects to its own path, so following it loops until the redirect limit is
        // hit.
        QTest::newRow("a redirect loop") << Answer::redirect(kInfoPath.toUtf8()) << int(Cause::TooManyRedirects)
                                         << QString() << "Too many redirects";
        // A redirect to a file address is refused, and the subject names the refused scheme,
        // "file".
        QTest::newRow("a redirect to a file") << Answer::redirect("file:///etc/passwd") << int(Cause::RedirectRefused)
                                              << "file" << "Refused a redirect to a file address";
        // Leading spaces would still be valid JSON, so only the size limit can turn this answer
        // away. It fails as a plain Error, cause -1, with the same message as any other unusable
        // answer.
        QTest::newRow("an answer larger than any list of versions")
            << Answer::ok(QByteArray(kMaxPackageInfoSize + 1000, ' ') + okJson).typed("application/json") << -1
            << QString() << "The tour is not available (200)";
    }

    void hostileAnswers()
    {
        QFETCH(Answer, answer);
        QFETCH(int, cause);
        QFETCH(QString, subject);
        QFETCH(QString, error);
        ScriptedHttpServer server;
        server.script(kInfoPath, {answer});

        // Catch clauses are tried in order, so a TransportError is handled by the first clause and
        // records its cause. A failure reaching only the second clause leaves caught at -1 and the
        // subject empty.
        int caught = -1;
        QString caughtSubject;
        QString message;
        try {
            test::await(fetchPackageInfo(server.url(kInfoPath), 1s));
        } catch (const TransportError &failure) {
            caught = int(failure.cause());
            caughtSubject = failure.subject();
            message = failure.message();
        } catch (const Error &failure) {
            message = failure.message();
        }

        // The message only has to start with the expected text, since the column may give just its
        // start.
        QVERIFY2(message.startsWith(error), qPrintable(message));
        QCOMPARE(caught, cause);
        QCOMPARE(caughtSubject, subject);
        QCOMPARE(server.holdsEnded(), 0);
    }

    void comparison_data()
    {
        QTest::addColumn<PackageInfo>("published");
        QTest::addColumn<qint64>("installed");
        QTest::addColumn<QString>("result");
        // The result is "available" only when the published latest version is strictly above the
        // installed one. An equal, older or missing latest version reads as up to date.
        QTest::newRow("newer") << info(5) << qint64(3) << "available";
        QTest::newRow("the same") << info(3) << qint64(3) << "up-to-date";
        QTest::newRow("older") << info(2) << qint64(3) << "up-to-date";
        QTest::newRow("no latest version") << info(std::nullopt) << qint64(3) << "up-to-date";
    }

    void comparison()
    {
        QFETCH(PackageInfo, published);
        QFETCH(qint64, installed);
        QFETCH(QString, result);
        QCOMPARE(updateCheckResultName(compareWithInstalled(published, installed)), result);
    }
};

QTEST_GUILESS_MAIN(PackageInfoTest)
#include "tst_packageinfo.moc"

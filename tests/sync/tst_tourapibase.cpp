/*
 * Checks tourApiBase, which takes a package URL and gives back the office address that ends just
 * before /package, or nothing. Each row of the data slot pairs a URL with the optional address it
 * should give, and the test slot fetches both and compares them. Together the rows fix the rule. A
 * case-sensitive /api/tour/ must be followed by exactly one non-empty segment and then /package,
 * and anything may come after that. When more than one spot matches, the address ends at the last
 * one.
 */
#include "sync/TourApiBase.h"

#include <QTest>

using namespace kavira;

// Registers std::optional<QString> as a meta-type so that addColumn and QFETCH can carry it as a
// column type.
Q_DECLARE_METATYPE(std::optional<QString>)

class TourApiBaseTest : public QObject {
    Q_OBJECT

private slots:
    void theOfficeAddressComesFromThePackageUrl_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<std::optional<QString>>("base");
        // A disengaged optional: every row that must give no address compares against it.
        const std::optional<QString> none;
        const QString tour = QStringLiteral("https://office.example/api/tour/t-42");
        QTest::newRow("package") << tour + "/package" << std::optional(tour);
        QTest::newRow("with a query") << tour + "/package?v=3" << std::optional(tour);
        QTest::newRow("trailing slash") << tour + "/package/" << std::optional(tour);
        QTest::newRow("more path after it") << tour + "/package/latest.kavira" << std::optional(tour);
        QTest::newRow("anything may follow /package") << tour + "/package-info" << std::optional(tour);
        QTest::newRow("port and deeper prefix")
            << "http://127.0.0.1:8080/agency/v2/api/tour/abc/package"
            << std::optional<QString>("http://127.0.0.1:8080/agency/v2/api/tour/abc");
        QTest::newRow("percent-encoded segment")
            << "https://o.example/api/tour/villa%20sea/package"
            << std::optional<QString>("https://o.example/api/tour/villa%20sea");
        QTest::newRow("Hebrew segment") << QStringLiteral("https://o.example/api/tour/וילה/package")
                                        << std::optional(QStringLiteral("https://o.example/api/tour/וילה"));
        QTest::newRow("no scheme") << "/api/tour/t-1/package" << std::optional<QString>("/api/tour/t-1");
        // the longest start wins: the last /api/tour/{segment}/package
        QTest::newRow("twice in the path")
            << "https://o.example/api/tour/a/package/api/tour/b/package"
            << std::optional<QString>("https://o.example/api/tour/a/package/api/tour/b");
        // The query counts as part of the string, so the match inside it is the last one and sets
        // where the address ends.
        QTest::newRow("again in the query")
            << "https://o.example/api/tour/a/package?next=/api/tour/b/package"
            << std::optional<QString>("https://o.example/api/tour/a/package?next=/api/tour/b");
        // The second /api/tour/b has no /package after it, so only the first spot matches and the
        // address ends at tour a.
        QTest::newRow("a later tour without /package") << "https://o.example/api/tour/a/package/api/tour/b"
                                                       << std::optional<QString>("https://o.example/api/tour/a");
        QTest::newRow("empty") << "" << none;
        QTest::newRow("a file name") << "tour.kavira" << none;
        QTest::newRow("no /api/tour/") << "https://o.example/tour/t-42/package" << none;
        QTest::newRow("empty segment") << "https://o.example/api/tour//package" << none;
        // Exactly one segment may stand between /api/tour/ and /package, so a/b gives nothing.
        QTest::newRow("two segments") << "https://o.example/api/tour/a/b/package" << none;
        QTest::newRow("no /package") << "https://o.example/api/tour/t-42/download" << none;
        QTest::newRow("/package without its slash") << "https://o.example/api/tour/t-42package" << none;
        QTest::newRow("letter case counts") << "https://o.example/API/Tour/t-42/Package" << none;
    }

    void theOfficeAddressComesFromThePackageUrl()
    {
        QFETCH(QString, url);
        QFETCH(std::optional<QString>, base);
        // Equal only when both are empty, or both hold the same string.
        QCOMPARE(tourApiBase(url), base);
    }
};

// QTEST_GUILESS_MAIN makes a QCoreApplication, so these rows run without a window system.
QTEST_GUILESS_MAIN(TourApiBaseTest)
#include "tst_tourapibase.moc"

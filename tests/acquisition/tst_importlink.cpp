#include "acquisition/ImportLink.h"
#include "support/ImportLinkCases.h"

#include <QTest>

using namespace kavira;

Q_DECLARE_METATYPE(std::optional<ImportLink>)

namespace {

std::optional<ImportLink> link(const QString &url, std::optional<QString> name = std::nullopt)
{
    return ImportLink{url, std::move(name)};
}

} // namespace

// Import links read by the WHATWG URL rules, and the first-match rule for
// a list of link texts.
class ImportLinkTest : public QObject {
    Q_OBJECT

private slots:
    void parse_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<std::optional<ImportLink>>("expected");
        for (const test::ImportLinkCase &row : test::importLinkCases())
            QTest::newRow(row.tag) << row.text << row.expected;
    }

    void parse()
    {
        QFETCH(QString, text);
        QFETCH(std::optional<ImportLink>, expected);
        const std::optional<ImportLink> parsed = parseImportLink(text);
        QCOMPARE(parsed.has_value(), expected.has_value());
        if (expected) {
            QCOMPARE(parsed->packageUrl, expected->packageUrl);
            QCOMPARE(parsed->name.has_value(), expected->name.has_value());
            QCOMPARE(parsed->name.value_or(QString()), expected->name.value_or(QString()));
        }
    }

    // The package URL must be an absolute http or https URL by the same
    // standard: its host and port decide too.
    void packageUrlHosts_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("a domain") << "https://office.example/p" << true;
        QTest::newRow("a domain in capitals") << "HTTPS://OFFICE.EXAMPLE/p" << true;
        QTest::newRow("a port") << "https://office.example:8443/p" << true;
        QTest::newRow("an empty port") << "https://office.example:/p" << true;
        QTest::newRow("a port out of range") << "https://office.example:65536/p" << false;
        QTest::newRow("a port with a letter") << "https://office.example:80a/p" << false;
        QTest::newRow("credentials") << "https://user:secret@office.example/p" << true;
        QTest::newRow("extra slashes are skipped") << "https:///office.example/p" << true;
        QTest::newRow("no host") << "https://" << false;
        QTest::newRow("no host before the query") << "https://?x=1" << false;
        QTest::newRow("only a scheme") << "https:" << false;
        QTest::newRow("credentials and no host") << "https://user@/p" << false;
        QTest::newRow("a space in the host") << "https://office example/p" << false;
        QTest::newRow("a percent-encoded host") << "https://%6Ffice.example/p" << true;
        QTest::newRow("a percent sign in the host") << "https://off%zzice.example/p" << false;
        QTest::newRow("an IDN host") << QString::fromUtf8("https://bücher.example/p") << true;
        QTest::newRow("an invalid punycode label") << "https://xn--/p" << false;
        QTest::newRow("empty labels") << "https://a..b/p" << true;
        QTest::newRow("backslashes") << "https:\\\\office.example\\p" << true;
        QTest::newRow("IPv4") << "http://127.0.0.1:8080/p" << true;
        QTest::newRow("IPv4 in hex") << "http://0x7f.1/p" << true;
        QTest::newRow("IPv4 as one number") << "http://2130706433/p" << true;
        QTest::newRow("IPv4 with five parts") << "http://1.2.3.4.5/p" << false;
        QTest::newRow("IPv4 part above 255") << "http://256.0.0.1/p" << false;
        QTest::newRow("IPv4 last part too large") << "http://1.2.3.256/p" << false;
        QTest::newRow("IPv4 beyond 32 bits") << "http://0x100000000/p" << false;
        QTest::newRow("IPv4 bad octal") << "http://1.2.3.09/p" << false;
        QTest::newRow("a name ending in letters") << "http://1.2.3.example/p" << true;
        QTest::newRow("IPv6") << "http://[::1]:8080/p" << true;
        QTest::newRow("IPv6 in full") << "http://[2001:db8:0:0:0:0:0:1]/p" << true;
        QTest::newRow("IPv6 with IPv4") << "http://[::ffff:192.168.0.1]/p" << true;
        QTest::newRow("IPv6 unclosed") << "http://[::1/p" << false;
        QTest::newRow("IPv6 too many pieces") << "http://[1:2:3:4:5:6:7:8:9]/p" << false;
        QTest::newRow("IPv6 two compressions") << "http://[1::2::3]/p" << false;
        QTest::newRow("IPv6 too few pieces") << "http://[1:2:3]/p" << false;
        QTest::newRow("IPv6 bad IPv4 part") << "http://[::1.2.3.04]/p" << false;
    }

    void packageUrlHosts()
    {
        QFETCH(QString, url);
        QFETCH(bool, accepted);
        const QString text = QStringLiteral("kavira://import?url=") + QString::fromUtf8(QUrl::toPercentEncoding(url));
        QCOMPARE(parseImportLink(text).has_value(), accepted);
    }

    void acceptImportLinks_data()
    {
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<std::optional<ImportLink>>("pending");
        QTest::addColumn<std::optional<ImportLink>>("expected");
        const QString first = QStringLiteral("kavira://import?url=https%3A%2F%2Fh%2F1");
        const QString second = QStringLiteral("kavira://import?url=https%3A%2F%2Fh%2F2");
        const std::optional<ImportLink> pending = link(QStringLiteral("https://h/pending"));
        QTest::newRow("the first import link of the list") << QStringList{"not a link", first, second}
                                                            << std::optional<ImportLink>() << link("https://h/1");
        QTest::newRow("it replaces the pending one") << QStringList{second} << pending << link("https://h/2");
        QTest::newRow("no import link keeps the pending one")
            << QStringList{"kavira://export?url=https%3A%2F%2Fh%2F", "x"} << pending << pending;
        QTest::newRow("an empty list keeps it") << QStringList{} << pending << pending;
        QTest::newRow("nothing pending, nothing found") << QStringList{"x"} << std::optional<ImportLink>()
                                                        << std::optional<ImportLink>();
    }

    void acceptImportLinks()
    {
        QFETCH(QStringList, texts);
        QFETCH(std::optional<ImportLink>, pending);
        QFETCH(std::optional<ImportLink>, expected);
        QVERIFY(kavira::acceptImportLinks(texts, pending) == expected);
    }
};

QTEST_GUILESS_MAIN(ImportLinkTest)
#include "tst_importlink.moc"

#include "acquisition/ImportLink.h"

#include <QTest>

using namespace kavira;

Q_DECLARE_METATYPE(std::optional<ImportLink>)

namespace {

std::optional<ImportLink> link(const QString &url, std::optional<QString> name = std::nullopt)
{
    return ImportLink{url, std::move(name)};
}

const QString kEncoded = QStringLiteral("https%3A%2F%2Foffice.example%2Fapi%2Ftour%2F42%2Fpackage");
const QString kPackage = QStringLiteral("https://office.example/api/tour/42/package");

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
        const std::optional<ImportLink> none;
        const QString q = QStringLiteral("?url=") + kEncoded;

        QTest::newRow("the documented form")
            << "kavira://import?url=" + kEncoded + "&name=Sea%20View" << link(kPackage, QStringLiteral("Sea View"));
        QTest::newRow("scheme in capitals") << "KAVIRA://import" + q << link(kPackage);
        QTest::newRow("scheme in mixed case") << "Kavira://import" + q << link(kPackage);
        QTest::newRow("host in capitals") << "kavira://IMPORT" + q << none;
        QTest::newRow("host percent-encoded") << "kavira://%69mport" + q << none;
        QTest::newRow("no slashes") << "kavira:import" + q << link(kPackage);
        QTest::newRow("one slash") << "kavira:/import" + q << link(kPackage);
        QTest::newRow("three slashes") << "kavira:///import" + q << link(kPackage);
        QTest::newRow("four slashes") << "kavira:////import" + q << link(kPackage);
        QTest::newRow("a path after the host") << "kavira://import/anything" + q << link(kPackage);
        QTest::newRow("dot segments in the path") << "kavira:///x/../import" + q << link(kPackage);
        QTest::newRow("a path after import, no host") << "kavira:///import/more" + q << none;
        QTest::newRow("export") << "kavira://export" + q << none;
        QTest::newRow("import as a path after another host") << "kavira://other/import" + q << none;
        QTest::newRow("no target") << "kavira://" + q << none;
        QTest::newRow("a port") << "kavira://import:8080" + q << link(kPackage);
        QTest::newRow("a port that is no number") << "kavira://import:http" + q << none;
        QTest::newRow("a port out of range") << "kavira://import:65536" + q << none;
        QTest::newRow("credentials") << "kavira://someone@import" + q << link(kPackage);
        QTest::newRow("credentials without a host") << "kavira://someone@/import" + q << none;
        QTest::newRow("a port without a host") << "kavira://:80/import" + q << none;
        QTest::newRow("a forbidden host character") << "kavira://imp|ort" + q << none;
        QTest::newRow("another scheme") << "https://import" + q << none;
        QTest::newRow("surrounding spaces") << "  kavira://import" + q + "\n" << link(kPackage);
        QTest::newRow("a tab inside") << "kavira://imp\tort" + q << link(kPackage);
        QTest::newRow("not a URL") << "Sea View" << none;
        QTest::newRow("empty") << "" << none;
        QTest::newRow("no query") << "kavira://import" << none;
        QTest::newRow("an empty query") << "kavira://import?" << none;
        QTest::newRow("no url parameter") << "kavira://import?name=Sea%20View" << none;
        QTest::newRow("an empty url") << "kavira://import?url=&name=x" << none;
        QTest::newRow("URL in capitals is another name") << "kavira://import?URL=" + kEncoded << none;
        QTest::newRow("an ftp url") << "kavira://import?url=ftp%3A%2F%2Foffice.example%2Fp" << none;
        QTest::newRow("a url that is no URL") << "kavira://import?url=not%20a%20url" << none;
        QTest::newRow("a url without a scheme") << "kavira://import?url=%2F%2Foffice.example%2Fp" << none;
        QTest::newRow("a javascript url") << "kavira://import?url=javascript%3Aalert(1)" << none;
        QTest::newRow("http") << "kavira://import?url=http%3A%2F%2Fh%2Fp" << link("http://h/p");
        QTest::newRow("HTTPS as written") << "kavira://import?url=HTTPS%3A%2F%2Fh%2Fp" << link("HTTPS://h/p");
        QTest::newRow("https without slashes") << "kavira://import?url=https%3Ah.example%2Fp"
                                               << link("https:h.example/p");
        QTest::newRow("an unencoded url") << "kavira://import?url=https://h/p" << link("https://h/p");
        QTest::newRow("an unencoded & ends the url") << "kavira://import?url=https://h/p?a=1&b=2"
                                                     << link("https://h/p?a=1");
        QTest::newRow("a + is a space") << "kavira://import?url=https%3A%2F%2Fh%2Fa+b&name=Sea+View"
                                        << link("https://h/a b", QStringLiteral("Sea View"));
        QTest::newRow("an encoded + stays") << "kavira://import?url=https%3A%2F%2Fh%2Fa%2Bb" << link("https://h/a+b");
        QTest::newRow("the first url wins") << "kavira://import?url=https%3A%2F%2Fa%2F&url=https%3A%2F%2Fb%2F"
                                            << link("https://a/");
        QTest::newRow("the first url wins even when bad") << "kavira://import?url=ftp%3A%2F%2Fa%2F&url=https%3A%2F%2Fb%2F"
                                                          << none;
        QTest::newRow("the first name wins") << "kavira://import?name=A&url=https%3A%2F%2Fh%2F&name=B"
                                             << link("https://h/", QStringLiteral("A"));
        QTest::newRow("the fragment plays no part") << "kavira://import?url=https%3A%2F%2Fh%2Fp#&name=x"
                                                    << link("https://h/p");
        QTest::newRow("an unencoded # ends the query") << "kavira://import?url=https://h/p#frag" << link("https://h/p");
        QTest::newRow("an empty name") << "kavira://import?url=https%3A%2F%2Fh%2F&name=" << link("https://h/", QString());
        QTest::newRow("a name without =") << "kavira://import?url=https%3A%2F%2Fh%2F&name" << link("https://h/", QString());
        QTest::newRow("a Hebrew name") << "kavira://import?url=https%3A%2F%2Fh%2F&name=%D7%91%D7%99%D7%AA"
                                       << link("https://h/", QString::fromUtf8("בית"));
        QTest::newRow("a name with an encoded &") << "kavira://import?url=https%3A%2F%2Fh%2F&name=A%26B"
                                                  << link("https://h/", QStringLiteral("A&B"));
        QTest::newRow("a stray %") << "kavira://import?url=https%3A%2F%2Fh%2F&name=50%zz+off"
                                   << link("https://h/", QStringLiteral("50%zz off"));
        QTest::newRow("malformed UTF-8") << "kavira://import?url=https%3A%2F%2Fh%2F&name=a%FFb"
                                         << link("https://h/", QString::fromUtf8("a\xEF\xBF\xBD" "b"));
        QTest::newRow("empty parameters are skipped") << "kavira://import?&&url=https%3A%2F%2Fh%2F&&"
                                                      << link("https://h/");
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

/*
 * Every row is built fresh on each call from two fixed texts: the package URL and that same URL
 * percent-encoded. A shared query suffix is added to varied schemes, hosts and paths, so those
 * rows differ only in what comes before the query. Other rows change only the query: the url and
 * name parameters, their encoding, their order and repeats. Each row's tag names the case, and its
 * expectation is either the link to be produced or none when the text must be rejected.
 */
#pragma once

// Texts offered as import links and what each asks for, or none when it is
// not one. One table for every reader of links: parseImportLink itself, the
// viewer's intake from its command line, and `kavira link`, which must all
// agree on every row.

#include "acquisition/ImportLink.h"

#include <QList>
#include <QString>

#include <optional>

namespace kavira::test {

// One row: a name for the case, the text to parse, and the link that must come out of it.
struct ImportLinkCase {
    // A plain C string rather than a QString, so the row name can be passed on as it is.
    const char *tag;
    QString text;
    // nullopt means the text must be refused. Otherwise it holds the url and the name, and an
    // absent name (nullopt) is a different outcome from a present empty name (QString()).
    std::optional<ImportLink> expected;
};

// Returns a new list on every call, so a caller may change or drop rows without affecting another
// reader's table.
inline QList<ImportLinkCase> importLinkCases()
{
    // kPackage with its ':' and '/' written as %3A and %2F; a reader that decodes the url
    // parameter must turn this back into exactly kPackage.
    const QString kEncoded = QStringLiteral("https%3A%2F%2Foffice.example%2Fapi%2Ftour%2F42%2Fpackage");
    const QString kPackage = QStringLiteral("https://office.example/api/tour/42/package");
    // Shorthand for an expected link; the name defaults to nullopt, meaning the text carries no
    // name parameter at all, which is not the same as name= with nothing after it.
    const auto link = [](const QString &url, std::optional<QString> name = std::nullopt) {
        return std::optional<ImportLink>(ImportLink{url, std::move(name)});
    };
    // The expectation for every text that is not an import link.
    const std::optional<ImportLink> none;
    // The query shared by the rows that vary the part before it. Each of those rows expects
    // link(kPackage) with no name, unless the part before it is refused.
    const QString q = QStringLiteral("?url=") + kEncoded;
    // Together the rows fix these rules. The scheme is matched in any case, but the host must be
    // exactly "import", and percent-escapes in the host are not decoded. Any number of slashes is
    // accepted, and "import" may stand as the path when there is no host. The first url and the
    // first name win, and a bad first url is not rescued by a later good one. An unencoded '&' or
    // '#' ends a value, '+' reads as a space, and an undecodable byte becomes U+FFFD.
    return {
        {"the documented form", "kavira://import?url=" + kEncoded + "&name=Sea%20View",
         link(kPackage, QStringLiteral("Sea View"))},
        {"scheme in capitals", "KAVIRA://import" + q,
         link(kPackage)},
        {"scheme in mixed case", "Kavira://import" + q,
         link(kPackage)},
        {"host in capitals", "kavira://IMPORT" + q,
         none},
        {"host percent-encoded", "kavira://%69mport" + q,
         none},
        {"no slashes", "kavira:import" + q,
         link(kPackage)},
        {"one slash", "kavira:/import" + q,
         link(kPackage)},
        {"three slashes", "kavira:///import" + q,
         link(kPackage)},
        {"four slashes", "kavira:////import" + q,
         link(kPackage)},
        {"a path after the host", "kavira://import/anything" + q,
         link(kPackage)},
        {"dot segments in the path", "kavira:///x/../import" + q,
         link(kPackage)},
        {"a path after import, no host", "kavira:///import/more" + q,
         none},
        {"export", "kavira://export" + q,
         none},
        {"import as a path after another host", "kavira://other/import" + q,
         none},
        {"no target", "kavira://" + q,
         none},
        {"a port", "kavira://import:8080" + q,
         link(kPackage)},
        {"a port that is no number", "kavira://import:http" + q,
         none},
        {"a port out of range", "kavira://import:65536" + q,
         none},
        {"credentials", "kavira://someone@import" + q,
         link(kPackage)},
        {"credentials without a host", "kavira://someone@/import" + q,
         none},
        {"a port without a host", "kavira://:80/import" + q,
         none},
        {"a forbidden host character", "kavira://imp|ort" + q,
         none},
        {"another scheme", "https://import" + q,
         none},
        {"surrounding spaces", " kavira://import" + q + "\n",
         link(kPackage)},
        {"a tab inside", "kavira://imp\tort" + q,
         link(kPackage)},
        {"not a URL", "Sea View",
         none},
        {"empty", "",
         none},
        {"no query", "kavira://import",
         none},
        {"an empty query", "kavira://import?",
         none},
        {"no url parameter", "kavira://import?name=Sea%20View",
         none},
        {"an empty url", "kavira://import?url=&name=x",
         none},
        {"URL in capitals is another name", "kavira://import?URL=" + kEncoded,
         none},
        {"an ftp url", "kavira://import?url=ftp%3A%2F%2Foffice.example%2Fp",
         none},
        {"a url that is no URL", "kavira://import?url=not%20a%20url",
         none},
        {"a url without a scheme", "kavira://import?url=%2F%2Foffice.example%2Fp",
         none},
        {"a javascript url", "kavira://import?url=javascript%3Aalert(1)",
         none},
        {"http", "kavira://import?url=http%3A%2F%2Fh%2Fp",
         link("http://h/p")},
        {"HTTPS as written", "kavira://import?url=HTTPS%3A%2F%2Fh%2Fp",
         link("HTTPS://h/p")},
        {"https without slashes", "kavira://import?url=https%3Ah.example%2Fp",
         link("https:h.example/p")},
        {"an unencoded url", "kavira://import?url=https://h/p",
         link("https://h/p")},
        {"an unencoded & ends the url", "kavira://import?url=https://h/p?a=1&b=2",
         link("https://h/p?a=1")},
        {"a + is a space", "kavira://import?url=https%3A%2F%2Fh%2Fa+b&name=Sea+View",
         link("https://h/a b", QStringLiteral("Sea View"))},
        {"an encoded + stays", "kavira://import?url=https%3A%2F%2Fh%2Fa%2Bb",
         link("https://h/a+b")},
        {"the first url wins", "kavira://import?url=https%3A%2F%2Fa%2F&url=https%3A%2F%2Fb%2F",
         link("https://a/")},
        {"the first url wins even when bad", "kavira://import?url=ftp%3A%2F%2Fa%2F&url=https%3A%2F%2Fb%2F",
         none},
        {"the first name wins", "kavira://import?name=A&url=https%3A%2F%2Fh%2F&name=B",
         link("https://h/", QStringLiteral("A"))},
        {"the fragment plays no part", "kavira://import?url=https%3A%2F%2Fh%2Fp#&name=x",
         link("https://h/p")},
        {"an unencoded # ends the query", "kavira://import?url=https://h/p#frag",
         link("https://h/p")},
        {"an empty name", "kavira://import?url=https%3A%2F%2Fh%2F&name=",
         link("https://h/", QString())},
        {"a name without =", "kavira://import?url=https%3A%2F%2Fh%2F&name",
         link("https://h/", QString())},
        {"a Hebrew name", "kavira://import?url=https%3A%2F%2Fh%2F&name=%D7%91%D7%99%D7%AA",
         link("https://h/", QString::fromUtf8("בית"))},
        {"a name with an encoded &", "kavira://import?url=https%3A%2F%2Fh%2F&name=A%26B",
         link("https://h/", QStringLiteral("A&B"))},
        {"a stray %", "kavira://import?url=https%3A%2F%2Fh%2F&name=50%zz+off",
         link("https://h/", QStringLiteral("50%zz off"))},
        {"malformed UTF-8", "kavira://import?url=https%3A%2F%2Fh%2F&name=a%FFb",
         link("https://h/", QString::fromUtf8("a\xEF\xBF\xBD" "b"))},
        {"empty parameters are skipped", "kavira://import?&&url=https%3A%2F%2Fh%2F&&",
         link("https://h/")},
    };
}

} // namespace kavira::test

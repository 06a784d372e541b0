#pragma once

#include <QString>
#include <QStringView>

#include <optional>

namespace kavira {

// An absolute URL as the WHATWG URL Standard parses it, for the rules that
// look at a URL's parts rather than at its serialisation (QUrl follows
// RFC 3986, which differs on schemes without slashes, hosts, spaces and
// '+'). The parts keep their characters as written; percent-encoding, which
// only matters when a URL is written out again, is not applied.
struct ParsedUrl {
    QString scheme;              // in lower case
    std::optional<QString> host; // none: the URL has no authority; may be empty for non-special schemes
    QString userInfo;            // before the '@' of the authority, as written; empty without one
    std::optional<int> port;     // none when absent, empty, or the scheme's default
    QString path;                // "/a/b" after dot segments are resolved; an opaque path as written
    std::optional<QString> query; // after '?' and before '#'
};

// Parses `input` as an absolute URL (no base): nothing when it is not one,
// for example without a scheme, with an invalid host or port, or an http
// URL without a host. Leading and trailing spaces and control characters
// are ignored and tabs and newlines anywhere removed, as the standard does.
// file: URLs, whose rules differ, are not needed here and are parsed like
// the other special schemes.
std::optional<ParsedUrl> parseAbsoluteUrl(QStringView input);

// The text the parser reads out of `input`: leading and trailing spaces
// and control characters dropped, tabs and newlines removed anywhere.
QString urlParserInput(QStringView input);

// Whether the text parses as an absolute URL whose scheme is http or https.
bool isAbsoluteHttpUrl(QStringView text);

// The URL written out again as the standard serialises it: what a link's
// package URL asks for, in the one form an HTTP client can request
// ("http:host\\p" becomes "http://host/p"). Escapes that were written stay
// exactly as they were; only characters the standard encodes (spaces,
// quotes, angle brackets, characters beyond ASCII) are percent-encoded.
// The fragment, which no request carries, is left out.
QString serializeUrl(const ParsedUrl &url);

} // namespace kavira

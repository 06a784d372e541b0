/*
 * Parses absolute URLs without a base, following the WHATWG URL Standard's steps. urlParserInput
 * trims the text and strips tabs and newlines. parseAbsoluteUrl then reads the scheme, followed by
 * either an authority whose host goes to parseUrlHost or a path, and takes the query from before
 * any fragment, which is dropped. serializeUrl writes a ParsedUrl back out with the standard's
 * percent-encode sets.
 */
#include "acquisition/UrlParser.h"

#include "acquisition/UrlHost.h"

#include <QStringList>

namespace kavira {

namespace {

bool isSpecialScheme(const QString &scheme)
{
    return scheme == QLatin1String("http") || scheme == QLatin1String("https") || scheme == QLatin1String("ws") ||
           scheme == QLatin1String("wss") || scheme == QLatin1String("ftp") || scheme == QLatin1String("file");
}

bool isAsciiAlpha(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// The end of the part that starts at `from`: the first of `stops`, or the end.
qsizetype partEnd(QStringView text, qsizetype from, QStringView stops)
{
    for (qsizetype i = from; i < text.size(); ++i) {
        if (stops.contains(text[i]))
            return i;
    }
    return text.size();
}

bool isSingleDot(QStringView segment)
{
    // "%2e" in either case stands for a dot, so "%2E" is a single-dot segment too.
    return segment == u"." || segment.compare(u"%2e", Qt::CaseInsensitive) == 0;
}

bool isDoubleDot(QStringView segment)
{
    return segment == u".." || segment.compare(u".%2e", Qt::CaseInsensitive) == 0 ||
           segment.compare(u"%2e.", Qt::CaseInsensitive) == 0 ||
           segment.compare(u"%2e%2e", Qt::CaseInsensitive) == 0;
}

// The path state: segments split at '/' (and '\' for special schemes), with
// "." and ".." resolved.
QString resolvePath(QStringView path, bool special)
{
    QStringList segments;
    qsizetype start = 0;
    while (true) {
        qsizetype end = start;
        while (end < path.size() && path[end] != u'/' && !(special && path[end] == u'\\'))
            ++end;
        const QStringView segment = path.mid(start, end - start);
        const bool last = end == path.size();
        if (isDoubleDot(segment)) {
            // A ".." at the root has nothing to remove and is dropped; as the last segment it
            // leaves an empty one, so "a/b/.." gives "/a/".
            if (!segments.isEmpty())
                segments.removeLast();
            if (last)
                segments.append(QString());
        } else if (isSingleDot(segment)) {
            if (last)
                segments.append(QString());
        } else {
            segments.append(segment.toString());
        }
        if (last)
            break;
        start = end + 1;
    }
    // The caller strips the path's first slash and it is put back here, so an empty input gives
    // "/".
    return QLatin1Char('/') + segments.join(u'/');
}

int defaultPort(const QString &scheme)
{
    if (scheme == QLatin1String("http") || scheme == QLatin1String("ws"))
        return 80;
    if (scheme == QLatin1String("https") || scheme == QLatin1String("wss"))
        return 443;
    if (scheme == QLatin1String("ftp"))
        return 21;
    return -1;
}

// host[:port] of an authority into the URL: false when either is invalid.
bool parseHostAndPort(QStringView hostPort, bool special, ParsedUrl &url)
{
    qsizetype colon = -1;
    bool insideBrackets = false;
    for (qsizetype i = 0; i < hostPort.size() && colon < 0; ++i) {
        if (hostPort[i] == u'[')
            insideBrackets = true;
        else if (hostPort[i] == u']')
            insideBrackets = false;
        else if (hostPort[i] == u':' && !insideBrackets)
            colon = i;
    }
    const QStringView host = colon < 0 ? hostPort : hostPort.left(colon);
    // A special scheme needs a host, and a colon with nothing before it, as in ":80", fails for
    // any scheme.
    if (host.isEmpty() && (special || colon >= 0))
        return false;
    if (colon >= 0) {
        const QStringView port = hostPort.mid(colon + 1);
        if (port.size() > 0) {
            int value = 0;
            for (const QChar c : port) {
                if (!isAsciiDigit(c))
                    return false;
                // Capping at 65536 keeps a long digit run from overflowing int while still failing
                // the range check.
                value = std::min(value * 10 + (c.unicode() - '0'), 65536);
            }
            if (value > 65535)
                return false;
            if (value != defaultPort(url.scheme))
                url.port = value;
        }
    }
    url.host = parseUrlHost(host, special);
    return url.host.has_value();
}

// Percent-encodes what the standard's encode set holds (C0 controls, the
// characters `extra` names, and everything beyond ASCII, as UTF-8); every
// other character, '%' included, stays as written.
QString percentEncoded(QStringView text, QStringView extra)
{
    QString out;
    out.reserve(text.size());
    for (const char byte : text.toUtf8()) {
        const auto c = uchar(byte);
        // Every byte of a multi-byte UTF-8 sequence is 0x80 or above, so a non-ASCII character is
        // encoded byte by byte: "é" becomes "%C3%A9".
        if (c < 0x20 || c >= 0x7F || extra.contains(QLatin1Char(char(c))))
            out += QLatin1Char('%') + QString::number(c, 16).toUpper().rightJustified(2, QLatin1Char('0'));
        else
            out += QLatin1Char(char(c));
    }
    return out;
}

} // namespace

QString urlParserInput(QStringView input)
{
    qsizetype begin = 0;
    qsizetype end = input.size();
    // Only the ends are trimmed of spaces and controls; tabs and newlines inside are removed, so a
    // line break inside the scheme disappears.
    while (begin < end && input[begin].unicode() <= 0x20)
        ++begin;
    while (end > begin && input[end - 1].unicode() <= 0x20)
        --end;
    QString text;
    text.reserve(end - begin);
    for (const QChar c : input.mid(begin, end - begin)) {
        if (c != u'\t' && c != u'\n' && c != u'\r')
            text.append(c);
    }
    return text;
}

std::optional<ParsedUrl> parseAbsoluteUrl(QStringView input)
{
    const QString text = urlParserInput(input);
    // A scheme starts with an ASCII letter and ends at a colon; text without one, such as
    // "example.com/x", is no absolute URL.
    if (text.isEmpty() || !isAsciiAlpha(text[0]))
        return std::nullopt;
    qsizetype p = 1;
    while (p < text.size() && (isAsciiAlpha(text[p]) || isAsciiDigit(text[p]) || text[p] == u'+' ||
                               text[p] == u'-' || text[p] == u'.'))
        ++p;
    if (p == text.size() || text[p] != u':')
        return std::nullopt;
    ParsedUrl url;
    url.scheme = text.left(p).toLower();
    ++p;
    const bool special = isSpecialScheme(url.scheme);
    const QStringView rest(text);
    // Where the path ends and the query begins.
    const auto queryFrom = [&](qsizetype from) {
        const qsizetype fragment = partEnd(rest, from, u"#");
        // A '?' after the first '#' starts no query. The returned index ends the path: it is the
        // '?', or else the fragment's start or the text's end.
        const qsizetype question = partEnd(rest.left(fragment), from, u"?");
        if (question < fragment)
            url.query = rest.mid(question + 1, fragment - question - 1).toString();
        return question;
    };

    bool hasAuthority = false;
    if (special) {
        // Any run of slashes or backslashes, or none at all, leads to the authority.
        while (p < text.size() && (text[p] == u'/' || text[p] == u'\\'))
            ++p;
        hasAuthority = true;
    } else if (rest.mid(p).startsWith(u"//")) {
        p += 2;
        hasAuthority = true;
    }

    if (hasAuthority) {
        const qsizetype end = partEnd(rest, p, special ? u"/?#\\" : u"/?#");
        const QStringView authority = rest.mid(p, end - p);
        // The last '@' separates the user info, so in "a@b@host" the user info is "a@b" and the
        // host is "host".
        const qsizetype at = authority.lastIndexOf(u'@');
        const QStringView hostPort = at < 0 ? authority : authority.mid(at + 1);
        if (at >= 0 && hostPort.isEmpty())
            return std::nullopt;
        if (!parseHostAndPort(hostPort, special, url))
            return std::nullopt;
        if (at >= 0)
            url.userInfo = authority.left(at).toString();
        p = end;
        const qsizetype pathEnd = queryFrom(p);
        QStringView path = rest.mid(p, pathEnd - p);
        // The path after an authority starts at its slash; without one it is empty.
        if (!path.isEmpty() || special)
            url.path = resolvePath(path.isEmpty() ? path : path.mid(1), special);
        return url;
    }

    const qsizetype pathEnd = queryFrom(p);
    const QStringView path = rest.mid(p, pathEnd - p);
    // Without an authority, a path starting with '/' is resolved, so "foo:/a/../b" gives "/b";
    // "mailto:x@y" keeps "x@y" as its opaque path.
    if (path.startsWith(u'/'))
        url.path = resolvePath(path.mid(1), special);
    else
        url.path = path.toString(); // an opaque path
    return url;
}

bool isAbsoluteHttpUrl(QStringView text)
{
    const std::optional<ParsedUrl> url = parseAbsoluteUrl(text);
    return url && (url->scheme == QLatin1String("http") || url->scheme == QLatin1String("https"));
}

QString serializeUrl(const ParsedUrl &url)
{
    QString out = url.scheme + QLatin1Char(':');
    // Only a URL parsed with an authority has a host and gets "//"; an opaque path is written
    // straight after the colon.
    if (url.host) {
        out += QStringLiteral("//");
        if (!url.userInfo.isEmpty()) {
            // user name and password, each encoded, at the first colon
            static const QString kUserInfoSet = QStringLiteral(" \"#<>?`{}/:;=@[\\]^|");
            // Only the first colon splits the name from the password, so any later colon is
            // percent-encoded as part of the password.
            const qsizetype colon = url.userInfo.indexOf(QLatin1Char(':'));
            out += percentEncoded(QStringView(url.userInfo).left(colon < 0 ? url.userInfo.size() : colon), kUserInfoSet);
            if (colon >= 0)
                out += QLatin1Char(':') + percentEncoded(QStringView(url.userInfo).mid(colon + 1), kUserInfoSet);
            out += QLatin1Char('@');
        }
        out += *url.host;
        if (url.port)
            out += QLatin1Char(':') + QString::number(*url.port);
    }
    // '%' is in no set, so an escape already in the path, such as "%20", stays as it is rather
    // than turning into "%2520".
    out += percentEncoded(url.path, u" \"#<>?`{}");
    if (url.query) {
        // Special schemes also encode the apostrophe in the query; "special" here means a scheme
        // with a default port, or file.
        const bool special = defaultPort(url.scheme) >= 0 || url.scheme == QLatin1String("file");
        out += QLatin1Char('?') + percentEncoded(*url.query, special ? u" \"#<>'" : u" \"#<>");
    }
    return out;
}

} // namespace kavira

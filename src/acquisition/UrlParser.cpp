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
    return QLatin1Char('/') + segments.join(u'/');
}

// host[:port] of an authority: nothing when either is invalid.
std::optional<QString> parseHostAndPort(QStringView hostPort, bool special)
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
    if (host.isEmpty() && (special || colon >= 0))
        return std::nullopt;
    if (colon >= 0) {
        const QStringView port = hostPort.mid(colon + 1);
        if (port.size() > 0) {
            int value = 0;
            for (const QChar c : port) {
                if (!isAsciiDigit(c))
                    return std::nullopt;
                value = std::min(value * 10 + (c.unicode() - '0'), 65536);
            }
            if (value > 65535)
                return std::nullopt;
        }
    }
    return parseUrlHost(host, special);
}

} // namespace

QString urlParserInput(QStringView input)
{
    qsizetype begin = 0;
    qsizetype end = input.size();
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
        const qsizetype at = authority.lastIndexOf(u'@');
        const QStringView hostPort = at < 0 ? authority : authority.mid(at + 1);
        if (at >= 0 && hostPort.isEmpty())
            return std::nullopt;
        url.host = parseHostAndPort(hostPort, special);
        if (!url.host)
            return std::nullopt;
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

} // namespace kavira

/*
 * Validates and normalises a URL host, and none of the helpers keeps state. Bracketed text goes
 * through the IPv6 check, and a non-special host only through the forbidden-character check. A
 * special host is percent-decoded and turned into ASCII label by label. It is then checked for
 * forbidden characters and, when its last label looks numeric, must also be a valid IPv4 address.
 */
#include "acquisition/UrlHost.h"

#include "acquisition/FormData.h"

#include <QByteArray>
#include <QList>
#include <QUrl>


namespace kavira {

namespace {

bool isForbiddenHostCodePoint(char16_t c)
{
    switch (c) {
    case 0x00: case 0x09: case 0x0A: case 0x0D: case ' ': case '#': case '/': case ':':
    case '<': case '>': case '?': case '@': case '[': case '\\': case ']': case '^': case '|':
        return true;
    default:
        return false;
    }
}

bool isForbiddenDomainCodePoint(char16_t c)
{
    // Beyond the host set, a domain also forbids every C0 control, '%' and DEL, so a percent sign
    // left after decoding fails.
    return isForbiddenHostCodePoint(c) || c <= 0x1F || c == '%' || c == 0x7F;
}

// An IPv4 part: decimal, 0x hexadecimal, or 0-led octal; an empty part
// after the prefix is 0. Values beyond 64 bits saturate, which every
// caller treats as too large.
std::optional<quint64> ipv4Number(QStringView part)
{
    if (part.isEmpty())
        return std::nullopt;
    int radix = 10;
    // For example, "0x7f" reads as 127 in hexadecimal and "017" as 15 in octal, while a lone "0"
    // stays decimal.
    if (part.size() >= 2 && part[0] == '0' && (part[1] == 'x' || part[1] == 'X')) {
        part = part.mid(2);
        radix = 16;
    } else if (part.size() >= 2 && part[0] == '0') {
        part = part.mid(1);
        radix = 8;
    }
    quint64 value = 0;
    for (const QChar c : part) {
        const int digit = hexValue(c.unicode());
        if (digit < 0 || digit >= radix)
            return std::nullopt;
        // When value * radix + digit would pass 64 bits, the value sticks at the all-ones maximum
        // instead of wrapping, so a twenty-digit part still compares as too large.
        value = value > (~quint64(0) - quint64(digit)) / quint64(radix) ? ~quint64(0) : value * radix + digit;
    }
    return value;
}

bool endsInANumber(QStringView host)
{
    QList<QStringView> parts = host.split(u'.');
    // One trailing dot is dropped, so "example.1." is judged by "1"; an empty host never ends in a
    // number.
    if (parts.last().isEmpty()) {
        if (parts.size() == 1)
            return false;
        parts.removeLast();
    }
    const QStringView last = parts.last();
    bool digits = !last.isEmpty();
    for (const QChar c : last)
        digits = digits && c >= u'0' && c <= u'9';
    // "0x" also counts as numeric here, since ipv4Number reads it as zero.
    return digits || ipv4Number(last).has_value();
}

bool isValidIpv4(QStringView host)
{
    QList<QStringView> parts = host.split(u'.');
    if (parts.last().isEmpty() && parts.size() > 1)
        parts.removeLast();
    if (parts.size() > 4)
        return false;
    QList<quint64> numbers;
    for (const QStringView part : parts) {
        const auto number = ipv4Number(part);
        if (!number)
            return false;
        numbers.append(*number);
    }
    for (qsizetype i = 0; i + 1 < numbers.size(); ++i) {
        if (numbers[i] > 255)
            return false;
    }
    // The last number fills the bytes the earlier parts left. With two numbers it must be below
    // 2^24, so "1.16777215" is valid and "1.16777216" is not; a single number must be below 2^32.
    return numbers.last() < (quint64(1) << (8 * (5 - numbers.size())));
}

// The standard's IPv6 parser, reduced to its verdict.
bool isValidIpv6(QStringView input)
{
    // Reading past the end yields 0xFFFF, which is no colon, dot or decimal digit, so the loops
    // below need no separate bounds tests.
    const auto at = [&](qsizetype i) -> char16_t { return i < input.size() ? input[i].unicode() : 0xFFFF; };
    const auto isDigit = [](char16_t c) { return c >= '0' && c <= '9'; };
    int pieceIndex = 0;
    bool compressed = false;
    qsizetype p = 0;
    // A leading "::" opens the compressed run at once; a lone leading colon is invalid.
    if (at(p) == ':') {
        if (at(p + 1) != ':')
            return false;
        p += 2;
        ++pieceIndex;
        compressed = true;
    }
    while (p < input.size()) {
        if (pieceIndex == 8)
            return false;
        if (at(p) == ':') {
            if (compressed)
                return false;
            ++p;
            ++pieceIndex;
            compressed = true;
            continue;
        }
        int length = 0;
        while (length < 4 && hexValue(at(p)) >= 0) {
            ++p;
            ++length;
        }
        if (at(p) == '.') {
            // An IPv4 address in the last two pieces.
            if (length == 0 || pieceIndex > 6)
                return false;
            p -= length;
            int numbersSeen = 0;
            while (p < input.size()) {
                if (numbersSeen > 0) {
                    if (at(p) != '.' || numbersSeen >= 4)
                        return false;
                    ++p;
                }
                if (!isDigit(at(p)))
                    return false;
                int piece = -1;
                while (isDigit(at(p))) {
                    if (piece == 0)
                        return false; // no leading zeros
                    piece = (piece < 0 ? 0 : piece * 10) + (at(p) - '0');
                    if (piece > 255)
                        return false;
                    ++p;
                }
                ++numbersSeen;
                if (numbersSeen == 2 || numbersSeen == 4)
                    ++pieceIndex;
            }
            return numbersSeen == 4 && (compressed || pieceIndex == 8);
        }
        if (at(p) == ':') {
            ++p;
            // A colon at the very end, as in "1::2:", is invalid.
            if (p >= input.size())
                return false;
        } else if (p < input.size()) {
            return false;
        }
        ++pieceIndex;
    }
    // A compressed run fills whatever is missing.
    return compressed || pieceIndex == 8;
}

bool isPlainAscii(QStringView text)
{
    for (const QChar c : text) {
        if (c.unicode() > 0x7F)
            return false;
    }
    return true;
}

// Domain to ASCII, label by label so that empty labels stay allowed as the
// standard allows them (Qt's IDNA refuses them).
std::optional<QString> domainToAscii(const QString &domain)
{
    QStringList labels = domain.split(u'.');
    for (QString &label : labels) {
        if (label.isEmpty())
            continue;
        // ASCII labels are only lower-cased. A label starting with "xn--" in any case goes to
        // QUrl::toAce even when it is ASCII, and an empty result from toAce rejects the whole
        // domain.
        if (isPlainAscii(label) && !label.startsWith(QLatin1String("xn--"), Qt::CaseInsensitive)) {
            label = label.toLower();
            continue;
        }
        label = QUrl::toAce(label);
        if (label.isEmpty())
            return std::nullopt;
    }
    QString ascii = labels.join(u'.');
    // Empty labels pass through, but a domain that is empty as a whole is rejected.
    if (ascii.isEmpty())
        return std::nullopt;
    return ascii;
}

} // namespace

std::optional<QString> parseUrlHost(QStringView input, bool special)
{
    if (input.startsWith(u'[')) {
        // The brackets stay in the returned host; only the text between them is checked as IPv6.
        if (!input.endsWith(u']') || !isValidIpv6(input.mid(1, input.size() - 2)))
            return std::nullopt;
        return input.toString().toLower();
    }
    if (!special) {
        for (const QChar c : input) {
            if (isForbiddenHostCodePoint(c.unicode()))
                return std::nullopt;
        }
        return input.toString();
    }
    const QString domain = QString::fromUtf8(percentDecode(input.toUtf8()));
    const std::optional<QString> ascii = domainToAscii(domain);
    if (!ascii)
        return std::nullopt;
    for (const QChar c : *ascii) {
        if (isForbiddenDomainCodePoint(c.unicode()))
            return std::nullopt;
    }
    if (endsInANumber(*ascii) && !isValidIpv4(*ascii))
        return std::nullopt;
    return ascii;
}

} // namespace kavira

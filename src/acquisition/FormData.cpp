/*
 * Decodes URL query strings as form data. hexValue and percentDecode turn escapes into bytes,
 * parseFormData splits a query into ordered name/value pairs and decodes each part, and
 * firstFormValue finds the first value for a name.
 */
#include "acquisition/FormData.h"

namespace kavira {

int hexValue(char16_t c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

QByteArray percentDecode(QByteArrayView bytes)
{
    QByteArray out;
    out.reserve(bytes.size());
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        // The i + 2 bound makes sure both digits exist, so a trailing "%4" or "%zz" is copied byte
        // by byte. Example: "a%41" gives 'a', then 0x41, and i skips both digits.
        const int high = i + 2 < bytes.size() ? hexValue(uchar(bytes[i + 1])) : -1;
        const int low = i + 2 < bytes.size() ? hexValue(uchar(bytes[i + 2])) : -1;
        if (bytes[i] == '%' && high >= 0 && low >= 0) {
            out.append(char(high * 16 + low));
            i += 2;
        } else {
            out.append(bytes[i]);
        }
    }
    return out;
}

QList<std::pair<QString, QString>> parseFormData(QStringView query)
{
    // '+' is replaced before percent decoding, so "%2B" stays a literal plus.
    const auto decode = [](QByteArray bytes) { return QString::fromUtf8(percentDecode(bytes.replace('+', ' '))); };
    QList<std::pair<QString, QString>> pairs;
    for (const QByteArray &part : query.toUtf8().split('&')) {
        if (part.isEmpty())
            continue;
        const qsizetype equals = part.indexOf('=');
        if (equals < 0)
            pairs.append({decode(part), QString()});
        else
            pairs.append({decode(part.left(equals)), decode(part.mid(equals + 1))});
    }
    return pairs;
}

std::optional<QString> firstFormValue(const QList<std::pair<QString, QString>> &pairs, QStringView name)
{
    for (const auto &[key, value] : pairs) {
        if (key == name)
            return value;
    }
    return std::nullopt;
}

} // namespace kavira

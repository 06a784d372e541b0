/*
 * Turns arbitrary bytes into well-formed UTF-8, and turns UTF-8 into a QString. decodeUtf8Lossy
 * walks the input once. It copies ASCII bytes and complete valid sequences unchanged and writes
 * U+FFFD for malformed parts. decodeDocumentText first drops a UTF-8 byte-order mark.
 */
#include "package/TextDecoding.h"

#include <QStringDecoder>

namespace kavira {

namespace {
constexpr char kReplacement[] = "\xEF\xBF\xBD"; // U+FFFD
}

std::string decodeUtf8Lossy(QByteArrayView bytes)
{
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.data());
    const auto *end = p + bytes.size();
    std::string out;
    out.reserve(static_cast<size_t>(bytes.size()));
    while (p < end) {
        const unsigned char lead = *p;
        if (lead < 0x80) {
            out.push_back(static_cast<char>(lead));
            ++p;
            continue;
        }
        // The WHATWG decoder: a lead byte fixes how many continuation bytes
        // follow and the range of the first one; an unexpected byte ends the
        // sequence with one U+FFFD and is itself read again.
        int needed = 0;
        // The first continuation byte's range rules out overlong forms (E0, F0), surrogates (ED)
        // and code points above U+10FFFF (F4). After that byte, the range resets to 80..BF.
        unsigned char lower = 0x80;
        unsigned char upper = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF) {
            needed = 1;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            needed = 2;
            if (lead == 0xE0)
                lower = 0xA0;
            if (lead == 0xED)
                upper = 0x9F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            needed = 3;
            if (lead == 0xF0)
                lower = 0x90;
            if (lead == 0xF4)
                upper = 0x8F;
        } else {
            // Stray continuation bytes, C0, C1 and F5..FF cannot start a sequence, so each one
            // becomes its own U+FFFD.
            out += kReplacement;
            ++p;
            continue;
        }
        const unsigned char *q = p + 1;
        int seen = 0;
        while (seen < needed && q < end && *q >= lower && *q <= upper) {
            lower = 0x80;
            upper = 0xBF;
            ++q;
            ++seen;
        }
        if (seen == needed)
            out.append(reinterpret_cast<const char *>(p), static_cast<size_t>(q - p));
        else
            out += kReplacement;
        // For example, with E2 82 41, E2 needs two continuation bytes and 82 is accepted, but 41
        // is out of range. One U+FFFD is written, and 41 is read again as ASCII.
        p = q;
    }
    return out;
}

std::string decodeDocumentText(QByteArrayView bytes)
{
    if (bytes.startsWith(QByteArrayView("\xEF\xBB\xBF", 3)))
        bytes = bytes.sliced(3);
    return decodeUtf8Lossy(bytes);
}

QString utf8ToString(std::string_view utf8)
{
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
    return decoder(QByteArrayView(utf8.data(), static_cast<qsizetype>(utf8.size())));
}

} // namespace kavira

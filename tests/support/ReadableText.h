#pragma once

#include <QString>

namespace kavira::test {

// A shown text as a reader reads it: without the invisible marks (U+200E,
// U+200F) and isolates (U+2066 … U+2069) that set its direction.
inline QString readable(QString text)
{
    text.removeIf([](QChar c) {
        const char16_t u = c.unicode();
        return u == 0x200E || u == 0x200F || (u >= 0x2066 && u <= 0x2069);
    });
    return text;
}

} // namespace kavira::test

/*
 * Keeps arguments from disturbing the bidirectional layout of a sentence and keeps long texts
 * short enough to lay out. argumentDirection chooses the isolate for a placeholder, isolated wraps
 * a value in it, withoutIsolates strips those marks again for terminal output, and shownText cuts
 * a text without splitting a surrogate pair.
 */
#include "i18n/ShownText.h"

#include <array>

namespace kavira {

namespace {

// These are the Unicode FIRST STRONG ISOLATE, LEFT-TO-RIGHT ISOLATE and POP DIRECTIONAL ISOLATE,
// plus HORIZONTAL ELLIPSIS for cut texts.
constexpr QChar kFirstStrongIsolate(0x2068);
constexpr QChar kLeftToRightIsolate(0x2066);
constexpr QChar kPopIsolate(0x2069);
constexpr QChar kEllipsis(0x2026);

} // namespace

ArgumentDirection argumentDirection(QStringView name)
{
    // versions, sizes, counts, numbers, dates, and the parts of addresses
    static constexpr std::array<QStringView, 20> kLeftToRight{
        u"size", u"n", u"version", u"from", u"to", u"installed", u"incoming", u"available", u"leads",
        u"events", u"index", u"count", u"page", u"area", u"date", u"received", u"total", u"percent",
        u"host", u"scheme",
    };
    // A linear search over twenty short names; a name that is not listed, including an empty one,
    // falls through to FirstStrong.
    for (QStringView ltr : kLeftToRight) {
        if (ltr == name)
            return ArgumentDirection::LeftToRight;
    }
    return ArgumentDirection::FirstStrong;
}

QString isolated(QStringView value, ArgumentDirection direction)
{
    if (value.isEmpty())
        return {};
    QString text;
    text.reserve(value.size() + 2);
    text += direction == ArgumentDirection::LeftToRight ? kLeftToRightIsolate : kFirstStrongIsolate;
    text += value;
    text += kPopIsolate;
    return text;
}

QString withoutIsolates(QStringView text)
{
    QString plain = text.toString();
    // Only the three isolate marks are removed; other direction marks in the text are kept.
    plain.removeIf([](QChar c) { return c == kFirstStrongIsolate || c == kLeftToRightIsolate || c == kPopIsolate; });
    return plain;
}

QString shownText(QStringView text, qsizetype longest)
{
    if (text.size() <= longest)
        return text.toString();
    // One character is kept free for the ellipsis. For example, with longest 300 and a
    // 305-character text, kept starts at 299.
    qsizetype kept = longest - 1;
    // If the last kept character is the high half of a surrogate pair, the pair is dropped whole.
    // In the example, a high surrogate at index 298 makes kept 298, so the result is 298
    // characters plus "…", one shorter than longest.
    if (text[kept - 1].isHighSurrogate())
        --kept;
    return text.first(kept).toString() + kEllipsis;
}

} // namespace kavira

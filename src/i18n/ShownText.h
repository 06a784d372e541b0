#pragma once

#include <QString>
#include <QStringView>

namespace kavira {

// How an argument sits inside a sentence of the other script: a name,
// address, title or free text takes its direction from its own first strong
// letter; a version, size, count, date or address of the web reads left to
// right in both languages.
enum class ArgumentDirection { FirstStrong, LeftToRight };

// The direction of the placeholder called `name` ("{size}", "{name}", …):
// the one list of which placeholders hold left-to-right values.
ArgumentDirection argumentDirection(QStringView name);

// `value` as a Unicode isolate of that direction (U+2068 or U+2066 … U+2069),
// so that its letters keep together and never turn the sentence around them.
// An empty value stays empty.
QString isolated(QStringView value, ArgumentDirection direction);

// `text` without the isolates that `isolated` adds: a line of the screens as a
// terminal prints it, where the marks would show as stray characters.
QString withoutIsolates(QStringView text);

// The longest text, in characters, that a label lays out. A name may be as
// long as a package carries (a megabyte); laying it all out stalls the
// window even where it is elided to one line, so it is cut first.
inline constexpr qsizetype kLongestShownText = 300;
// The longest whole line a label lays out: room for a sentence with its
// arguments each at their longest, so that cutting never takes its end.
inline constexpr qsizetype kLongestShownLine = 2000;

// `text` cut to `longest` characters, the last of them "…" when anything
// was cut; a surrogate pair is never split.
QString shownText(QStringView text, qsizetype longest = kLongestShownText);

} // namespace kavira

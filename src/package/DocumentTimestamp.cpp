/*
 * Validates the timestamp form with a cursor over the text. digits and literal advance pos only
 * when they match, and isDocumentTimestamp chains them field by field. It range-checks each group
 * as soon as it is read, so a bad date stops the scan before the time is looked at.
 */
#include "package/DocumentTimestamp.h"

namespace kavira {

namespace {

// Reads `count` ASCII digits at `pos` into *value and advances.
bool digits(std::string_view text, size_t &pos, int count, int *value)
{
    // Running out of text fails before any digit is read, and a partial match leaves pos
    // unchanged.
    if (pos + count > text.size())
        return false;
    int result = 0;
    for (int i = 0; i < count; ++i) {
        const char c = text[pos + i];
        if (c < '0' || c > '9')
            return false;
        result = result * 10 + (c - '0');
    }
    pos += count;
    if (value)
        *value = result;
    return true;
}

bool literal(std::string_view text, size_t &pos, char c)
{
    if (pos >= text.size() || text[pos] != c)
        return false;
    ++pos;
    return true;
}

bool isLeapYear(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int daysInMonth(int year, int month)
{
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Leap rule example: 2024 and 2000 give February 29 days; 1900 gives 28.
    return month == 2 && isLeapYear(year) ? 29 : kDays[month - 1];
}

} // namespace

bool isDocumentTimestamp(std::string_view text)
{
    size_t pos = 0;
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    if (!digits(text, pos, 4, &year) || !literal(text, pos, '-') || !digits(text, pos, 2, &month)
        || !literal(text, pos, '-') || !digits(text, pos, 2, &day))
        return false;
    if (month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month))
        return false;
    if (!literal(text, pos, 'T'))
        return false;
    if (!digits(text, pos, 2, &hour) || !literal(text, pos, ':') || !digits(text, pos, 2, &minute))
        return false;
    if (hour > 23 || minute > 59)
        return false;
    // A fraction is only tried after seconds. "12:30.5" fails because '.' is neither Z nor an
    // offset sign.
    if (literal(text, pos, ':')) {
        if (!digits(text, pos, 2, &second) || second > 59)
            return false;
        if (literal(text, pos, '.')) {
            if (!digits(text, pos, 1, nullptr))
                return false;
            // After the first required fraction digit, any number of further digits is consumed.
            while (digits(text, pos, 1, nullptr)) {
            }
        }
    }
    // Z must end the text, so "...Z " with trailing text fails.
    if (literal(text, pos, 'Z'))
        return pos == text.size();
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        ++pos;
        if (!digits(text, pos, 2, nullptr))
            return false;
        // The colon is optional, so "+05:30" and "+0530" both pass. Its result is deliberately not
        // checked.
        literal(text, pos, ':');
        if (!digits(text, pos, 2, nullptr))
            return false;
        return pos == text.size();
    }
    return false;
}

} // namespace kavira

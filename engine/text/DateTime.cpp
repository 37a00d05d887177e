/*
 * Converts between civil times and en-US date text, and writes time spans as hours, minutes and
 * seconds. Parsing walks one position through the text with readNumber and expect, gives up at the
 * first mismatch, and checks ranges once the whole shape has matched. Formatting and parsing must
 * agree on the 12-hour clock, where hour 0 is written as 12 AM and hour 12 as 12 PM.
 */
#include "engine/text/DateTime.h"

#include <string>

namespace engine::text {

namespace {

// Century years count only when divisible by 400: 2000 is a leap year, 1900 is not.
bool isLeapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int daysInMonth(int y, int m) {
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // m must be 1 to 12, as it indexes the table; parseDateTimeUS checks the month first.
    return (m == 2 && isLeapYear(y)) ? 29 : kDays[m - 1];
}

void appendPadded(std::string& out, int64_t v, int width) {
    std::string digits = std::to_string(v < 0 ? -v : v);
    if (v < 0) out += '-';
    // The width counts digits without the sign, so -5 at width 4 becomes "-0005".
    if (static_cast<int>(digits.size()) < width) out.append(static_cast<size_t>(width) - digits.size(), '0');
    out += digits;
}

// Reads between `minDigits` and `maxDigits` ASCII digits at `pos`.
bool readNumber(std::string_view s, size_t& pos, int minDigits, int maxDigits, int& value) {
    int count = 0;
    value = 0;
    // Stops at maxDigits and leaves further digits for the next expect to refuse: in "123/" it
    // reads 12, then '3' is found where '/' should be.
    while (pos < s.size() && count < maxDigits && s[pos] >= '0' && s[pos] <= '9') {
        value = value * 10 + (s[pos] - '0');
        ++pos;
        ++count;
    }
    return count >= minDigits;
}

bool expect(std::string_view s, size_t& pos, char c) {
    if (pos >= s.size() || s[pos] != c) return false;
    ++pos;
    return true;
}

char upperAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace

std::string formatDateTimeUS(const CivilTime& t) {
    std::string out;
    out.reserve(24);
    appendPadded(out, t.month, 1);
    out += '/';
    appendPadded(out, t.day, 1);
    out += '/';
    appendPadded(out, t.year, 4);
    out += ' ';
    // 0 and 12 both show as 12, and 13 shows as 1.
    const int hour12 = t.hour % 12 == 0 ? 12 : t.hour % 12;
    appendPadded(out, hour12, 1);
    out += ':';
    appendPadded(out, t.minute, 2);
    out += ':';
    appendPadded(out, t.second, 2);
    out += t.hour < 12 ? " AM" : " PM";
    return out;
}

std::optional<CivilTime> parseDateTimeUS(std::string_view s) {
    size_t pos = 0;
    int month = 0, day = 0, year = 0, hour = 0, minute = 0, second = 0;
    if (!readNumber(s, pos, 1, 2, month) || !expect(s, pos, '/')) return std::nullopt;
    if (!readNumber(s, pos, 1, 2, day) || !expect(s, pos, '/')) return std::nullopt;
    if (!readNumber(s, pos, 4, 4, year) || !expect(s, pos, ' ')) return std::nullopt;
    if (!readNumber(s, pos, 1, 2, hour) || !expect(s, pos, ':')) return std::nullopt;
    if (!readNumber(s, pos, 2, 2, minute) || !expect(s, pos, ':')) return std::nullopt;
    if (!readNumber(s, pos, 2, 2, second) || !expect(s, pos, ' ')) return std::nullopt;
    // The exact length rules out trailing text and makes both index reads valid. Lower-case "am"
    // and "pm" are accepted too.
    if (s.size() != pos + 2 || upperAscii(s[pos + 1]) != 'M') return std::nullopt;
    const char half = upperAscii(s[pos]);
    if (half != 'A' && half != 'P') return std::nullopt;

    // The month test must precede daysInMonth. Digits carry no sign, so minutes and seconds need
    // just an upper bound.
    if (year < 1 || month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month)) return std::nullopt;
    if (hour < 1 || hour > 12 || minute > 59 || second > 59) return std::nullopt;

    CivilTime t;
    t.year = year;
    t.month = month;
    t.day = day;
    // 12 AM gives 0, 12 PM gives 12 and 1 PM gives 13.
    t.hour = (hour % 12) + (half == 'P' ? 12 : 0);
    t.minute = minute;
    t.second = second;
    return t;
}

std::string formatTimeSpanHMS(int64_t spanMs) {
    // Magnitude in unsigned arithmetic: the most negative span has no positive counterpart in int64_t.
    const uint64_t magnitude = spanMs < 0 ? uint64_t(0) - static_cast<uint64_t>(spanMs) : static_cast<uint64_t>(spanMs);
    // For -90061000 ms this is 90061 seconds, or 25 h 1 min 1 s, written as "01:01:01": the sign
    // and the full day are dropped.
    const uint64_t totalSeconds = magnitude / 1000;
    std::string out;
    appendPadded(out, static_cast<int64_t>((totalSeconds / 3600) % 24), 2);
    out += ':';
    appendPadded(out, static_cast<int64_t>((totalSeconds / 60) % 60), 2);
    out += ':';
    appendPadded(out, static_cast<int64_t>(totalSeconds % 60), 2);
    return out;
}

}  // namespace engine::text

/*
 * Pins the US date-time text in both directions and the hours:minutes:seconds text of a time span.
 * Formatting is checked against fixed strings and then fed back through the parser for a spread of
 * dates, so the two must agree with each other as well as with the examples. The parser is strict:
 * it answers nullopt to text that strays from the layout or names a date or time that does not
 * exist.
 */
#include "engine/text/DateTime.h"

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

using engine::CivilTime;
using namespace engine::text;

namespace {

using engine::makeCivil;

TEST(TextDateTime, FormatsEnUsGeneralDateTime) {
    // The rows cover the turns of the 12-hour clock: hour 0 prints as 12 AM, 12 as 12 PM and 13 as
    // 1 PM. Month, day and hour are not padded, minutes and seconds take two digits, and the year
    // takes four, so 999 prints as 0999.
    const std::vector<std::pair<CivilTime, const char*>> cases = {
        {makeCivil(2025, 1, 5, 0, 0, 0), "1/5/2025 12:00:00 AM"},
        {makeCivil(2025, 1, 5, 12, 0, 0), "1/5/2025 12:00:00 PM"},
        {makeCivil(2024, 12, 31, 23, 59, 59), "12/31/2024 11:59:59 PM"},
        {makeCivil(2024, 2, 29, 9, 5, 7), "2/29/2024 9:05:07 AM"},
        {makeCivil(2024, 7, 4, 13, 30, 0), "7/4/2024 1:30:00 PM"},
        {makeCivil(2024, 7, 4, 11, 59, 59), "7/4/2024 11:59:59 AM"},
        {makeCivil(999, 1, 1, 0, 0, 0), "1/1/0999 12:00:00 AM"},
    };
    for (const auto& [t, expected] : cases) EXPECT_EQ(formatDateTimeUS(t), expected);

    CivilTime withMillis = makeCivil(2025, 1, 5, 0, 0, 0);
    withMillis.millisecond = 999;
    EXPECT_EQ(formatDateTimeUS(withMillis), "1/5/2025 12:00:00 AM");  // dropped, not rounded up
}

TEST(TextDateTime, RoundTripsEveryHourOverLeapAndYearBoundaries) {
    for (int y : {1999, 2000, 2023, 2024, 2100}) {
        for (int mo = 1; mo <= 12; ++mo) {
            for (int d : {1, 9, 10, 28, 29, 30, 31}) {
                // Worked out here independently of the code under test. Of the years listed, 2000
                // is a leap year by the 400 rule and 2100 is not, by the 100 rule.
                const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
                const int len = mo == 2 ? (leap ? 29 : 28) : (mo == 4 || mo == 6 || mo == 9 || mo == 11) ? 30 : 31;
                if (d > len) continue;
                for (int h = 0; h < 24; ++h) {
                    // Minutes and seconds follow from the hour but never equal each other, so
                    // swapped fields would be noticed. Hour 13, for example, gives 13:26:46.
                    const CivilTime t = makeCivil(y, mo, d, h, h * 2 % 60, 59 - h);
                    const auto back = parseDateTimeUS(formatDateTimeUS(t));
                    ASSERT_TRUE(back.has_value()) << formatDateTimeUS(t);
                    EXPECT_EQ(*back, t) << formatDateTimeUS(t);
                }
            }
        }
    }
}

TEST(TextDateTime, ParseAcceptsTwoDigitFields) {
    // Leading zeros are accepted although the formatter does not write them, so parsing and
    // formatting again need not give back the same text.
    EXPECT_EQ(parseDateTimeUS("01/05/2025 01:02:03 PM"), makeCivil(2025, 1, 5, 13, 2, 3));
    EXPECT_EQ(parseDateTimeUS("2/29/2024 12:00:00 AM"), makeCivil(2024, 2, 29, 0, 0, 0));
    EXPECT_EQ(parseDateTimeUS("2/29/2000 12:30:00 PM"), makeCivil(2000, 2, 29, 12, 30, 0));
}

TEST(TextDateTime, ParseRejectsAnyDeviation) {
    const std::vector<const char*> bad = {
        "",
        "garbage",
        "13/1/2025 1:00:00 AM",  // month
        "0/1/2025 1:00:00 AM",
        "1/0/2025 1:00:00 AM",  // day
        "1/32/2025 1:00:00 AM",
        "2/30/2025 1:00:00 AM",
        "2/29/2023 1:00:00 AM",  // not a leap year
        "2/29/1900 1:00:00 AM",
        "4/31/2025 1:00:00 AM",
        "1/5/0000 1:00:00 AM",
        "1/5/25 1:00:00 AM",  // year must have four digits
        "1/5/20255 1:00:00 AM",
        "1/5/2025 0:00:00 AM",  // 12-hour clock
        "1/5/2025 13:00:00 PM",
        "1/5/2025 1:60:00 AM",
        "1/5/2025 1:00:60 AM",
        "1/5/2025 1:0:00 AM",
        "1/5/2025 1:00:0 AM",
        "1/5/2025 1:00 AM",
        "1/5/2025 1:00:00",  // missing designator
        "1/5/2025 1:00:00 ",
        "1/5/2025 1:00:00 A",
        "1/5/2025 1:00:00 XM",
        "1/5/2025 1:00:00 AMX",
        "1/5/2025 1:00:00 AM ",
        " 1/5/2025 1:00:00 AM",
        "1/5/2025  1:00:00 AM",
        "1-5-2025 1:00:00 AM",
        "2025-01-05T01:00:00",
        "123/5/2025 1:00:00 AM",
        "1/5/2025 1:00:00.5 AM",
    };
    for (const char* s : bad) EXPECT_EQ(parseDateTimeUS(s), std::nullopt) << '"' << s << '"';
}

TEST(TextTimeSpan, HoursMinutesSecondsOfTheAbsoluteSpan) {
    // The sign is dropped and the rest is cut to whole seconds within a day: -3661500 ms is 1 h 1
    // min 1.5 s and prints 01:01:01. The smallest int64_t has no positive counterpart, so plain
    // negation would overflow; its last row guards that. It lies one millisecond further from zero
    // than the largest value, hence the same text.
    const std::vector<std::pair<int64_t, const char*>> cases = {
        {0, "00:00:00"},
        {999, "00:00:00"},  // truncated, not rounded
        {3661000, "01:01:01"},
        {3661999, "01:01:01"},
        {86399999, "23:59:59"},
        {86400000, "00:00:00"},  // whole days are dropped
        {90061000, "01:01:01"},  // 1 day 1 h 1 min 1 s
        {-5000, "00:00:05"},
        {-999, "00:00:00"},  // toward zero
        {-3661500, "01:01:01"},
        {-90061000, "01:01:01"},
        {std::numeric_limits<int64_t>::max(), "07:12:55"},
        {std::numeric_limits<int64_t>::min(), "07:12:55"},
    };
    for (const auto& [ms, expected] : cases) EXPECT_EQ(formatTimeSpanHMS(ms), expected) << ms;
}

}  // namespace

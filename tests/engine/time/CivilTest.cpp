/*
 * Checks the calendar arithmetic that maps dates to day numbers and wall-clock readings to
 * milliseconds, both counted from 1970-01-01. Fixed day numbers anchor the mapping, and a walk
 * over eight centuries then shows that it has no gaps or repeats. The helpers for adding days,
 * counting days and cutting off the time are tested on wall readings, so offsets are carried along
 * but never enter the result.
 */
#include "engine/time/Civil.h"

#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

using namespace engine;

namespace {

using engine::makeCivil;

TEST(TimeCivil, KnownDayNumbers) {
    struct Case {
        int y, m, d;
        int64_t days;
    };
    // Days before 1970 are negative. The numbers can be checked by hand: 1970-03-01 is 31 + 28 =
    // 59, and 2000-02-29 is 10957 + 31 + 28 = 11016.
    const std::vector<Case> cases = {
        {1970, 1, 1, 0},      {1969, 12, 31, -1},    {1970, 3, 1, 59},     {2000, 1, 1, 10957},
        {2000, 2, 29, 11016}, {2000, 3, 1, 11017},   {2024, 2, 29, 19782}, {2025, 1, 5, 20093},
        {1900, 3, 1, -25508}, {1600, 1, 1, -135140}, {1, 1, 1, -719162},   {9999, 12, 31, 2932896},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(daysFromCivil(c.y, c.m, c.d), c.days) << c.y << '-' << c.m << '-' << c.d;
        int y = 0, m = 0, d = 0;
        civilFromDays(c.days, y, m, d);
        EXPECT_EQ(y, c.y);
        EXPECT_EQ(m, c.m);
        EXPECT_EQ(d, c.d);
    }
    // Months out of range roll into the neighbouring years.
    EXPECT_EQ(daysFromCivil(2024, 13, 1), daysFromCivil(2025, 1, 1));
    // Month 0 is December of the year before. In the same way, day 0 in the next line is the last
    // day of the month before.
    EXPECT_EQ(daysFromCivil(2025, 0, 31), daysFromCivil(2024, 12, 31));
    EXPECT_EQ(daysFromCivil(2025, 3, 0), daysFromCivil(2025, 2, 28));
}

TEST(TimeCivil, EveryDayFollowsThePreviousOne) {
    // From 1600 to 2400: each day number maps to the next calendar date and back.
    int64_t first = daysFromCivil(1600, 1, 1);
    // The date of the previous day number, moved forward at the end of each pass.
    int py = 0, pm = 0, pd = 0;
    civilFromDays(first, py, pm, pd);
    // The range spans two full 400-year cycles of the Gregorian calendar, so both kinds of century
    // year occur in it.
    for (int64_t n = first + 1; n < daysFromCivil(2400, 1, 1); ++n) {
        int y = 0, m = 0, d = 0;
        civilFromDays(n, y, m, d);
        // An ASSERT, so a break in the sequence stops at the first bad day and does not report
        // thousands that follow from it.
        ASSERT_EQ(daysFromCivil(y, m, d), n);
        const bool sameMonth = y == py && m == pm && d == pd + 1;
        // Day 1 may follow any day of the month before, so this checks the order of the dates and
        // not the length of the months.
        const bool nextMonth = d == 1 && ((y == py && m == pm + 1) || (y == py + 1 && m == 1 && pm == 12));
        ASSERT_TRUE(sameMonth || nextMonth) << y << '-' << m << '-' << d;
        py = y;
        pm = m;
        pd = d;
    }
}

TEST(TimeCivil, AddDaysKeepsWallTimeAcrossMonthsYearsAndLeapDays) {
    CivilTime t = makeCivil(2024, 2, 28, 18, 30, 0, 250);
    t.offsetMinutes = 60;
    CivilTime expected = makeCivil(2024, 2, 29, 18, 30, 0, 250);
    // The offset is expected to come through unchanged, along with the time of day down to the
    // millisecond.
    expected.offsetMinutes = 60;
    EXPECT_EQ(addDays(t, 1), expected);
    EXPECT_EQ(addDays(makeCivil(2023, 2, 28, 18, 30), 1), makeCivil(2023, 3, 1, 18, 30));
    EXPECT_EQ(addDays(makeCivil(2024, 12, 31, 23, 59, 59), 1), makeCivil(2025, 1, 1, 23, 59, 59));
    EXPECT_EQ(addDays(makeCivil(2025, 1, 1, 6), -1), makeCivil(2024, 12, 31, 6));
    EXPECT_EQ(addDays(makeCivil(2024, 1, 1), 366), makeCivil(2025, 1, 1));
    // Adding zero days gives back the same reading. No daylight-saving rule is applied to the time
    // of day.
    EXPECT_EQ(addDays(makeCivil(2025, 3, 30, 2, 30), 0), makeCivil(2025, 3, 30, 2, 30));
}

TEST(TimeCivil, WholeDaysCountCalendarDatesNotElapsedTime) {
    // Two minutes apart, across midnight: one date change.
    EXPECT_EQ(wholeDaysBetween(makeCivil(2025, 1, 5, 23, 59), makeCivil(2025, 1, 6, 0, 1)), 1);
    // Almost two days apart, but only one date change.
    EXPECT_EQ(wholeDaysBetween(makeCivil(2025, 1, 5, 0, 0), makeCivil(2025, 1, 6, 23, 59)), 1);
    EXPECT_EQ(wholeDaysBetween(makeCivil(2025, 1, 5, 12), makeCivil(2025, 1, 5, 1)), 0);
    // The clock moved back: negative, never clamped.
    EXPECT_EQ(wholeDaysBetween(makeCivil(2025, 1, 6), makeCivil(2025, 1, 3)), -3);
    // 2024 is a leap year, so 29 February lies between the two dates and counts.
    EXPECT_EQ(wholeDaysBetween(makeCivil(2024, 2, 28), makeCivil(2024, 3, 1)), 2);
    EXPECT_EQ(wholeDaysBetween(makeCivil(2024, 12, 31), makeCivil(2025, 12, 31)), 365);
    // Offsets do not enter: these are wall readings.
    CivilTime a = makeCivil(2025, 3, 30);
    a.offsetMinutes = 60;
    CivilTime b = makeCivil(2025, 3, 31);
    b.offsetMinutes = 120;
    EXPECT_EQ(wholeDaysBetween(a, b), 1);
}

TEST(TimeCivil, DateOnlyAndWallMillis) {
    CivilTime t = makeCivil(2025, 1, 5, 13, 14, 15, 16);
    t.offsetMinutes = -300;
    CivilTime midnight = makeCivil(2025, 1, 5);
    midnight.offsetMinutes = -300;
    // Clears the time of day, milliseconds included, but keeps the offset.
    EXPECT_EQ(dateOnly(t), midnight);

    EXPECT_EQ(wallMillis(makeCivil(1970, 1, 1)), 0);
    EXPECT_EQ(wallMillis(makeCivil(1970, 1, 2, 0, 0, 0, 1)), 86400001);
    EXPECT_EQ(wallMillis(makeCivil(1969, 12, 31, 23, 59, 59, 999)), -1);
    // Negative values must round down to the day: -1 is the last millisecond of 1969-12-31.
    // Division that truncates toward zero would put it on day 0 with a negative time.
    EXPECT_EQ(fromWallMillis(-1), makeCivil(1969, 12, 31, 23, 59, 59, 999));
    // The outer two values are the first millisecond of year 1 and the last of year 9999.
    for (int64_t ms :
         {int64_t{0}, int64_t{-86400000}, int64_t{1736035200123}, int64_t{-62135596800000}, int64_t{253402300799999}}) {
        EXPECT_EQ(wallMillis(fromWallMillis(ms)), ms);
    }
    EXPECT_EQ(fromWallMillis(1736035200123), makeCivil(2025, 1, 5, 0, 0, 0, 123));
}

}  // namespace

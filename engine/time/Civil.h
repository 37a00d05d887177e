#pragma once

#include <cstdint>

namespace engine {

// A wall-clock reading in some zone: calendar fields, with the zone's offset from UTC.
struct CivilTime {
    int year = 1970;
    int month = 1;  // 1..12
    int day = 1;    // 1..31
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;
    int offsetMinutes = 0;  // local = UTC + offset; informative only for arithmetic

    bool operator==(const CivilTime&) const = default;
};

inline CivilTime makeCivil(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                           int millisecond = 0) {
    CivilTime t;
    t.year = year;
    t.month = month;
    t.day = day;
    t.hour = hour;
    t.minute = minute;
    t.second = second;
    t.millisecond = millisecond;
    return t;
}

// Days since 1970-01-01 of a proleptic Gregorian date, and back.
int64_t daysFromCivil(int year, int month, int day);
void civilFromDays(int64_t days, int& year, int& month, int& day);

// The date's midnight (time fields zeroed, offset kept).
CivilTime dateOnly(const CivilTime& t);
// Adds whole calendar days, keeping the wall time.
CivilTime addDays(const CivilTime& t, int days);
// Calendar dates from `from` to `to` (to − from in days, ignoring the time of day).
int64_t wholeDaysBetween(const CivilTime& from, const CivilTime& to);
// Wall-time milliseconds of a civil reading as if it were UTC (zone-free arithmetic on wall times).
int64_t wallMillis(const CivilTime& t);
CivilTime fromWallMillis(int64_t ms);

}  // namespace engine

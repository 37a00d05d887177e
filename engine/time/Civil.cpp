#include "engine/time/Civil.h"

namespace engine {

namespace {

constexpr int64_t kMsPerSecond = 1000;
constexpr int64_t kMsPerMinute = 60 * kMsPerSecond;
constexpr int64_t kMsPerHour = 60 * kMsPerMinute;
constexpr int64_t kMsPerDay = 24 * kMsPerHour;

// Floor division: wall times before 1970 must land on the previous day, not on day 0.
int64_t floorDiv(int64_t a, int64_t b) {
    int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

}  // namespace

// The proleptic Gregorian calendar repeats every 400 years (146097 days). Counting from 1 March puts the leap
// day at the end of the year, so the day of the year is a simple linear function of the month.
int64_t daysFromCivil(int year, int month, int day) {
    // Out-of-range months roll into neighbouring years, so callers may pass month 13 or 0.
    int64_t y = year;
    int64_t m = month;
    y += floorDiv(m - 1, 12);
    m = m - 12 * floorDiv(m - 1, 12);
    if (m <= 2) y -= 1;
    const int64_t era = floorDiv(y, 400);
    const int64_t yoe = y - era * 400;                          // [0, 399]
    const int64_t mp = (m + 9) % 12;                            // March = 0
    const int64_t doy = (153 * mp + 2) / 5 + day - 1;           // [0, 365]
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;  // [0, 146096]
    return era * 146097 + doe - 719468;                         // 719468: 0000-03-01 to 1970-01-01
}

void civilFromDays(int64_t days, int& year, int& month, int& day) {
    const int64_t z = days + 719468;
    const int64_t era = floorDiv(z, 146097);
    const int64_t doe = z - era * 146097;                                       // [0, 146096]
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;  // [0, 399]
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);                // [0, 365]
    const int64_t mp = (5 * doy + 2) / 153;                                     // [0, 11]
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(yoe + era * 400 + (month <= 2 ? 1 : 0));
}

CivilTime dateOnly(const CivilTime& t) {
    CivilTime r = t;
    r.hour = 0;
    r.minute = 0;
    r.second = 0;
    r.millisecond = 0;
    return r;
}

CivilTime addDays(const CivilTime& t, int days) {
    CivilTime r = t;
    civilFromDays(daysFromCivil(t.year, t.month, t.day) + days, r.year, r.month, r.day);
    return r;
}

int64_t wholeDaysBetween(const CivilTime& from, const CivilTime& to) {
    return daysFromCivil(to.year, to.month, to.day) - daysFromCivil(from.year, from.month, from.day);
}

int64_t wallMillis(const CivilTime& t) {
    return daysFromCivil(t.year, t.month, t.day) * kMsPerDay + t.hour * kMsPerHour + t.minute * kMsPerMinute +
           t.second * kMsPerSecond + t.millisecond;
}

CivilTime fromWallMillis(int64_t ms) {
    CivilTime r;
    const int64_t days = floorDiv(ms, kMsPerDay);
    int64_t rest = ms - days * kMsPerDay;
    civilFromDays(days, r.year, r.month, r.day);
    r.hour = static_cast<int>(rest / kMsPerHour);
    rest %= kMsPerHour;
    r.minute = static_cast<int>(rest / kMsPerMinute);
    rest %= kMsPerMinute;
    r.second = static_cast<int>(rest / kMsPerSecond);
    r.millisecond = static_cast<int>(rest % kMsPerSecond);
    r.offsetMinutes = 0;
    return r;
}

}  // namespace engine

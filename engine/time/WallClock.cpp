#include "engine/time/WallClock.h"

#include <algorithm>
#include <ctime>
#include <limits>

namespace engine {

namespace {

constexpr int64_t kMsPerMinute = 60 * 1000;

int64_t floorDiv(int64_t a, int64_t b) {
    int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

// Offset of the machine's zone at a UTC instant, in seconds (tm_gmtoff; zones of the past use odd seconds).
bool systemOffsetSeconds(int64_t utcSeconds, long& offset) {
    const std::time_t t = static_cast<std::time_t>(utcSeconds);
    std::tm tm{};
    if (localtime_r(&t, &tm) == nullptr) return false;
    offset = tm.tm_gmtoff;
    return true;
}

}  // namespace

// ---- SystemWallClock ----

int64_t SystemWallClock::utcNowMs() {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    return static_cast<int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

CivilTime SystemWallClock::toLocal(int64_t utcMs) {
    const int64_t seconds = floorDiv(utcMs, 1000);
    const int millis = static_cast<int>(utcMs - seconds * 1000);
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm tm{};
    if (localtime_r(&t, &tm) == nullptr) {
        // Outside what the C library can represent: report UTC rather than garbage.
        return fromWallMillis(utcMs);
    }
    CivilTime r;
    r.year = tm.tm_year + 1900;
    r.month = tm.tm_mon + 1;
    r.day = tm.tm_mday;
    r.hour = tm.tm_hour;
    r.minute = tm.tm_min;
    r.second = std::min(tm.tm_sec, 59);  // a leap second reads as :59
    r.millisecond = millis;
    r.offsetMinutes = static_cast<int>(tm.tm_gmtoff / 60);
    return r;
}

// mktime alone does not pin down which instant a skipped or repeated wall time maps to (its answer depends on
// the C library and on the tm_isdst guess), so its result only seeds the search: every offset the zone uses
// around that wall time is tried, the earliest instant that really shows the wall time wins, and a wall time
// inside a gap is read with the offset in force before the change, which moves it forward by the gap.
int64_t SystemWallClock::toUtc(const CivilTime& local) {
    const int64_t wallMs = wallMillis(local);
    const int64_t wallSec = floorDiv(wallMs, 1000);
    const int64_t subMs = wallMs - wallSec * 1000;

    std::vector<long> offsets;
    auto addOffsetAt = [&](int64_t utcSeconds) {
        long off = 0;
        if (systemOffsetSeconds(utcSeconds, off) && std::find(offsets.begin(), offsets.end(), off) == offsets.end())
            offsets.push_back(off);
    };

    std::tm tm{};
    const CivilTime norm = fromWallMillis(wallSec * 1000);
    tm.tm_year = norm.year - 1900;
    tm.tm_mon = norm.month - 1;
    tm.tm_mday = norm.day;
    tm.tm_hour = norm.hour;
    tm.tm_min = norm.minute;
    tm.tm_sec = norm.second;
    tm.tm_isdst = -1;
    const std::time_t seeded = mktime(&tm);
    if (seeded != static_cast<std::time_t>(-1)) addOffsetAt(static_cast<int64_t>(seeded));
    // Real offsets lie within about ±14 h, so the instant of the wall time lies in this window.
    const int64_t window = 15 * 3600;
    addOffsetAt(wallSec - window);
    addOffsetAt(wallSec);
    addOffsetAt(wallSec + window);
    if (offsets.empty()) return wallMs;  // the zone cannot be read at all: treat the wall time as UTC

    bool found = false;
    int64_t best = std::numeric_limits<int64_t>::max();
    for (long off : offsets) {
        const int64_t candidate = wallSec - off;
        long actual = 0;
        if (systemOffsetSeconds(candidate, actual) && actual == off) {
            best = std::min(best, candidate);
            found = true;
        }
    }
    if (!found) {
        // In a gap the clock jumped forward, so the offset before the change is the smaller one.
        const long before = *std::min_element(offsets.begin(), offsets.end());
        best = wallSec - before;
    }
    return best * 1000 + subMs;
}

// ---- FakeWallClock ----

FakeWallClock::FakeWallClock(int64_t utcMs, int offsetMinutes) : now_(utcMs), baseOffset_(offsetMinutes) {}

void FakeWallClock::setZone(int baseOffsetMinutes, std::vector<Transition> transitions) {
    baseOffset_ = baseOffsetMinutes;
    transitions_ = std::move(transitions);
    std::stable_sort(transitions_.begin(), transitions_.end(),
                     [](const Transition& a, const Transition& b) { return a.fromUtcMs < b.fromUtcMs; });
}

int FakeWallClock::offsetAt(int64_t utcMs) const {
    int offset = baseOffset_;
    for (const Transition& t : transitions_) {
        if (t.fromUtcMs > utcMs) break;
        offset = t.offsetMinutes;
    }
    return offset;
}

CivilTime FakeWallClock::toLocal(int64_t utcMs) {
    const int offset = offsetAt(utcMs);
    CivilTime r = fromWallMillis(utcMs + offset * kMsPerMinute);
    r.offsetMinutes = offset;
    return r;
}

int64_t FakeWallClock::toUtc(const CivilTime& local) {
    const int64_t wall = wallMillis(local);
    // The zone as intervals [start, end) of constant offset; the wall time exists in an interval when reading it
    // with that interval's offset lands inside the interval.
    const size_t n = transitions_.size();
    auto startOf = [&](size_t i) {
        return i == 0 ? std::numeric_limits<int64_t>::min() : transitions_[i - 1].fromUtcMs;
    };
    auto endOf = [&](size_t i) { return i == n ? std::numeric_limits<int64_t>::max() : transitions_[i].fromUtcMs; };
    auto offsetOf = [&](size_t i) { return i == 0 ? baseOffset_ : transitions_[i - 1].offsetMinutes; };

    for (size_t i = 0; i <= n; ++i) {  // intervals in time order: the first hit is the earliest instant
        const int64_t candidate = wall - offsetOf(i) * kMsPerMinute;
        if (candidate >= startOf(i) && candidate < endOf(i)) return candidate;
    }
    // A skipped wall time: find the change whose gap holds it and read it with the offset before the change.
    for (size_t i = 1; i <= n; ++i) {
        const int64_t change = startOf(i);
        const int64_t gapStart = change + offsetOf(i - 1) * kMsPerMinute;
        const int64_t gapEnd = change + offsetOf(i) * kMsPerMinute;
        if (wall >= gapStart && wall < gapEnd) return wall - offsetOf(i - 1) * kMsPerMinute;
    }
    return wall - offsetAt(wall) * kMsPerMinute;  // transitions too close together to form a clean gap
}

}  // namespace engine

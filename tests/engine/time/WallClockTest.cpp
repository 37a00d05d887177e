#include "engine/time/WallClock.h"

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include <gtest/gtest.h>

using namespace engine;

namespace {

constexpr int64_t kMinute = 60 * 1000;
constexpr int64_t kHour = 60 * kMinute;

using engine::makeCivil;

// A UTC instant written as calendar fields.
int64_t utc(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int ms = 0) {
    return wallMillis(makeCivil(y, mo, d, h, mi, s, ms));
}

CivilTime local(int y, int mo, int d, int h, int mi, int offset, int s = 0, int ms = 0) {
    CivilTime t = makeCivil(y, mo, d, h, mi, s, ms);
    t.offsetMinutes = offset;
    return t;
}

// A zone of +60 min with summer time (+120) between the last Sundays of March and October, 01:00 UTC.
class TimeFakeWallClock : public ::testing::Test {
protected:
    void SetUp() override { clock.setZone(60, {{utc(2025, 3, 30, 1), 120}, {utc(2025, 10, 26, 1), 60}}); }
    FakeWallClock clock;
};

TEST_F(TimeFakeWallClock, LocalTimeFollowsTheTransitions) {
    EXPECT_EQ(clock.toLocal(utc(2025, 3, 30, 0, 59, 59, 999)), local(2025, 3, 30, 1, 59, 60, 59, 999));
    EXPECT_EQ(clock.toLocal(utc(2025, 3, 30, 1)), local(2025, 3, 30, 3, 0, 120));
    EXPECT_EQ(clock.toLocal(utc(2025, 10, 26, 0, 30)), local(2025, 10, 26, 2, 30, 120));
    EXPECT_EQ(clock.toLocal(utc(2025, 10, 26, 1, 30)), local(2025, 10, 26, 2, 30, 60));
    EXPECT_EQ(clock.toLocal(utc(2024, 12, 31, 23)), local(2025, 1, 1, 0, 0, 60));  // the date changes too
}

TEST_F(TimeFakeWallClock, SkippedWallTimeMovesForwardByTheGap) {
    // 02:00-02:59 on 30 March does not exist; 02:30 is read as 03:30 summer time.
    EXPECT_EQ(clock.toUtc(makeCivil(2025, 3, 30, 2, 30)), utc(2025, 3, 30, 1, 30));
    EXPECT_EQ(clock.toLocal(clock.toUtc(makeCivil(2025, 3, 30, 2, 30))), local(2025, 3, 30, 3, 30, 120));
    EXPECT_EQ(clock.toUtc(makeCivil(2025, 3, 30, 2, 0)), utc(2025, 3, 30, 1, 0));
    EXPECT_EQ(clock.toUtc(makeCivil(2025, 3, 30, 1, 59, 59, 999)), utc(2025, 3, 30, 0, 59, 59, 999));
    EXPECT_EQ(clock.toUtc(makeCivil(2025, 3, 30, 3, 0)), utc(2025, 3, 30, 1, 0));
}

TEST_F(TimeFakeWallClock, RepeatedWallTimeTakesTheEarlierInstant) {
    // 02:00-02:59 on 26 October happens twice; the summer-time reading comes first.
    EXPECT_EQ(clock.toUtc(makeCivil(2025, 10, 26, 2, 30)), utc(2025, 10, 26, 0, 30));
    EXPECT_EQ(clock.toUtc(makeCivil(2025, 10, 26, 1, 59)), utc(2025, 10, 25, 23, 59));
    EXPECT_EQ(clock.toUtc(makeCivil(2025, 10, 26, 3, 0)), utc(2025, 10, 26, 2, 0));
}

TEST_F(TimeFakeWallClock, EveryInstantOfTheChangeDaysMapsBackToItsWallTime) {
    for (int64_t start : {utc(2025, 3, 29, 12), utc(2025, 10, 25, 12)}) {
        for (int64_t u = start; u < start + 36 * kHour; u += 7 * kMinute + 13) {
            const CivilTime wall = clock.toLocal(u);
            const int64_t back = clock.toUtc(wall);
            ASSERT_LE(back, u);  // the same instant, or the earlier of two readings
            ASSERT_GE(back, u - kHour);
            CivilTime again = clock.toLocal(back);
            again.offsetMinutes = wall.offsetMinutes;  // the earlier reading of a repeated hour has the other offset
            ASSERT_EQ(again, wall) << u;
        }
    }
}

TEST_F(TimeFakeWallClock, ChangeDaysAreOneCalendarDayDespite23And25Hours) {
    const int64_t springMidnight = clock.toUtc(makeCivil(2025, 3, 30));
    const int64_t nextMidnight = clock.toUtc(addDays(makeCivil(2025, 3, 30), 1));
    EXPECT_EQ(nextMidnight - springMidnight, 23 * kHour);
    // Dividing elapsed time by 24 h misses the day change; counting dates does not.
    EXPECT_EQ((nextMidnight - springMidnight) / (24 * kHour), 0);
    EXPECT_EQ(wholeDaysBetween(clock.toLocal(springMidnight), clock.toLocal(nextMidnight)), 1);

    const int64_t autumnMidnight = clock.toUtc(makeCivil(2025, 10, 26));
    const int64_t afterAutumn = clock.toUtc(addDays(makeCivil(2025, 10, 26), 1));
    EXPECT_EQ(afterAutumn - autumnMidnight, 25 * kHour);
    EXPECT_EQ(wholeDaysBetween(clock.toLocal(autumnMidnight), clock.toLocal(afterAutumn)), 1);

    // "Midnight after the last visit + 1 day - now" on the short day: a visit at 23:30 the evening before.
    clock.set(utc(2025, 3, 29, 22, 30));  // 23:30 local, +60
    const CivilTime visit = clock.localNow();
    const int64_t reset = clock.toUtc(addDays(dateOnly(visit), 1));
    EXPECT_EQ(reset - clock.utcNowMs(), 30 * kMinute);
    clock.advance(31 * kMinute);
    EXPECT_EQ(wholeDaysBetween(visit, clock.localNow()), 1);
}

TEST_F(TimeFakeWallClock, ClockCanMoveBackwardsAndElapsedGoesNegative) {
    clock.set(utc(2025, 1, 5, 12));
    const CivilTime before = clock.localNow();
    clock.advance(-3 * 24 * kHour);
    EXPECT_EQ(clock.utcNowMs(), utc(2025, 1, 2, 12));
    EXPECT_EQ(wholeDaysBetween(before, clock.localNow()), -3);
    EXPECT_EQ(clock.localToday(), local(2025, 1, 2, 0, 0, 60));
}

TEST(TimeFakeWallClockZones, MissingMidnightResolvesToTheFirstInstantOfTheDate) {
    // A zone that springs forward at local midnight (-180 to -120): 00:00-00:59 does not exist.
    FakeWallClock clock(0, -180);
    clock.setZone(-180, {{utc(2025, 11, 2, 3), -120}});
    const int64_t midnight = clock.toUtc(makeCivil(2025, 11, 2));
    EXPECT_EQ(midnight, utc(2025, 11, 2, 3));
    EXPECT_EQ(clock.toLocal(midnight), local(2025, 11, 2, 1, 0, -120));
    clock.set(utc(2025, 11, 2, 15));
    EXPECT_EQ(clock.localToday(), local(2025, 11, 2, 0, 0, -120));
    EXPECT_EQ(clock.toUtc(clock.localToday()), midnight);
}

TEST(TimeFakeWallClockZones, TransitionsAreUsedInTimeOrderAndOffsetsMayBeNegative) {
    FakeWallClock clock(utc(2025, 6, 1), 0);
    EXPECT_EQ(clock.localNow(), local(2025, 6, 1, 0, 0, 0));
    clock.setZone(-300, {{utc(2025, 11, 2, 6), -300}, {utc(2025, 3, 9, 7), -240}});
    EXPECT_EQ(clock.localNow(), local(2025, 5, 31, 20, 0, -240));
    EXPECT_EQ(clock.toLocal(utc(2025, 1, 1)), local(2024, 12, 31, 19, 0, -300));
    EXPECT_EQ(clock.toUtc(makeCivil(2025, 3, 9, 2, 30)), utc(2025, 3, 9, 7, 30));    // skipped: forward to 03:30
    EXPECT_EQ(clock.toUtc(makeCivil(2025, 11, 2, 1, 30)), utc(2025, 11, 2, 5, 30));  // repeated: the earlier one
}

// The machine zone, pinned through a POSIX rule so no tzdata is needed: US Eastern with summer time
// from the second Sunday of March to the first Sunday of November, both at 02:00 local.
class TimeSystemWallClock : public ::testing::Test {
protected:
    void SetUp() override {
        if (const char* tz = std::getenv("TZ")) savedTz = tz;
        setenv("TZ", "EST5EDT,M3.2.0,M11.1.0", 1);
        tzset();
    }
    void TearDown() override {
        if (savedTz)
            setenv("TZ", savedTz->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    std::optional<std::string> savedTz;
    SystemWallClock clock;
};

TEST_F(TimeSystemWallClock, NowIsTheSystemClock) {
    const int64_t ref =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    EXPECT_NEAR(static_cast<double>(clock.utcNowMs()), static_cast<double>(ref), 1000.0);
}

TEST_F(TimeSystemWallClock, ConvertsWithTheMachineZone) {
    EXPECT_EQ(clock.toLocal(utc(2025, 7, 1, 12, 0, 0, 250)), local(2025, 7, 1, 8, 0, -240, 0, 250));
    EXPECT_EQ(clock.toLocal(utc(2025, 1, 1, 3)), local(2024, 12, 31, 22, 0, -300));
    EXPECT_EQ(clock.toLocal(-1), local(1969, 12, 31, 18, 59, -300, 59, 999));
    EXPECT_EQ(clock.toUtc(makeCivil(2025, 7, 1, 8, 0, 0, 250)), utc(2025, 7, 1, 12, 0, 0, 250));
    EXPECT_EQ(clock.toUtc(makeCivil(2024, 12, 31, 22)), utc(2025, 1, 1, 3));
}

TEST_F(TimeSystemWallClock, SkippedAndRepeatedWallTimes) {
    EXPECT_EQ(clock.toUtc(makeCivil(2025, 3, 9, 2, 30)), utc(2025, 3, 9, 7, 30));  // 03:30 EDT
    EXPECT_EQ(clock.toLocal(clock.toUtc(makeCivil(2025, 3, 9, 2, 30))), local(2025, 3, 9, 3, 30, -240));
    EXPECT_EQ(clock.toUtc(makeCivil(2025, 11, 2, 1, 30)), utc(2025, 11, 2, 5, 30));  // the EDT reading
    EXPECT_EQ(clock.toUtc(makeCivil(2025, 11, 2, 2, 0)), utc(2025, 11, 2, 7, 0));    // after the repeated hour: EST
    const int64_t spring = clock.toUtc(makeCivil(2025, 3, 9));
    EXPECT_EQ(clock.toUtc(addDays(makeCivil(2025, 3, 9), 1)) - spring, 23 * kHour);
    EXPECT_EQ(wholeDaysBetween(clock.toLocal(spring), clock.toLocal(spring + 23 * kHour)), 1);
}

}  // namespace

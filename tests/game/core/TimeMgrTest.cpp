/*
 * Drives the game clock with a fake device clock and checks when a new day is counted, what the
 * countdown to midnight reads and when the second and minute ticks fall. Tests first set the clock
 * and the saved preferences, then call Init, which reads them, and then StartBattle or stepped
 * frames, which can make the day change. A listener records the messages sent on the way. Saved
 * preferences and the advert reset count serve as further evidence. The ticks run only while the
 * factories have income, so most stepped tests set that first.
 */
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/text/DateTime.h"
#include "engine/time/Civil.h"
#include "game/config/RefEnums.h"
#include "game/core/BattleMgr.h"
#include "game/core/LocalSave.h"
#include "game/core/Send.h"
#include "game/core/TimeMgr.h"
#include "game/economy/FactoryMgr.h"
#include "game/services/AdManager.h"
#include "tests/support/GameFixture.h"
#include "tests/support/MissionProbe.h"

namespace {

using game::TimeMgr;

constexpr int64_t kHour = 3600 * 1000LL;
// Milliseconds in a day, 86,400,000. The 64-bit type matters once days are multiplied: 25 of them
// no longer fit in 32 bits.
constexpr int64_t kDay = 24 * kHour;

// Counts from the start of 1970 with no zone applied. 2025-03-10 is day 20157, which gives
// 1,741,564,800,000 ms, and 12 hours add 43,200,000. The parts are simply summed and not checked
// for range.
int64_t utcMs(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int ms = 0) {
    return engine::daysFromCivil(y, mo, d) * kDay + h * kHour + mi * 60000LL + s * 1000LL + ms;
}

// Keeps what the clock broadcasts, in order of arrival, next to the mission messages its base
// collects. The wall clock is borrowed and has to be set before the first daily refresh, whose
// handler reads it.
struct ClockListener : testing_support::MissionProbe {
    std::vector<int64_t> daily;  // wall time (UTC ms) of each RefreshDaily
    std::vector<std::string> countdowns;
    engine::FakeWallClock* wall = nullptr;

    void OnRefreshDaily(const game::Args& a) {
        EXPECT_TRUE(a.empty());
        // The time is read while the message is being delivered, so it is the moment at which the
        // change was made.
        daily.push_back(wall->utcNowMs());
    }
    void OnRefreshRewardPlusTime(const game::Args& a) {
        std::string text;
        // ASSERT leaves only this handler, so a malformed message fails the test and adds no
        // countdown entry.
        ASSERT_EQ(a.size(), 1u);
        ASSERT_TRUE(game::ArgAt(a, 0, text));
        countdowns.push_back(text);
    }
};

class ClockGame : public testing_support::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        // Follows the base set-up, which provides the clock, and precedes the registration,
        // because the daily handler dereferences this pointer.
        bus.wall = wall;
        using game::Send;
        using game::SendType;
        Send::RegisterMsg(SendType::RefreshDaily, game::Listener<&ClockListener::OnRefreshDaily>(&bus));
        Send::RegisterMsg(SendType::RefreshRewardPlusTime,
                          game::Listener<&ClockListener::OnRefreshRewardPlusTime>(&bus));
        bus.listenMissions();
    }

    // One frame of `dt` seconds on both the frame clock and the device clock, with the clock's frame step.
    void step(double dt) {
        // The device clock moves first, so Update sees the new wall time together with the new
        // frame time. Adding 0.5 before the cast rounds to whole milliseconds (0.33 s becomes 330)
        // and suits only steps that are not negative.
        wall->advance(static_cast<int64_t>(dt * 1000.0 + 0.5));
        eng->frame(dt);
        TimeMgr::Instance().Update();
    }
    void steps(int n, double dt) {
        for (int i = 0; i < n; ++i) step(dt);
    }
    // A returning player whose last counted day is `lastDay` (en-US text).
    void returningPlayer(const std::string& lastDay) {
        // Call this before Init, which reads both keys. A zero marks the player as no longer new.
        prefs().setInt(TimeMgr::IS_NEW_PLAYER_KEY, 0);
        prefs().setString(TimeMgr::LAST_DATE_TIME_KEY, lastDay);
    }
    std::string midnightText(int y, int m, int d) {
        engine::CivilTime t;
        t.year = y;
        t.month = m;
        t.day = d;
        return engine::text::formatDateTimeUS(t);
    }
    // A second sign of a day change beside the broadcast: the tests expect it to grow by one for
    // each change.
    int capResets() { return game::ZarnGames::AdManager::Instance()->resetCount; }
    // Zero income stops the second and minute ticks, and with them the day check made during play;
    // any positive value lets them run.
    void setIncome(double v) { game::FactoryMgr::Instance().FactorysPerSecondIncome = v; }

    ClockListener bus;
};

class ClockTest : public ClockGame {};

// A tie goes to the even second: 1500 ms and 2500 ms both give 2, and -1500 gives -2. Adding a
// half and truncating would turn 2500 into 3. Milliseconds are returned as they are.
TEST_F(ClockTest, TimeStampRoundsHalfToEven) {
    struct Row {
        int64_t ms;
        bool seconds;
        int64_t expected;
    } rows[] = {
        {600, true, 1},
        {500, true, 0},
        {1500, true, 2},
        {2500, true, 2},
        {2501, true, 3},
        {1499, true, 1},
        {0, true, 0},
        {-500, true, 0},
        {-1500, true, -2},
        {-600, true, -1},
        {kStartUtcMs, true, kStartUtcMs / 1000},
        {kStartUtcMs + 500, false, kStartUtcMs + 500},
    };
    for (auto& r : rows) {
        wall->set(r.ms);
        EXPECT_EQ(TimeMgr::GetTimeStamp(r.seconds), r.expected) << r.ms << (r.seconds ? " s" : " ms");
    }
}

TEST_F(ClockTest, TimeSpanToDateTimeHasNoZone) {
    // The zone is set nine hours ahead to show that it plays no part: 86400 + 3661 seconds is one
    // day, one hour, one minute and one second after the start of 1970.
    wall->setZone(9 * 60);
    engine::CivilTime t = TimeMgr::TimeSpanToDateTime(86400 + 3661);
    EXPECT_EQ(engine::text::formatDateTimeUS(t), "1/2/1970 1:01:01 AM");
}

TEST_F(ClockTest, NewPlayerFixesTodayAndAsksForTheWorldTip) {
    wall->setZone(-5 * 60);  // 2025-03-10 07:00 local
    auto& tm = TimeMgr::Instance();
    tm.Init();
    EXPECT_EQ(prefs().getString(TimeMgr::LAST_DATE_TIME_KEY, ""), "3/10/2025 12:00:00 AM");
    // The default of -1 tells a stored 0 from a key that was never written.
    EXPECT_EQ(prefs().getInt(TimeMgr::IS_NEW_PLAYER_KEY, -1), 0);
    EXPECT_FALSE(tm.IsNewPlayer());
    EXPECT_TRUE(game::BattleMgr::Instance().IsShowWorldTip);
    // Init has already stored today as the counted day, so starting to play finds no change.
    tm.StartBattle();
    EXPECT_TRUE(bus.daily.empty());
}

TEST_F(ClockTest, ReturningPlayerGetsNoTipAndNothingWritten) {
    prefs().setInt(TimeMgr::IS_NEW_PLAYER_KEY, 0);
    // Both counters must be in the preferences before Init, which loads them.
    prefs().setInt("CountMinute", 17);
    prefs().setInt("CountDay", 3);
    auto& tm = TimeMgr::Instance();
    tm.Init();
    EXPECT_FALSE(game::BattleMgr::Instance().IsShowWorldTip);
    // Without a saved day, today counts but is not written until a day change.
    EXPECT_FALSE(prefs().hasKey(TimeMgr::LAST_DATE_TIME_KEY));
    EXPECT_EQ(engine::text::formatDateTimeUS(tm.LastDateTime()), "3/10/2025 12:00:00 AM");
    EXPECT_EQ(tm.CountMinute(), 17);
    EXPECT_EQ(tm.CountDay(), 3);
}

TEST_F(ClockTest, GarbageLastDateFallsBackToTodayAndIsRepaired) {
    returningPlayer("garbage");
    auto& tm = TimeMgr::Instance();
    tm.Init();
    EXPECT_TRUE(logs.contains(engine::LogLevel::Error, "LAST_DATE_TIME parse error: garbage"));
    // Unlike a missing day, an unreadable one is overwritten at once, so the error does not come
    // back at the next start.
    EXPECT_EQ(prefs().getString(TimeMgr::LAST_DATE_TIME_KEY, ""), "3/10/2025 12:00:00 AM");
    tm.StartBattle();
    EXPECT_TRUE(bus.daily.empty());
    // The fixture's clock stands at noon, which leaves twelve hours to midnight.
    EXPECT_EQ(tm.GetNexDayIntervalDes(), "12:00:00");
}

struct StartCase {
    const char* name;
    int daysAgo;  // the saved day relative to today; negative: the device clock was set back
    int changes;
};
// GoogleTest finds this by argument type and prints the case's name in its messages instead of the
// raw bytes of the struct.
void PrintTo(const StartCase& c, std::ostream* os) { *os << c.name; }

class ClockDayChangeAtStart : public ClockGame, public ::testing::WithParamInterface<StartCase> {};

TEST_P(ClockDayChangeAtStart, CountsAtMostOneChange) {
    const StartCase& c = GetParam();
    // The sign is turned round here: 3 saves 3/7/2025, while -1 saves 3/11/2025, a day that has
    // not come yet.
    engine::CivilTime saved = engine::addDays(wall->localToday(), -c.daysAgo);
    const std::string savedText = engine::text::formatDateTimeUS(saved);
    returningPlayer(savedText);
    auto& tm = TimeMgr::Instance();
    tm.Init();
    tm.StartBattle();
    // The countdown check right after must not count the same absence again.
    tm.GetNexDayIntervalDes();
    tm.StartBattle();

    EXPECT_EQ(static_cast<int>(bus.daily.size()), c.changes);
    EXPECT_EQ(capResets(), c.changes);
    // The saved day moves to today only with a counted change. A day in the future stays as it
    // was, so turning the clock back earns no refresh.
    EXPECT_EQ(prefs().getString(TimeMgr::LAST_DATE_TIME_KEY, ""), c.changes ? "3/10/2025 12:00:00 AM" : savedText);
}

// An absence counts once whatever its length, so 400 days give the same single change as one day.
// The last argument names each instance after its case.
INSTANTIATE_TEST_SUITE_P(Clock, ClockDayChangeAtStart,
                         ::testing::Values(StartCase{"SameDay", 0, 0}, StartCase{"NextDay", 1, 1},
                                           StartCase{"ThreeDaysForward", 3, 1}, StartCase{"LongAway", 400, 1},
                                           StartCase{"ClockSetBackADay", -1, 0}, StartCase{"ClockSetBackAWeek", -7, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ClockTest, CrossingMidnightWithIncomeRefreshesWithinASecond) {
    const int64_t midnight = utcMs(2025, 3, 11);
    wall->set(midnight - 2000);
    auto& tm = TimeMgr::Instance();
    tm.Init();
    tm.StartBattle();
    setIncome(1);
    // The first frame ticks at 23:59:58.25 and then every fourth frame does, so 40 frames give ten
    // ticks, each a quarter past a second. The tick at 00:00:00.25 is the first one past midnight
    // and makes the change.
    steps(40, 0.25);  // 10 s

    ASSERT_EQ(bus.daily.size(), 1u);
    EXPECT_GE(bus.daily[0], midnight);
    EXPECT_LE(bus.daily[0], midnight + 1000);
    EXPECT_EQ(capResets(), 1);
    EXPECT_EQ(prefs().getString(TimeMgr::LAST_DATE_TIME_KEY, ""), "3/11/2025 12:00:00 AM");

    // One tick a second; the tick that made the change reads zero, the next one a whole day.
    ASSERT_EQ(bus.countdowns.size(), 10u);
    // Fractions are cut off: 1.75 s remain here and read as one second, and the 0.75 s left at the
    // next tick read as zero.
    EXPECT_EQ(bus.countdowns[0], "00:00:01");      // 23:59:58.25
    EXPECT_EQ(bus.countdowns[1], "00:00:00");      // 23:59:59.25
    EXPECT_EQ(bus.countdowns[2], "00:00:00");      // 00:00:00.25, the change
    EXPECT_EQ(bus.countdowns[3], "23:59:58");      // 00:00:01.25
    EXPECT_EQ(bus.countdowns.back(), "23:59:52");  // 00:00:07.25
}

TEST_F(ClockTest, CrossingMidnightWithoutIncomeCountsNothing) {
    wall->set(utcMs(2025, 3, 11) - 2000);
    auto& tm = TimeMgr::Instance();
    tm.Init();
    tm.StartBattle();
    setIncome(0);
    // Long enough to pass both midnight and a full minute, so neither the day check nor the minute
    // tick ran.
    steps(400, 0.25);  // 100 s
    EXPECT_TRUE(bus.daily.empty());
    EXPECT_TRUE(bus.countdowns.empty());
    EXPECT_TRUE(bus.missions.empty());
    EXPECT_EQ(tm.CountMinute(), 0);
    EXPECT_FALSE(prefs().hasKey("CountMinute"));
    // The change is still made when play next starts.
    tm.StartBattle();
    EXPECT_EQ(bus.daily.size(), 1u);
}

TEST_F(ClockTest, FirstSecondTickComesOnFirstCountedFrame) {
    auto& tm = TimeMgr::Instance();
    tm.Init();
    setIncome(0);
    steps(10, 0.25);
    setIncome(0.5);
    // A frame of 0.01 s is enough, so the first tick does not wait for a second of income to build
    // up. The 2.5 s without income moved the wall clock only, hence 11:59:57.49 to go, cut to 57.
    step(0.01);
    ASSERT_EQ(bus.countdowns.size(), 1u);
    EXPECT_EQ(bus.countdowns[0], "11:59:57");  // 12:00:02.51 local, UTC zone
}

TEST_F(ClockTest, FrameStepBeforeInitMakesNoDayChange) {
    // The frame step runs before start-up has read the saved day.
    setIncome(1);
    step(0.25);
    // The tick itself still sends its countdown; only the day change is held back.
    EXPECT_EQ(bus.countdowns.size(), 1u);
    EXPECT_TRUE(bus.daily.empty());
    EXPECT_EQ(capResets(), 0);
}

TEST_F(ClockTest, MinuteTickDropsTheRemainder) {
    auto& tm = TimeMgr::Instance();
    prefs().setInt("CountMinute", 5);
    tm.Init();
    setIncome(3);
    steps(239, 0.25);  // 59.75 s
    EXPECT_TRUE(bus.missions.empty());
    step(0.33);  // 60.08 s: tick, the 0.08 s above the minute are lost
    ASSERT_EQ(bus.missions.size(), 1u);
    EXPECT_EQ(bus.missions[0].type, game::MissionType::PlayTime);
    // The message carries the one minute just played and not the running total, which stands at 6.
    EXPECT_EQ(bus.missions[0].value, 1.0);
    EXPECT_EQ(bus.missions[0].id, 0);
    EXPECT_EQ(tm.CountMinute(), 6);
    EXPECT_EQ(prefs().getInt("CountMinute", -1), 6);

    steps(239, 0.25);
    step(0.2);  // 59.95 s since the tick; with the remainder kept it would be 60.03
    EXPECT_EQ(bus.missions.size(), 1u);
    // Brings the time since the last tick to 60.2 s, which is enough for the second one.
    step(0.25);
    EXPECT_EQ(bus.missions.size(), 2u);
    EXPECT_EQ(prefs().getInt("CountMinute", -1), 7);
}

TEST_F(ClockTest, SecondTickDropsTheRemainder) {
    auto& tm = TimeMgr::Instance();
    tm.Init();
    setIncome(1);
    step(0.25);  // first counted frame ticks at once
    ASSERT_EQ(bus.countdowns.size(), 1u);
    steps(3, 0.25);
    step(0.33);  // 1.08 s: tick, 0.08 lost
    EXPECT_EQ(bus.countdowns.size(), 2u);
    steps(3, 0.25);
    // With the lost 0.08 s kept, this would be 1.03 s and would tick already.
    step(0.2);  // 0.95 s
    EXPECT_EQ(bus.countdowns.size(), 2u);
    step(0.1);
    EXPECT_EQ(bus.countdowns.size(), 3u);
}

// Offsets are minutes from UTC: the base one holds until transitionUtc and the new one from then
// on. The saved day is a local midnight, while nowUtc is in UTC.
struct ZoneCase {
    const char* name;
    int baseOffset;
    int64_t transitionUtc;
    int newOffset;
    const char* savedDay;
    int64_t nowUtc;
    int changes;
};
void PrintTo(const ZoneCase& c, std::ostream* os) { *os << c.name; }

class ClockCalendarDays : public ClockGame, public ::testing::WithParamInterface<ZoneCase> {};

// The day change follows the calendar, not elapsed hours.
TEST_P(ClockCalendarDays, DaylightSavingDays) {
    const ZoneCase& c = GetParam();
    wall->setZone(c.baseOffset, {{c.transitionUtc, c.newOffset}});
    wall->set(c.nowUtc);
    returningPlayer(c.savedDay);
    auto& tm = TimeMgr::Instance();
    tm.Init();
    tm.StartBattle();
    EXPECT_EQ(static_cast<int>(bus.daily.size()), c.changes);
    EXPECT_EQ(capResets(), c.changes);
}

// In spring, midnight of 9 March is 05:00 UTC and the next midnight 04:00 UTC, 23 hours later. In
// autumn, midnight of 2 November is 04:00 UTC; 24.5 hours later, at 04:30 UTC, it is still 23:30
// of the same local day. Counting a day as 24 hours would fail the first and the third case.
INSTANTIATE_TEST_SUITE_P(Clock, ClockCalendarDays,
                         ::testing::Values(
                             // The 23-hour spring-forward day: 23 h 0 min 30 s after its midnight it is the next day.
                             ZoneCase{"SpringForwardDayStillCounts", -300, utcMs(2025, 3, 9, 7), -240,
                                      "3/9/2025 12:00:00 AM", utcMs(2025, 3, 10, 4, 0, 30), 1},
                             ZoneCase{"SpringForwardSameDay", -300, utcMs(2025, 3, 9, 7), -240, "3/9/2025 12:00:00 AM",
                                      utcMs(2025, 3, 10, 3, 59, 0), 0},
                             // The 25-hour fall-back day: more than 24 h after its midnight it is still the same day.
                             ZoneCase{"FallBackDayNotCountedTwice", -240, utcMs(2025, 11, 2, 6), -300,
                                      "11/2/2025 12:00:00 AM", utcMs(2025, 11, 3, 4, 30), 0},
                             ZoneCase{"FallBackNextDay", -240, utcMs(2025, 11, 2, 6), -300, "11/2/2025 12:00:00 AM",
                                      utcMs(2025, 11, 3, 5, 0, 1), 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ClockTest, CountdownToTheNextLocalDay) {
    struct Row {
        int64_t nowUtc;
        const char* text;
    } rows[] = {
        {utcMs(2025, 3, 10, 12), "12:00:00"},
        {utcMs(2025, 3, 10, 23, 59, 59), "00:00:01"},
        {utcMs(2025, 3, 10, 23, 59, 59, 500), "00:00:00"},
        {utcMs(2025, 3, 10, 0, 0, 1), "23:59:59"},
    };
    returningPlayer("3/10/2025 12:00:00 AM");
    auto& tm = TimeMgr::Instance();
    tm.Init();
    for (auto& r : rows) {
        // The last row sets the clock back from the end of the day to its start, which must not
        // count as a change either.
        wall->set(r.nowUtc);
        EXPECT_EQ(tm.GetNexDayIntervalDes(), r.text) << r.nowUtc;
    }
    EXPECT_TRUE(bus.daily.empty());
    // Past midnight the check inside the countdown makes the change and reads zero once.
    wall->set(utcMs(2025, 3, 11, 0, 0, 5));
    EXPECT_EQ(tm.GetNexDayIntervalDes(), "00:00:00");
    EXPECT_EQ(bus.daily.size(), 1u);
    // With the change made, the countdown aims at the following midnight: 86400 - 5 seconds.
    EXPECT_EQ(tm.GetNexDayIntervalDes(), "23:59:55");
}

}  // namespace

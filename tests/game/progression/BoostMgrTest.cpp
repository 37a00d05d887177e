#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "game/config/RefBoost.h"
#include "game/core/LocalSave.h"
#include "game/core/Send.h"
#include "game/core/TimeMgr.h"
#include "game/progression/BoostMgr.h"
#include "game/progression/GuideMgr.h"
#include "game/raid/ChooseSoldierWindow.h"
#include "game/raid/EnemyMgr.h"
#include "game/raid/SoldiersWindow.h"
#include "tests/support/GameFixture.h"

namespace {

using game::BoostMgr;
using game::BoostType;
using game::Send;
using game::SendType;

// Counts the boost messages and keeps the last BoostTime payload.
struct BoostProbe {
    int mulChanges = 0;
    int backpackChanges = 0;
    int flyShown = 0;
    std::vector<std::pair<BoostType, int64_t>> ticks;

    void OnMul(const game::Args&) { ++mulChanges; }
    void OnBackpack(const game::Args&) { ++backpackChanges; }
    void OnShowFly(const game::Args&) { ++flyShown; }
    void OnBoostTime(const game::Args& a) {
        BoostType type{};
        int64_t left = 0;
        float mul = 0;
        ASSERT_EQ(a.size(), 3u);
        ASSERT_TRUE(game::ArgAt(a, 0, type));
        ASSERT_TRUE(game::ArgAt(a, 1, left));
        ASSERT_TRUE(game::ArgAt(a, 2, mul));
        ticks.emplace_back(type, left);
    }
};

class BoostMgrTest : public testing_support::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        // Hand-made rows: item 1 is a 100-second x2, item 2 a 300-second x4, item 3 a 50-second x10.
        putRow(1, BoostType::Boost_x2, 2.0f, 100);
        putRow(2, BoostType::Boost_x4, 4.0f, 300);
        putRow(3, BoostType::Boost_x10, 10.0f, 50);
        Send::RegisterMsg(SendType::TotalBoostMulChange, game::Listener<&BoostProbe::OnMul>(&probe));
        Send::RegisterMsg(SendType::BoostBackpackChange, game::Listener<&BoostProbe::OnBackpack>(&probe));
        Send::RegisterMsg(SendType::ShowFlyReward, game::Listener<&BoostProbe::OnShowFly>(&probe));
        Send::RegisterMsg(SendType::BoostTime, game::Listener<&BoostProbe::OnBoostTime>(&probe));
    }

    static void putRow(int index, BoostType type, float mul, int time) {
        auto row = std::make_unique<game::RefBoost>();
        row->Index = index;
        row->BoostType = type;
        row->Multiple = mul;
        row->Time = time;
        row->IconStr = "icon" + std::to_string(index);
        game::RefBoost::cacheMap().put(index, std::move(row));
    }

    static BoostMgr& mgr() { return BoostMgr::Instance(); }
    static int64_t now() { return game::TimeMgr::GetTimeStamp(true); }
    // Buys one item of the kind and uses it at once.
    static void use(int index) { mgr().AddBoost(index, true, false); }

    // One frame of `dt` seconds on the frame clock and the device clock (the frame clock caps a frame at 1/3 s).
    void tick(double dt = kFrame) {
        wall->advance(static_cast<int64_t>(dt * 1000.0 + 0.5));
        eng->frame(dt);
        mgr().Update();
    }
    void ticks(int n, double dt) {
        for (int i = 0; i < n; ++i) tick(dt);
    }
    // n seconds of quarter-second frames (exact in binary, so 60 s of frames add up to exactly 60).
    void seconds(int n) { ticks(4 * n, kFrame); }

    static constexpr double kFrame = 0.25;

    BoostProbe probe;
};

TEST_F(BoostMgrTest, RunningBoostsAddTheirMultiples) {
    struct Case {
        const char* name;
        std::vector<int> items;
        float mul;
        std::string des;
    };
    const std::vector<Case> cases = {
        {"none runs", {}, 1.0f, ""},
        {"x2 alone", {1}, 2.0f, "x2"},
        {"x2 and x4 add up, they do not multiply", {1, 2}, 6.0f, "x6"},
        {"three kinds", {1, 2, 3}, 16.0f, "x16"},
        {"a second x2 only lengthens its timer", {1, 1}, 2.0f, "x2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        mgr().Init();
        for (int i : c.items) use(i);
        EXPECT_FLOAT_EQ(mgr().GetTotalMul(), c.mul);
        EXPECT_EQ(mgr().GetBoostMulDes(), c.des);
        // Let everything run out before the next case.
        wall->advance(3600 * 1000LL);
        seconds(1);
        EXPECT_FLOAT_EQ(mgr().GetTotalMul(), 1.0f);
        mgr().Clear();
    }
}

TEST_F(BoostMgrTest, AnEndedBoostLeavesTheSumAtTheNextOneSecondTick) {
    mgr().Init();
    use(1);  // x2, 100 s
    use(2);  // x4, 300 s
    ASSERT_FLOAT_EQ(mgr().GetTotalMul(), 6.0f);
    probe.mulChanges = 0;

    wall->advance(100 * 1000LL);  // x2's end is reached, but no tick has come yet
    EXPECT_FLOAT_EQ(mgr().GetTotalMul(), 6.0f);
    ticks(59, 1.0 / 60.0);  // just under a second of frames: still no tick
    EXPECT_FLOAT_EQ(mgr().GetTotalMul(), 6.0f);
    ticks(2, 1.0 / 60.0);
    EXPECT_FLOAT_EQ(mgr().GetTotalMul(), 4.0f);
    EXPECT_EQ(probe.mulChanges, 1);
    EXPECT_FALSE(mgr().GetTimer(BoostType::Boost_x2)->inUse);

    ticks(120, 1.0 / 60.0);  // later ticks change nothing more
    EXPECT_EQ(probe.mulChanges, 1);
    EXPECT_FLOAT_EQ(mgr().GetTotalMul(), 4.0f);
}

TEST_F(BoostMgrTest, UsingAnItemLengthensWhatIsLeftOrStartsFromNow) {
    mgr().Init();
    const int64_t t0 = now();
    use(2);  // x4, 300 s
    auto* timer = mgr().GetTimer(BoostType::Boost_x4);
    EXPECT_EQ(timer->TotalTime(), t0 + 300);
    EXPECT_EQ(timer->LastTime(), t0);

    // 100 s left: another item adds its 300 s to them.
    wall->advance(200 * 1000LL);
    const int64_t t1 = now();
    use(2);
    EXPECT_EQ(timer->TotalTime() - t1, 100 + 300);
    EXPECT_EQ(timer->LastTime(), t0) << "a running boost keeps its last-seen time";

    // Expired long ago: the next item counts from now.
    wall->advance(1000 * 1000LL);
    const int64_t t2 = now();
    use(2);
    EXPECT_EQ(timer->TotalTime(), t2 + 300);
    EXPECT_EQ(timer->LastTime(), t2);
    EXPECT_TRUE(timer->inUse);

    // Both times are saved at once as decimal text under the type's name.
    EXPECT_EQ(prefs().getString("BoostTotalTime_Boost_x4", ""), std::to_string(t2 + 300));
    EXPECT_EQ(prefs().getString("BoostLastTime_Boost_x4", ""), std::to_string(t2));
}

TEST_F(BoostMgrTest, ARestartResumesOnlyBoostsWhoseEndLiesAhead) {
    struct Case {
        const char* name;
        std::string totalText;
        bool running;
        float mul;
        bool parseError;
    };
    const int64_t t = now();
    const std::vector<Case> cases = {
        {"end ahead: runs at once", std::to_string(t + 50), true, 2.0f, false},
        {"end passed while closed: idle", std::to_string(t - 50), false, 1.0f, false},
        {"end exactly now: idle", std::to_string(t), false, 1.0f, false},
        {"never used", "0", false, 1.0f, false},
        // Unreadable text counts as never used and start-up goes on.
        {"unreadable text", "x", false, 1.0f, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        logs.clear();
        prefs().setString("BoostTotalTime_Boost_x2", c.totalText);
        mgr().Init();
        auto* timer = mgr().GetTimer(BoostType::Boost_x2);
        EXPECT_EQ(timer->inUse, c.running);
        EXPECT_FLOAT_EQ(mgr().GetTotalMul(), c.mul);
        EXPECT_EQ(logs.contains("BoostTotalTime_Boost_x2 parse error: x"), c.parseError);
        if (c.parseError) {
            EXPECT_EQ(timer->TotalTime(), 0);
        }
        mgr().Clear();
    }
}

TEST_F(BoostMgrTest, SaveGameStampsEveryTimerAndGetUseTimeDicListsWhatWasLeft) {
    mgr().Init();
    use(2);  // x4, 300 s
    wall->advance(50 * 1000LL);
    use(3);  // x10, 50 s: ends first
    use(1);  // x2, 100 s
    wall->advance(10 * 1000LL);
    const int64_t t = now();
    Send::SendMsg(SendType::SaveGame);

    for (auto& timer : mgr().timerList) {
        SCOPED_TRACE(std::string(engine::enumName(timer->type)));
        EXPECT_EQ(timer->LastTime(), t);
        EXPECT_EQ(prefs().getString("BoostLastTime_" + std::string(engine::enumName(timer->type)), ""),
                  std::to_string(t));
    }
    // Ascending by seconds left at the save; never-used timers are left out.
    const std::vector<std::pair<float, int64_t>> expected = {{10.0f, 40}, {2.0f, 90}, {4.0f, 240}};
    EXPECT_EQ(mgr().GetUseTimeDic(), expected);

    // A boost that ended before the save is not listed any more.
    wall->advance(45 * 1000LL);
    Send::SendMsg(SendType::SaveGame);
    const std::vector<std::pair<float, int64_t>> later = {{2.0f, 45}, {4.0f, 195}};
    EXPECT_EQ(mgr().GetUseTimeDic(), later);
}

TEST_F(BoostMgrTest, EqualTimesLeftKeepTimerOrder) {
    // Saved by an earlier run: x10 and x2 both had 60 s left at the last save.
    const int64_t t = now();
    for (const char* name : {"Boost_x10", "Boost_x2"}) {
        prefs().setString(std::string("BoostTotalTime_") + name, std::to_string(t + 60));
        prefs().setString(std::string("BoostLastTime_") + name, std::to_string(t));
    }
    mgr().Init();
    const std::vector<std::pair<float, int64_t>> expected = {{2.0f, 60}, {10.0f, 60}};
    EXPECT_EQ(mgr().GetUseTimeDic(), expected);
}

// The device clock is trusted, so setting it back lengthens a running boost.
TEST_F(BoostMgrTest, ClockSetBackAnHourLengthensTheRunningBoost) {
    mgr().Init();
    use(2);  // x4, 300 s
    seconds(10);
    auto* timer = mgr().GetTimer(BoostType::Boost_x4);
    const int64_t end = timer->TotalTime();
    const int64_t leftBefore = timer->OffestTime;
    ASSERT_EQ(leftBefore, 290);

    wall->advance(-3600 * 1000LL);
    seconds(1);  // the next one-second tick; the device clock moved 1 s on as well
    EXPECT_EQ(timer->TotalTime(), end);
    EXPECT_EQ(timer->OffestTime, leftBefore + 3600 - 1);
    EXPECT_TRUE(timer->inUse);
    ASSERT_FALSE(probe.ticks.empty());
    EXPECT_EQ(probe.ticks.back(), std::make_pair(BoostType::Boost_x4, leftBefore + 3600 - 1));
}

// A device clock set before 1970 gives negative Unix times, which lie before the end 0 of a boost never used.
TEST_F(BoostMgrTest, ADeviceClockBefore1970RunsNoUnusedBoost) {
    wall->set(kStartUtcMs - 1798500000LL * 1000LL);
    ASSERT_LT(now(), 0);
    mgr().Init();
    seconds(2);
    for (auto& timer : mgr().timerList) {
        SCOPED_TRACE(std::string(engine::enumName(timer->type)));
        EXPECT_FALSE(timer->Used());
        EXPECT_FALSE(timer->inUse);
    }
    EXPECT_FLOAT_EQ(mgr().GetTotalMul(), 1.0f);
    // Saved and restarted on the same clock: still nothing runs, and offline earnings see no boost.
    Send::SendMsg(SendType::SaveGame);
    EXPECT_TRUE(mgr().GetUseTimeDic().empty());
    mgr().Clear();
    mgr().Init();
    EXPECT_FLOAT_EQ(mgr().GetTotalMul(), 1.0f);
    EXPECT_EQ(mgr().GetTimer(BoostType::Boost_x2)->GetChange(), 0);

    // A boost used on that clock runs for its own time from now, not until the clock reaches 1970.
    const int64_t start = now();
    use(1);  // x2, 100 s
    auto* x2 = mgr().GetTimer(BoostType::Boost_x2);
    EXPECT_EQ(x2->TotalTime(), start + 100);
    EXPECT_FLOAT_EQ(mgr().GetTotalMul(), 2.0f);
    seconds(101);
    EXPECT_FALSE(x2->inUse);
    EXPECT_FLOAT_EQ(mgr().GetTotalMul(), 1.0f);
}

TEST_F(BoostMgrTest, ItemsAreCountedSavedAndRefusedWhenMissing) {
    prefs().setInt("BoostBackpack_2", 3);
    mgr().Init();
    EXPECT_EQ(mgr().GetInfo(2)->BoostBackpack(), 3);

    // Bought without using it: one more, saved, announced.
    mgr().AddBoost(1, false, true);
    EXPECT_EQ(mgr().GetInfo(1)->BoostBackpack(), 1);
    EXPECT_EQ(prefs().getInt("BoostBackpack_1", -1), 1);
    EXPECT_EQ(probe.backpackChanges, 1);
    EXPECT_FLOAT_EQ(mgr().GetTotalMul(), 1.0f);

    // Using more than owned changes nothing.
    mgr().GetInfo(2)->Use(4);
    EXPECT_TRUE(logs.contains("Not much boost_2"));
    EXPECT_EQ(mgr().GetInfo(2)->BoostBackpack(), 3);
    EXPECT_FALSE(mgr().GetTimer(BoostType::Boost_x4)->inUse);

    // Using several adds the row's time once.
    const int64_t t = now();
    mgr().GetInfo(2)->Use(2);
    EXPECT_EQ(mgr().GetInfo(2)->BoostBackpack(), 1);
    EXPECT_EQ(mgr().GetTimer(BoostType::Boost_x4)->TotalTime(), t + 300);

    // An index missing from the table: nothing, not even a log line.
    logs.clear();
    probe.backpackChanges = 0;
    mgr().AddBoost(99, true, true);
    EXPECT_EQ(mgr().GetInfo(99), nullptr);
    EXPECT_EQ(probe.backpackChanges, 0);
    EXPECT_TRUE(logs.lines().empty());
}

TEST_F(BoostMgrTest, ATypeWithoutRowRunsAtMultipleOneThroughAddTime) {
    mgr().Init();
    auto* timer = mgr().GetTimer(BoostType::Boost_x1000);
    ASSERT_NE(timer, nullptr);
    EXPECT_FLOAT_EQ(timer->multiple, 1.0f);
    use(1);
    mgr().AddTime(BoostType::Boost_x1000, 30);
    EXPECT_FLOAT_EQ(mgr().GetTotalMul(), 3.0f);
    EXPECT_EQ(mgr().timerList.size(), 9u);
}

class BoostMgrFlyTest : public BoostMgrTest {
protected:
    void SetUp() override {
        BoostMgrTest::SetUp();
        game::GuideMgr::Instance().OpenGuide(game::GuideType::FlyReward);
        mgr().Init();
    }
};

TEST_F(BoostMgrFlyTest, TheFlyingRewardComesAfterSixtyCountedSeconds) {
    seconds(59);
    EXPECT_EQ(probe.flyShown, 0);
    seconds(1);
    EXPECT_EQ(probe.flyShown, 1);
    EXPECT_TRUE(mgr().IsShowFly());

    // While it is out the clock stands still.
    seconds(200);
    EXPECT_EQ(probe.flyShown, 1);

    // Hidden: the next 60 s start counting.
    Send::SendMsg(SendType::HideFlyReward);
    EXPECT_FALSE(mgr().IsShowFly());
    seconds(59);
    EXPECT_EQ(probe.flyShown, 1);
    seconds(1);
    EXPECT_EQ(probe.flyShown, 2);
}

// This fixture has no window templates: a window counts as open while its name is in the open list.
void markOpen(const std::string& name, bool on) {
    auto& open = game::WindowMgr::Instance().openNow;
    std::erase(open, name);
    if (on) open.push_back(name);
}

TEST_F(BoostMgrFlyTest, TheClockHoldsWhileSomethingBlocksIt) {
    struct Case {
        const char* name;
        void (*block)(bool on);
    };
    const std::vector<Case> cases = {
        {"guide below FlyReward",
         [](bool on) {
             game::GuideMgr::Instance().OpenGuide(on ? game::GuideType::Farm : game::GuideType::FlyReward);
         }},
        {"raid attack",
         [](bool on) {
             game::EnemyMgr::Instance().fightState = on ? game::EnemyFightState::Attack : game::EnemyFightState::None;
         }},
        {"guardian list window open", [](bool on) { markOpen(game::SoldiersWindow::kName, on); }},
        {"guardian choice window open", [](bool on) { markOpen(game::ChooseSoldierWindow::kName, on); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        probe.flyShown = 0;
        mgr().curShowFlyTime = 0.0f;
        seconds(30);
        c.block(true);
        seconds(300);
        EXPECT_EQ(probe.flyShown, 0);
        EXPECT_NEAR(mgr().curShowFlyTime, 30.0f, 1e-3f) << "the count keeps its value";
        c.block(false);
        seconds(29);
        EXPECT_EQ(probe.flyShown, 0);
        seconds(1);
        EXPECT_EQ(probe.flyShown, 1);
        Send::SendMsg(SendType::HideFlyReward);
    }
}

}  // namespace

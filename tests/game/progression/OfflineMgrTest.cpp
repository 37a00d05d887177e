/*
 * Moves the fixture's clock between a leave, OnPause(true), and a return, OnPause(false), and
 * checks what time is counted, announced, shown in the window and paid. Config rows and saved
 * values go in first, then start() initialises the managers, then the income is set and the player
 * leaves. Table cases begin with fresh(), which puts a new context on an emptied store and
 * registers the probe again. The coin fixture adds the shipped tables and a real factory, whose
 * balance shows the payment. Its restart() keeps the store and so plays a new process.
 */
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "game/config/RefBoost.h"
#include "game/config/RefCEO.h"
#include "game/config/RefCEOSkill.h"
#include "game/config/RefDataMgr.h"
#include "game/core/GameContext.h"
#include "game/core/Send.h"
#include "game/core/TimeMgr.h"
#include "game/economy/FactoryMgr.h"
#include "game/factory_windows/FloorCardWindow.h"
#include "game/progression/BoostMgr.h"
#include "game/progression/CEOMgr.h"
#include "game/progression/GuideMgr.h"
#include "game/progression/OfflineMgr.h"
#include "game/ui/WindowMgr.h"
#include "tests/support/GameFixture.h"

namespace {

using game::OfflineMgr;
using game::Send;
using game::SendType;

// Records the two messages of a counted return.
struct OfflineProbe {
    // One entry per message in order of arrival, so comparing with a one-element vector also
    // proves that the message came once.
    std::vector<int64_t> gains;
    std::vector<int64_t> exp;

    // Both messages must carry exactly one argument readable as int64_t. If it cannot be read, the
    // expectation fails and the probe records 0 instead of stopping the test.
    static int64_t Seconds(const game::Args& a) {
        int64_t t = 0;
        EXPECT_EQ(a.size(), 1u);
        EXPECT_TRUE(game::ArgAt(a, 0, t));
        return t;
    }
    void OnGain(const game::Args& a) { gains.push_back(Seconds(a)); }
    void OnExp(const game::Args& a) { exp.push_back(Seconds(a)); }
};

// One CEO (index 1) with one skill of the given type and bonus, at the given level; level 0 = not hired.
void putCEO(game::CEOSkillType type, float add, int level, engine::Prefs& prefs) {
    // Used after fresh() and before start(), so that the rows and the saved level are in place
    // when CEOMgr::Init runs. The bonus grows with the level: Add 0.1 at level 5 gives 0.5.
    auto skill = std::make_unique<game::RefCEOSkill>();
    skill->Index = 1;
    skill->CEOSkillType = type;
    skill->Add = add;
    game::RefCEOSkill::cacheMap().put(1, std::move(skill));
    auto ceo = std::make_unique<game::RefCEO>();
    ceo->Index = 1;
    ceo->Skills = "1";
    ceo->Cost = 10;
    game::RefCEO::cacheMap().put(1, std::move(ceo));
    prefs.setInt("CEOLv_1", level);
}

class OfflineMgrTest : public testing_support::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        listen();
    }

    // The listeners hold the address of probe and are registered with the current context, so each
    // new context needs this call again. Assigning to probe is fine, since its address stays the
    // same.
    void listen() {
        Send::RegisterMsg(SendType::OfflineTimeGain, game::Listener<&OfflineProbe::OnGain>(&probe));
        Send::RegisterMsg(SendType::AddSoldierOfflineExp, game::Listener<&OfflineProbe::OnExp>(&probe));
    }

    // The managers the offline logic reads, in start-up order, with the Collect guide open.
    void start() {
        // A return made while the guide stands below Collect is skipped, so without this step the
        // counted cases would receive no message.
        game::GuideMgr::Instance().OpenGuide(game::GuideType::Collect);
        game::CEOMgr::Instance().Init();
        game::BoostMgr::Instance().Init();
        mgr().Init();
    }

    // A new game on an empty store (for each case of a table).
    void fresh() {
        // The old context is destroyed first. A plain assignment would build the new one while the
        // old one still existed.
        ctx.reset();
        ctx = std::make_unique<game::GameContext>();
        prefs().deleteAll();
        probe = {};
        listen();
    }

    static OfflineMgr& mgr() { return OfflineMgr::Instance(); }
    static int64_t now() { return game::TimeMgr::GetTimeStamp(true); }
    // The clock takes milliseconds. A negative number of seconds sets it back, as the clock cases
    // do.
    void away(int64_t seconds) { wall->advance(seconds * 1000); }
    const std::vector<std::string>& opened() { return game::WindowMgr::Instance().opened; }

    OfflineProbe probe;
};

TEST_F(OfflineMgrTest, CountedTimeAwayIsCappedByTheCEOsAwayTime) {
    // The cap is 300 s plus 60 s for each point of AwayTime: a bonus of 5 gives 300 + 300 = 600,
    // and 0.99 gives 300 + 59.4 = 359.4, cut to 359. The cap works upwards only, so a clock set
    // back by 50 s yields -50 and not 0.
    struct Case {
        const char* name;
        bool left;
        int64_t awaySeconds;
        std::optional<float> awayTimeTotal;  // one CEO at level 1 with that AwayTime bonus
        int64_t counted;
    };
    const std::vector<Case> cases = {
        {"never left", false, 7200, std::nullopt, 0},
        {"clock set back", true, -50, std::nullopt, -50},
        {"just under the cap", true, 299, std::nullopt, 299},
        {"at the cap", true, 300, std::nullopt, 300},
        {"two hours", true, 7200, std::nullopt, 300},
        {"AwayTime 5: ten minutes", true, 7200, 5.0f, 600},
        {"AwayTime 5, away less", true, 450, 5.0f, 450},
        {"AwayTime 0.99: 359.4 truncated", true, 7200, 0.99f, 359},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        if (c.awayTimeTotal) putCEO(game::CEOSkillType::AwayTime, *c.awayTimeTotal, 1, prefs());
        start();
        // Without this call there is no leave time to count from, and the first case expects 0
        // despite the 7200 s that pass.
        if (c.left) mgr().OnPause(true);
        away(c.awaySeconds);
        EXPECT_EQ(mgr().CountOffTime(), c.counted);
    }
}

TEST_F(OfflineMgrTest, TheShareOfIncomeGrowsWithAwayProfit) {
    start();
    EXPECT_FLOAT_EQ(mgr().GetOffTimeRewardMul(), 0.1f);

    fresh();
    putCEO(game::CEOSkillType::AwayProfit, 0.1f, 5, prefs());
    start();
    // The bonus is summed over levels, 5 * 0.1 = 0.5, and raises the base share by half: 0.1 * 1.5
    // = 0.15.
    EXPECT_FLOAT_EQ(game::CEOMgr::Instance().GetTypeAddition(game::CEOSkillType::AwayProfit), 0.5f);
    EXPECT_FLOAT_EQ(mgr().GetOffTimeRewardMul(), 0.15f);
}

TEST_F(OfflineMgrTest, CountBoostRewardFollowsTheBoostsAsTheyRunOut) {
    struct Boost {
        const char* type;
        int64_t left;  // seconds left at the last save
    };
    // Multipliers of boosts running together are added, and time without a boost counts once. In
    // the 1000 s case x2 and x4 give 10 * 6 * 100 = 6000, x4 alone gives 10 * 4 * 200 = 8000, and
    // the last 700 s give 7000, together 21000. That case lists the longer boost first, so the
    // result may not depend on the boosts being given in order of their end.
    struct Case {
        const char* name;
        std::vector<Boost> boosts;
        int64_t time;
        double expected;
    };
    // Income 10 per second throughout.
    const std::vector<Case> cases = {
        {"no boost", {}, 300, 3000.0},
        {"x2 100 s and x4 300 s over 1000 s", {{"Boost_x4", 300}, {"Boost_x2", 100}}, 1000, 21000.0},
        {"x2 outlasting the absence", {{"Boost_x2", 500}}, 300, 10.0 * 2 * 300},
        {"x2 ending inside the absence", {{"Boost_x2", 100}}, 300, 10.0 * (2 * 100 + 200)},
        {"absence ending in the second segment",
         {{"Boost_x2", 100}, {"Boost_x4", 300}},
         200,
         10.0 * 6 * 100 + 10.0 * 4 * 100},
        {"absence ending as the boost ends", {{"Boost_x2", 100}}, 100, 10.0 * 2 * 100},
        {"two boosts ending together", {{"Boost_x2", 100}, {"Boost_x10", 100}}, 150, 10.0 * 12 * 100 + 10.0 * 50},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        int index = 1;
        for (auto [type, mul] : {std::pair{game::BoostType::Boost_x2, 2.0f}, std::pair{game::BoostType::Boost_x4, 4.0f},
                                 std::pair{game::BoostType::Boost_x10, 10.0f}}) {
            // The rows have to exist before start() brings up BoostMgr. The Time of 1800 does not
            // enter the expected sums, which rest on the saved seconds left.
            auto row = std::make_unique<game::RefBoost>();
            row->Index = index;
            row->BoostType = type;
            row->Multiple = mul;
            row->Time = 1800;
            game::RefBoost::cacheMap().put(index++, std::move(row));
        }
        // Saved by the last run: the save was at now, each boost had `left` seconds to go.
        for (const auto& b : c.boosts) {
            // The difference between the two stamps is the time left. The clock does not move
            // between here and start(), so the boost still has all of it when the count is made.
            prefs().setString(std::string("BoostTotalTime_") + b.type, std::to_string(now() + b.left));
            prefs().setString(std::string("BoostLastTime_") + b.type, std::to_string(now()));
        }
        start();
        EXPECT_DOUBLE_EQ(mgr().CountBoostReward(10.0, c.time), c.expected);
    }
}

TEST_F(OfflineMgrTest, AReturnPaysTheFactoriesAndOpensTheWindowFromFiveMinutes) {
    // The window and the guardian message have different conditions. Both need at least 300
    // counted seconds, but the window also needs income, so the last case has the message without
    // the window. The gain message goes out in all five cases, even with the negative -3600.
    struct Case {
        const char* name;
        int64_t awaySeconds;
        double income;
        int64_t counted;
        bool window;
        bool guardianExp;
    };
    const std::vector<Case> cases = {
        {"two hours: capped, window and guardian EXP", 7200, 12.0, 300, true, true},
        {"exactly five minutes", 300, 12.0, 300, true, true},
        {"one second short: share only", 299, 12.0, 299, false, false},
        {"clock set back an hour", -3600, 12.0, -3600, false, false},
        {"nothing earns: no window, guardians still gain", 7200, 0.0, 300, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        // Several cases count 300 s, so a log line left by an earlier case could satisfy the check
        // on OffTime.
        logs.clear();
        start();
        game::FactoryMgr::Instance().FactorysPerSecondIncome = c.income;

        mgr().OnPause(true);
        // The leave time reaches the store during the pause call itself, as decimal text, so it is
        // there even if the process ends while the player is away.
        EXPECT_EQ(prefs().getString("OfflineDate", ""), std::to_string(now()));
        away(c.awaySeconds);
        mgr().OnPause(false);

        EXPECT_EQ(probe.gains, std::vector<int64_t>{c.counted});
        EXPECT_TRUE(logs.contains("OffTime :" + std::to_string(c.counted)));
        EXPECT_EQ(mgr().OfflineDate(), now()) << "a counted return starts the next count";
        // The whole list is compared, so a window case also fails if a second window opens.
        EXPECT_EQ(opened() == std::vector<std::string>{"OfflineWindow"}, c.window);
        EXPECT_EQ(probe.exp == std::vector<int64_t>{c.counted}, c.guardianExp);
        EXPECT_EQ(probe.exp.empty(), !c.guardianExp);
        if (c.window) {
            EXPECT_EQ(mgr().windowOffTime, c.counted);
            // The window's reward is the income for the whole counted time, without the 0.1 share:
            // 12 * 300 = 3600 with no boost running.
            EXPECT_DOUBLE_EQ(mgr().windowReward, c.income * static_cast<double>(c.counted));
        }
    }
}

TEST_F(OfflineMgrTest, ASkippedReturnKeepsTheLeaveTimeUntilTheNextLeave) {
    struct Case {
        const char* name;
        // A plain function pointer, so the lambdas below cannot capture and must reach the
        // managers through their instances. Passing true sets up the obstacle and false removes
        // it.
        void (*block)(bool on);
    };
    const std::vector<Case> cases = {
        {"floor-card window open",
         [](bool on) {
             auto& windows = game::WindowMgr::Instance();
             if (on)
                 windows.OpenWindow<game::FloorCardWindow>();
             else
                 windows.CloseWindow<game::FloorCardWindow>();
             ASSERT_EQ(game::FloorCardWindow::IsOpen(), on);
         }},
        {"guide below Collect",
         [](bool on) { game::GuideMgr::Instance().OpenGuide(on ? game::GuideType::None : game::GuideType::Collect); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        start();
        mgr().OnPause(true);
        const int64_t left = now();
        away(200);
        // The obstacle appears while the player is away and is in place when the return is
        // handled. A skipped return sends no gain and leaves the date untouched, both in the
        // manager and in the store.
        c.block(true);
        mgr().OnPause(false);
        EXPECT_TRUE(probe.gains.empty());
        EXPECT_EQ(mgr().OfflineDate(), left);
        EXPECT_EQ(prefs().getString("OfflineDate", ""), std::to_string(left));
        c.block(false);

        // The next leave overwrites the kept time, so only the second absence counts.
        away(30);
        // The skipped return left the first date standing. If this leave did not replace it, the
        // count would be 200 + 30 + 50 = 280 instead of 50.
        mgr().OnPause(true);
        away(50);
        mgr().OnPause(false);
        EXPECT_EQ(probe.gains, std::vector<int64_t>{50});
    }
}

TEST_F(OfflineMgrTest, NothingHappensBeforeInitButTheCallsAreCounted) {
    // start() is left out on purpose. The calls before Init write no date and send nothing, yet
    // the counters still rise.
    mgr().OnPause(true);
    mgr().OnPause(false);
    mgr().OnPause(false);
    EXPECT_FALSE(prefs().hasKey("OfflineDate"));
    EXPECT_TRUE(probe.gains.empty());
    EXPECT_EQ(mgr().pauses, 1);
    EXPECT_EQ(mgr().resumes, 2);
}

// An unreadable leave time counts as never left; start-up goes on.
TEST_F(OfflineMgrTest, AnUnreadableLeaveTimeCountsNothing) {
    // Stored before start(), because Init is where the saved text is parsed.
    prefs().setString("OfflineDate", "x");
    start();
    EXPECT_TRUE(mgr().hasInit);
    EXPECT_TRUE(logs.contains("OfflineDate parse error: x"));
    away(7200);
    mgr().OnPause(false);
    // The return is still announced, with 0 seconds, even though 7200 s passed.
    EXPECT_EQ(probe.gains, std::vector<int64_t>{0});
    EXPECT_TRUE(opened().empty());
}

// The coin a factory receives for the time away, through the factory manager, with the shipped tables.
class OfflineMgrCoinTest : public OfflineMgrTest {
protected:
    // The tables are loaded before the managers start, and the factory is looked up after
    // FactoryMgr::Init. The fixed income of 10 makes the expected coin simple to work out. A
    // failed ASSERT here ends boot() but not the calling test.
    void boot() {
        game::RefDataMgr::LoadAllNow();
        start();
        game::FactoryMgr::Instance().Init();
        factory = game::FactoryMgr::Instance().GetFacotryInfoFromID(1);
        ASSERT_NE(factory, nullptr);
        factory->FloorsPerSecondIncome = 10.0;
    }
    // A new process on the same store.
    void restart() {
        // The store and the clock carry on while the managers start anew. The factory pointer
        // belongs to the old context, so boot() has to fetch it again before it is used.
        ctx.reset();
        ctx = std::make_unique<game::GameContext>();
        listen();
        boot();
    }
    game::FactoryInfo* factory = nullptr;
};

// The boosts running at the leave count in the income integral and again in AddCoin while the
// timers have not been re-evaluated since the player left.
TEST_F(OfflineMgrCoinTest, OfflineCoinIsBoostedTwiceAfterABackgroundReturn) {
    // The coin is the 0.1 share of the boosted income, times the multiplier still held at payment.
    // With 100 s left the income sum is 10 * (2 * 100 + 200) = 4000 and the share 400. A
    // background return pays 800, since the x2 is still held, while a fresh start finds it ended
    // and pays 400.
    struct Case {
        const char* name;
        int64_t leftAtLeave;  // seconds the x2 has left when the player leaves
        bool freshStart;
        double coin;
    };
    const std::vector<Case> cases = {
        {"x2 outlasting 300 s away", 500, false, 0.1 * 10 * 2 * 300 * 2},
        {"x2 ending after 100 s, background return", 100, false, 0.1 * 10 * (2 * 100 + 200) * 2},
        {"x2 ending after 100 s, fresh start", 100, true, 0.1 * 10 * (2 * 100 + 200)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        boot();
        game::BoostMgr::Instance().AddBoost(1, true, false);  // the shipped x2: 1800 s
        ASSERT_FLOAT_EQ(game::BoostMgr::Instance().GetTotalMul(), 2.0f);
        // Uses up the boost before the leave: with 500 s wanted, 1300 of the 1800 s pass here.
        away(1800 - c.leftAtLeave);
        // Leaving as the game does it: the leave time, then the save.
        mgr().OnPause(true);
        Send::SendMsg(SendType::SaveGame);
        away(300);
        if (c.freshStart) restart();
        // Read after the possible restart, because restart() replaces the factory, and before the
        // return, which makes the payment.
        const double before = factory->Coin();
        mgr().OnPause(false);
        EXPECT_DOUBLE_EQ(factory->Coin() - before, c.coin);
    }
}

}  // namespace

// Raids on the shipped game: the wave and the fight, victory and its chest, defeat and its loss, and the faults
// that would lose a raid or corrupt a floor.
#include <algorithm>
#include <cmath>
#include <set>

#include "game/core/CurrencyMgr.h"
#include "game/core/ToolMgr.h"
#include "game/raid/AirSupportMgr.h"
#include "game/raid/AirSupportView.h"
#include "game/raid/EnemyVictoryWindow.h"
#include "game/raid/RewardTreasureWindow.h"
#include "tests/game/raid/RaidGame.h"
#include "tests/support/Ads.h"

using namespace game;
using raid_test::MsgCount;

namespace {

class RaidFightTest : public raid_test::RaidGame {};

TEST_F(RaidFightTest, WaveComesOnTheCountdownAndWaitsForFight) {
    start();
    // The first frames of play have counted: whole seconds left are truncated.
    EXPECT_EQ(raid().GetShowEnemyTimeDes(), "01:59");
    seconds(119.0);
    EXPECT_EQ(raid().FightState(), EnemyFightState::None);
    seconds(1.0);
    ASSERT_EQ(raid().FightState(), EnemyFightState::WaitAttack);
    EXPECT_EQ(raid().GetShowEnemyTimeDes(), "02:00");
    ASSERT_EQ(wave().size(), 3u);
    for (EnemyInfo* e : wave()) {
        EXPECT_EQ(e->State, EnemyState::WaitStart);
        EXPECT_FLOAT_EQ(e->curWaitTime, 0.35f * static_cast<float>(e->Index));
    }
    // The wave waits as long as it takes: no countdown, no fight.
    seconds(200.0);
    EXPECT_EQ(raid().FightState(), EnemyFightState::WaitAttack);
    for (EnemyInfo* e : wave()) EXPECT_EQ(e->State, EnemyState::WaitStart);
}

TEST_F(RaidFightTest, UndefendedFloorsFallAndTheirIncomeStops) {
    start();
    toWave();
    fight();
    // Index 2 arrives first (3.3 s), then lands on the first floor after its 0.2-s jump.
    seconds(3.55);
    EXPECT_EQ(floor(1).GetFloorFightState(), FloorFightState::WaitOccupy);
    const double coin = factory().Coin();
    // The first to time out takes the floor and jumps on; the others find it taken when their checks end.
    seconds(3.0);
    EXPECT_EQ(floor(1).GetFloorFightState(), FloorFightState::Occupy);
    seconds(0.8);
    for (EnemyInfo* e : wave()) EXPECT_EQ(e->FightFloorInfo, &floor(2)) << e->Index;
    EXPECT_EQ(factory().Coin(), coin);  // nothing produced during the fight
}

TEST_F(RaidFightTest, VictoryRaisesTheLevelAndTheChestPaysItsGoldOnce) {
    start({{"SAVE_SOLDIER_FACTORY_ID_101", int64_t{1}}, {"SAVE_SOLDIER_FLOOR_ID_101", int64_t{1}}});
    ASSERT_EQ(floor(1).UseSoldierInfo, &guardian(101));
    toWave();
    MsgCount msgs;
    msgs.listen({SendType::SoldierWin, SendType::EnemyWin});
    fight();  // fills the raid panel: the reward gold and the guardian's promised EXP
    const double reward = raid().rewardGold;
    const int64_t promised = guardian(101).rewardExp;
    ASSERT_GT(reward, 0.0);
    ASSERT_GT(promised, 0);
    seconds(6.0);
    ASSERT_EQ(msgs.count(SendType::SoldierWin), 1);
    EXPECT_EQ(msgs.count(SendType::EnemyWin), 0);
    EXPECT_EQ(raid().EnemyAttackLevel(), 2);
    EXPECT_EQ(app->engine().prefs().getInt(EnemyMgr::ENEMY_ATTACK_LEVEL, 0), 2);
    EXPECT_EQ(raid().FightState(), EnemyFightState::None);
    EXPECT_EQ(floor(1).GetFloorFightState(), FloorFightState::None);

    seconds(1.0);
    ASSERT_TRUE(RewardTreasureWindow::IsOpen());
    EXPECT_EQ(guardian(101).SoldierExp(), promised);  // granted when the chest shows
    const double gold = CurrencyMgr::Instance().Gold();
    ASSERT_EQ(call("raid.chest"), "");
    EXPECT_NEAR(CurrencyMgr::Instance().Gold(), gold + reward, 1.0);
    // A second press while the lid opens finds no button.
    EXPECT_NE(call("raid.chest"), "");
    seconds(1.0);
    EXPECT_NE(call("raid.chest"), "");
    seconds(0.35);
    ASSERT_EQ(call("raid.chest"), "");
    EXPECT_FALSE(RewardTreasureWindow::IsOpen());
    EXPECT_NEAR(CurrencyMgr::Instance().Gold(), gold + reward, 1.0);
    EXPECT_EQ(guardian(101).SoldierExp(), promised);
    // The wave is gone 1.5 s after the win.
    EXPECT_TRUE(wave().empty());
    msgs.stop({SendType::SoldierWin, SendType::EnemyWin});
}

TEST_F(RaidFightTest, DefeatTakesThirtySecondsOfIncomeFromGoldThenCoin) {
    // L = 30 s of the first mine's income; gold G and uncollected coin C as fractions of it.
    const struct {
        const char* name;
        double gold;
        double coin;
        double goldAfter;
        double coinAfter;
        double taken;
    } cases[] = {
        {"gold covers it", 2.0, 0.5, 1.0, 0.5, 1.0},
        {"gold, then coin", 0.25, 1.0, 0.0, 0.25, 1.0},
        {"not enough of either", 0.25, 0.5, 0.0, 0.0, 0.75},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        start();
        toWave();
        const double lose = factory().GetSecondRewardGold(30);
        ASSERT_GT(lose, 0.0);
        CurrencyMgr::Instance().SetGold(c.gold * lose);
        factory().SetCoin(c.coin * lose);
        MsgCount msgs;
        msgs.listen({SendType::MissionValueAdd});
        fight();
        for (int i = 0; i < 60 * 40 && raid().FightState() == EnemyFightState::Attack; ++i) frame();
        ASSERT_EQ(raid().FightState(), EnemyFightState::None);
        EXPECT_EQ(raid().EnemyAttackLevel(), 1);
        EXPECT_NEAR(CurrencyMgr::Instance().Gold(), c.goldAfter * lose, 1.0);
        EXPECT_NEAR(factory().Coin(), c.coinAfter * lose, 1.0);
        // Taken from the wallet as spending: the Spend missions count it.
        EXPECT_GE(msgs.count(SendType::MissionValueAdd), 1);
        msgs.stop({SendType::MissionValueAdd});
        // An ended raid ignores further defeat signals.
        Send::SendMsg(SendType::EnemySkipWin);
        EXPECT_NEAR(CurrencyMgr::Instance().Gold(), c.goldAfter * lose, 1.0);
        seconds(1.3);
        ASSERT_TRUE(EnemyVictoryWindow::IsOpen());
        EXPECT_EQ(EnemyVictoryWindow::Instance()->txtDes->text,
                  "-" + ToolMgr::Instance().ACNumToRound(c.taken * lose, 3));
        app.reset();
    }
}

TEST_F(RaidFightTest, RobberBackFromAnEarlierWaveDoesNotLoseTheNextRaid) {
    // The robbers wait on the undefended first floor, and die to taps in the middle of their 3-s check.
    start();
    toWave();
    fight();
    seconds(5.0);
    for (EnemyInfo* e : wave()) ASSERT_TRUE(e->isCheck) << e->Index;
    // The taps' message (the press on a robber's model is tested with the views).
    for (int i = 0; i < 4; ++i) Send::SendMsg(SendType::TapEnemy);
    ASSERT_EQ(raid().EnemyAttackLevel(), 2);
    seconds(2.0);
    WindowMgr::Instance().CloseWindow<RewardTreasureWindow>();

    // The same robbers run the next wave: none wins the raid during the run-in.
    MsgCount msgs;
    msgs.listen({SendType::EnemyWin});
    toWave();
    fight();
    seconds(4.1);
    EXPECT_EQ(msgs.count(SendType::EnemyWin), 0);
    EXPECT_EQ(raid().FightState(), EnemyFightState::Attack);
    msgs.stop({SendType::EnemyWin});
}

// Sorts the wave (as a guardian's aim does) whenever a robber is hurt.
struct Aimer {
    void OnHP(const Args&) { EnemyMgr::Instance().GetAliveEnemy(); }
};

TEST_F(RaidFightTest, OneTapHurtsEveryRobberOnceWhileTheWaveIsResorted) {
    start();
    toWave();
    fight();
    seconds(1.0);
    Aimer aimer;
    Send::RegisterMsg(SendType::EnemyHPChange, Listener<&Aimer::OnHP>(&aimer));
    Send::SendMsg(SendType::TapEnemy);
    Send::UnregisterMsg(SendType::EnemyHPChange, Listener<&Aimer::OnHP>(&aimer));
    ASSERT_EQ(wave().size(), 3u);
    // Running in, each robber takes the base tap damage of level 1: 30.
    for (EnemyInfo* e : wave()) EXPECT_EQ(e->Blood(), e->originBlood - 30) << e->Index;
}

TEST_F(RaidFightTest, WorldChangeTakesGuardiansOffTheirFloors) {
    start({{"SAVE_SOLDIER_FACTORY_ID_101", int64_t{1}},
           {"SAVE_SOLDIER_FLOOR_ID_101", int64_t{1}},
           {"SOLDIER_LEVEL_101", int64_t{20}}});
    ASSERT_EQ(floor(1).UseSoldierInfo, &guardian(101));
    // Level 20 gives guardian 101 its income skill on that floor.
    const double withSkill = floor(1).Gain();
    toWave();
    fight();
    seconds(1.0);
    Send::SendMsg(SendType::WorldChange, MakeArgs(1));
    EXPECT_EQ(raid().FightState(), EnemyFightState::None);
    EXPECT_TRUE(wave().empty());
    EXPECT_EQ(floor(1).UseSoldierInfo, nullptr);
    EXPECT_LT(floor(1).Gain(), withSkill);
    EXPECT_EQ(guardian(101).soldierState, SoldierState::Unlock);
    EXPECT_EQ(app->engine().prefs().getInt("SAVE_SOLDIER_FLOOR_ID_101", 0), -1);
}

TEST_F(RaidFightTest, GuardianFallsAndComesBackOnTheDeviceClock) {
    // Died 50 s before this start: 40 s of its wait are left.
    const int64_t start0 = 1741608000;
    start({{"SAVE_SOLDIER_FACTORY_ID_101", int64_t{1}},
           {"SAVE_SOLDIER_FLOOR_ID_101", int64_t{1}},
           {"SOLDIER_DEATH_TIME_101", std::to_string(start0 - 50)}});
    ASSERT_EQ(guardian(101).fightState, FightState::Death);
    wall().advance(39'000);
    seconds(1.1);
    EXPECT_EQ(guardian(101).fightState, FightState::Death);
    wall().advance(1'000);
    seconds(1.1);
    EXPECT_EQ(guardian(101).fightState, FightState::Idle);
    EXPECT_EQ(guardian(101).HP(), guardian(101).OriginHP);
    EXPECT_EQ(app->engine().prefs().getString("SOLDIER_DEATH_TIME_101", "?"), "0");
}

TEST_F(RaidFightTest, ALongPastDeathIsOverAtStart) {
    start({{"SOLDIER_DEATH_TIME_101", std::to_string(int64_t{1741608000} - 130)}});
    EXPECT_EQ(guardian(101).fightState, FightState::Idle);
    EXPECT_EQ(app->engine().prefs().getString("SOLDIER_DEATH_TIME_101", "?"), "0");
}

TEST_F(RaidFightTest, FailureExpCountsTheFightTimeOfTheWholeSeriesOfLosses) {
    // Level 61: the guardian falls within seconds and the raid is lost.
    start({{"SAVE_SOLDIER_FACTORY_ID_101", int64_t{1}},
           {"SAVE_SOLDIER_FLOOR_ID_101", int64_t{1}},
           {"ENEMY_ATTACK_LEVEL", int64_t{61}}});
    float total = 0.0f;
    int64_t exp = 0;
    for (int raidNo = 0; raidNo < 2; ++raidNo) {
        SCOPED_TRACE(raidNo);
        toWave();
        fight();
        for (int i = 0; i < 60 * 40 && raid().FightState() == EnemyFightState::Attack; ++i) frame();
        ASSERT_EQ(raid().FightState(), EnemyFightState::None);
        const float fought = guardian(101).curAttackTime;
        EXPECT_GT(fought, total);
        total = fought;
        seconds(1.3);
        ASSERT_TRUE(EnemyVictoryWindow::IsOpen());
        // Paid on all the seconds fought since the last win, the earlier raid's again.
        const int64_t paid = static_cast<int64_t>(std::floor(total * 2.5f * 0.5f));
        exp += paid;
        EXPECT_EQ(guardian(101).SoldierExp(), exp);
        ASSERT_EQ(call("raid.close"), "");
        guardian(101).Relive();
    }
}

TEST_F(RaidFightTest, AirSupportLastsOneRaid) {
    start({{"ENEMY_BE_TAP_COUNT", int64_t{3}}});
    toWave();
    ASSERT_EQ(call("airsupport"), "");
    frames(testing_support::kAdFrames);
    auto& air = AirSupportMgr::Instance();
    ASSERT_TRUE(air.IsAirSupport());
    fight();
    ASSERT_TRUE(air.itemView);
    EXPECT_EQ(air.itemView->floorInfo, &floor(1));
    EXPECT_EQ(air.itemView->State, AirSupportState::FlyToTarget);
    seconds(2.05);
    EXPECT_EQ(air.itemView->State, AirSupportState::Use);
    // No guardian anywhere: the helicopter alone wins the raid.
    for (int i = 0; i < 60 * 20 && raid().FightState() == EnemyFightState::Attack; ++i) frame();
    EXPECT_EQ(raid().EnemyAttackLevel(), 2);
    EXPECT_FALSE(air.IsAirSupport());
    // It plays its leave, flies off and hides.
    seconds(3.5);
    EXPECT_EQ(air.itemView->State, AirSupportState::None);
}

TEST_F(RaidFightTest, AirSupportOutlivesARaidLostWithoutItsMessage) {
    start({{"ENEMY_BE_TAP_COUNT", int64_t{3}}});
    toWave();
    ASSERT_EQ(call("airsupport"), "");
    frames(2);
    fight();
    seconds(1.0);
    // A robber view without its floor view ends the raid without the robbers' win message.
    Send::SendMsg(SendType::EnemySkipWin);
    EXPECT_EQ(raid().FightState(), EnemyFightState::None);
    EXPECT_TRUE(AirSupportMgr::Instance().IsAirSupport());
}

}  // namespace

/*
 * Checks what a floor earns and costs, how it is unlocked, levelled and prestiged, how its
 * products run, and how raids and resets affect it. Each test fills the tables and any saved keys
 * first, then calls start(), because the managers read both while starting. A floor is then placed
 * in a state with setFloor or brought there by TryUnlock and TryUpgrade. Two clocks drive it:
 * tick() passes frame time for production and the once-a-second check, advanceWall() moves the
 * wall clock that countdowns are measured against. Bus messages, missions, the wallet and
 * LocalSave show the outcome.
 */
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "game/config/RefAntique.h"
#include "game/economy/AntiqueMgr.h"
#include "game/economy/FloorCardMgr.h"
#include "game/economy/ProductInfo.h"
#include "game/economy/ResetWorldMgr.h"
#include "game/raid/EnemyMgr.h"
#include "game/raid/SoldierInfo.h"
#include "tests/game/economy/FactoryTestSupport.h"
#include "tests/support/MissionProbe.h"

using namespace game;
using econ_test::argAt;
using econ_test::BusLog;

namespace {

// The single-precision constants of the gain, widened to double.
constexpr double k085f = 0.85000002384185791;
constexpr double k094f = 0.93999999761581421;

class FloorInfoTest : public econ_test::EconomyFixture {
protected:
    // Puts a floor at a level and prestige directly (as a restored save would) and refreshes its values.
    FloorInfo& setFloor(int floorID, int level, int prestige = 0) {
        // RefreshData comes last so that the derived values see both the new level and the new
        // prestige. Nothing is paid or announced. Level 0 leaves State as it was, so this helper
        // cannot lock a floor that is already built.
        FloorInfo& f = floor(floorID);
        f.SetLevel(level);
        f.SetPrestigeLv(prestige);
        if (level > 0) f.State = FloorState::Unlock;
        f.RefreshData();
        return f;
    }
};

// ---------------------------------------------------------------------------------------------------------------
// Formulas

struct GainCase {
    int floorID;
    int level;
    int prestige;
    double expected;
};

// Gain is 2 x 10^(floor id - 1) x (10 + 7 x (level - 1)), times the grind factor, times
// 2^prestige. The power of ten follows the id over all factories, while the grind power follows
// the position inside the factory: floor 13 at level 2 and prestige 1 gives 2 x 10^12 x 17 x
// 0.85f^3 x 2.
TEST_F(FloorInfoTest, GainPerProductByFloorLevelAndPrestige) {
    standardTables();
    start();
    const GainCase cases[] = {
        {1, 0, 0, 0.0},
        {1, 1, 0, 20.0},                                        // 2 x 10^0 x 10
        {2, 3, 0, 480.0},                                       // 2 x 10 x (10 + 7 x 2), grind 1 below 3
        {3, 1, 0, 2000.0 * k085f * k085f * k085f},              // 0.85f^3 from position 3 on
        {10, 25, 0, 2e9 * 178.0 * std::pow(k085f, 10)},         // top floor at the top level
        {1, 1, 2, 80.0},                                        // prestige 2: x 2^2
        {13, 2, 1, 2e12 * 17.0 * k085f * k085f * k085f * 2.0},  // ground floor + 2 of factory 2
    };
    for (const auto& c : cases) {
        FloorInfo& f = setFloor(c.floorID, c.level, c.prestige);
        EXPECT_DOUBLE_EQ(f.Gain(), c.expected) << "floor " << c.floorID << " level " << c.level;
    }
    // The grind factor is the single-precision 0.85, not the double one.
    setFloor(3, 1);
    // The two constants differ by about 3 parts in 10^8, far more than the few units in the last
    // place that EXPECT_DOUBLE_EQ allows, so a change of precision would fail the table above as
    // well.
    EXPECT_NE(floor(3).Gain(), 2000.0 * 0.85 * 0.85 * 0.85);
}

// Rate 10 still uses 0.85f to the power of its own rate. From 11 on the factor is 0.94f to the
// tenth power, whatever the rate: 2 x 10^3 x 10 = 20000 times that. The row is changed before
// start() so that the floor is set up with it.
TEST_F(FloorInfoTest, GrindRateAboveTenUsesTheFixedPower) {
    standardTables();
    RefFloor::cacheMap().find(4)->GrindRate = 11;
    start();
    EXPECT_DOUBLE_EQ(setFloor(4, 1).Gain(), 20000.0 * std::pow(k094f, 10));
}

// The bonuses multiply one another, each as 1 + its value: 1.5 for the price research, 1.25 for
// revenue, 1.4 for the card and 2.5 for the antique.
TEST_F(FloorInfoTest, GainMultipliersFromResearchAntiqueCardAndReset) {
    standardTables();
    addResearch(1, ProfitType::ProductPrice, 0.5f, 1);
    addResearch(2, ProfitType::Revenue, 0.25f, 1);
    auto antique = std::make_unique<RefAntique>();
    antique->AntiqueIndex = 3;
    antique->ProductMul = 1.5f;
    RefAntique::cacheMap().put(3, std::move(antique));
    AntiqueMgr::Instance().Init();
    auto card = std::make_unique<FloorCardInfo>();
    card->m_floorCardProfit = 0.4f;
    card->m_floorCardID = 77;
    // The info is put under its floor id directly, so floor 6 finds a card without
    // FloorCardMgr::Init and its tables. The id 77 matches no product row and can only come from
    // the card.
    FloorCardMgr::Instance().infoDic[6] = std::move(card);
    start();

    // Revenue counts for the three lowest positions only.
    EXPECT_DOUBLE_EQ(setFloor(1, 1).Gain(), 20.0 * 1.5 * 1.25);
    EXPECT_DOUBLE_EQ(setFloor(4, 1).Gain(), 20000.0 * std::pow(k085f, 4) * 1.5);
    // 1 + 0.4f in single precision is 1.3999999761581421.
    EXPECT_DOUBLE_EQ(setFloor(6, 1).Gain(), 2e6 * std::pow(k085f, 6) * 1.3999999761581421 * 1.5);
    EXPECT_EQ(floor(6).GetProductID(), 77);

    FloorInfo& f1 = floor(1);
    // SetAntique takes effect at once, without a RefreshData from the caller, and saves itself.
    // The saved key ends in the floor id followed by the factory id.
    f1.SetAntique(3);
    EXPECT_DOUBLE_EQ(f1.Gain(), 20.0 * 2.5 * 1.5 * 1.25);
    EXPECT_EQ(f1.GetProductID(), 3);
    EXPECT_EQ(LocalSave::GetInt("FLOOR_ANTIQUE_1_1", -1), 3);

    // While the world is being reset, a refresh gives a gain of 0 even for a built floor with
    // bonuses.
    ResetWorldMgr::Instance().IsReset = true;
    f1.RefreshData();
    EXPECT_EQ(f1.Gain(), 0.0);
}

struct CostCase {
    int floorID;
    int level;
    int prestige;
    double unlock;
    double upgrade;
};

// Above the ground floor the unlock price is 10^(id + 1) x 2 x (3 x n + 1), with n the position of
// the floor below: floor 5 gives 10^6 x 2 x 13. Neither level nor prestige changes it. The upgrade
// price is 10^id x 12 x position x level x 2^prestige, so floor 5 at level 2 asks 10^5 x 12 x 5 x
// 2 = 1.2e7.
TEST_F(FloorInfoTest, UnlockAndUpgradeCosts) {
    standardTables();
    start();
    const CostCase cases[] = {
        {1, 0, 0, 0.0, 0.0},         // the first floor is free; level 0 costs nothing to raise
        {1, 1, 0, 0.0, 120.0},       // 10 x 4 x 1 x 3 x 1
        {2, 0, 0, 8000.0, 0.0},      // 10^3 x 2 x (3 x 1 + 1)
        {5, 2, 0, 2e6 * 13, 1.2e7},  // 10^6 x 2 x (3 x 4 + 1); 10^5 x 12 x 5 x 2
        {5, 2, 1, 2e6 * 13, 2.4e7},  // prestige doubles the upgrade price
        {11, 0, 0, 62e12, 0.0},      // ground floor of another factory: 62 x 10^(11+1)
        {21, 0, 0, 62e22, 0.0},      // the next world's first ground floor is not free from here
        {10, 24, 0, 2e11 * 28, 1e10 * 12 * 10 * 24},
    };
    for (const auto& c : cases) {
        FloorInfo& f = setFloor(c.floorID, c.level, c.prestige);
        EXPECT_DOUBLE_EQ(f.GetUnlockCost(), c.unlock) << "floor " << c.floorID;
        EXPECT_DOUBLE_EQ(f.GetUpgradeCost(), c.upgrade) << "floor " << c.floorID;
    }
}

TEST_F(FloorInfoTest, GroundFloorOfTheWorldsStartFactoryIsFree) {
    standardTables();
    // The world is written to the save before start(), which is when it is read. Factory 3 then
    // opens the current world and floor 21 costs nothing, where the cost table above shows 62e22
    // for it in world 100. Floor 1 stays free in either world.
    LocalSave::SetInt(FactoryMgr::CUR_WORLD_ID_KEY, 101);
    start();
    EXPECT_EQ(floor(21).GetUnlockCost(), 0.0);
    EXPECT_EQ(floor(1).GetUnlockCost(), 0.0);
    EXPECT_DOUBLE_EQ(floor(31).GetUnlockCost(), 62e32);
}

TEST_F(FloorInfoTest, UnlockCostIsZeroWithoutThePreviousRow) {
    addWorld(100, 1, 1);
    addProducts();
    // The rows are made by hand to leave out floor 4. The price of floor 5 depends on that row and
    // falls to 0, while floor 6 finds row 5 and costs 10^7 x 2 x (3 x 5 + 1).
    for (int id : {1, 2, 3, 5, 6}) {
        auto row = std::make_unique<RefFloor>();
        row->FloorID = id;
        row->Factory = 1;
        row->GrindRate = id;
        RefFloor::cacheMap().put(id, std::move(row));
    }
    start();
    EXPECT_EQ(floor(5).GetUnlockCost(), 0.0);
    EXPECT_DOUBLE_EQ(floor(6).GetUnlockCost(), 1e7 * 2 * 16);
}

// A product takes 2 / speed seconds, and income per second is the gain divided by that time: 20 /
// 4 = 5 at level 1. The open boost triples it to 15.
TEST_F(FloorInfoTest, ProductTimeAndPerSecondIncome) {
    standardTables();
    RefProduct::cacheMap().find(2)->Speed = 1.25f;
    start();
    FloorInfo& f = floor(1);
    EXPECT_EQ(f.ProductTime(), 0.0f);  // level 0 leaves it untouched
    EXPECT_EQ(f.GetPerSecondIncome(), 0.0);
    setFloor(1, 1);
    EXPECT_FLOAT_EQ(f.ProductTime(), 4.0f);  // 2 / 0.5
    EXPECT_DOUBLE_EQ(f.GetPerSecondIncome(), 5.0);
    mgr().BoostOpen = true;
    EXPECT_DOUBLE_EQ(f.GetPerSecondIncome(), 15.0);
    mgr().BoostOpen = false;
    setFloor(1, 2);
    EXPECT_FLOAT_EQ(f.ProductTime(), 1.6f);  // 2 / 1.25
    // The multiplier compares with speed 0.5: 1.25 / 0.5 = 2.5.
    EXPECT_FLOAT_EQ(f.GetSpeedMul(), 2.5f);
}

TEST_F(FloorInfoTest, MissingProductRowUsesTheBaseSpeed) {
    addWorld(100, 1, 1);
    addFactory(1);
    addProducts(0.5f, 2);  // the speed table stops at level 2
    start();
    setFloor(1, 2);
    EXPECT_FLOAT_EQ(floor(1).ProductTime(), 4.0f);
    // Level 3 has no row, so speed 0.55 is used instead of carrying on with the 0.5 of level 2.
    // That gives about 3.64 s against the 4 s checked above.
    setFloor(1, 3);
    EXPECT_FLOAT_EQ(floor(1).ProductTime(), 2.0f / 0.55f);
}

TEST_F(FloorInfoTest, UnlockWaitAndLevelBarSteps) {
    // The waits are minutes, counted from the ground floor up, so the sixth and seventh entries
    // belong to floors 6 and 7. Floors past the end of the list are not given a wait here.
    standardTables({0, 0, 0, 0, 0, 4, 5});
    start();
    EXPECT_FLOAT_EQ(floor(6).TotalUnlockTime, 4.0f);
    EXPECT_FLOAT_EQ(floor(7).TotalUnlockTime, 5.0f);
    EXPECT_FLOAT_EQ(floor(2).TotalUnlockTime, 0.0f);

    // The first three steps are five levels wide, but the one starting at level 15 runs for ten:
    // level 16 is (16 - 15) / 10 = 0.1 and level 24 is 0.9. Level 25 shows a full bar and step 5.
    struct Step {
        int level;
        float progress;
        int step;
    };
    // Float division inside each five-level step: level 6 is 0.2 of the way, not 0.
    const Step steps[] = {{0, 0.0f, 1},  {4, 0.8f, 1},  {5, 0.0f, 2},  {6, 0.2f, 2},
                          {15, 0.0f, 4}, {16, 0.1f, 4}, {24, 0.9f, 4}, {25, 1.0f, 5}};
    for (const auto& s : steps) {
        FloorInfo& f = setFloor(2, s.level);
        EXPECT_FLOAT_EQ(f.GetStepProgress(), s.progress) << "level " << s.level;
        EXPECT_EQ(f.GetShowStep(), s.step) << "level " << s.level;
    }
}

TEST_F(FloorInfoTest, SmallQueries) {
    standardTables();
    start();
    // GetFloorIndex counts from 0 and GetFloorIndexFromAll from 1. Despite its name, the second
    // also counts inside the factory: floor 13 gives 3, not 13.
    EXPECT_EQ(floor(1).GetFloorIndex(), 0);
    EXPECT_EQ(floor(10).GetFloorIndex(), 9);
    EXPECT_EQ(floor(10).GetFloorIndexFromAll(), 10);
    EXPECT_EQ(floor(13).GetFloorIndexFromAll(), 3);
    // IsFreeFloor is true for a ground floor and says nothing about its price; floor 11 costs
    // 62e12 in the cost table.
    EXPECT_TRUE(floor(11).IsFreeFloor());
    EXPECT_FALSE(floor(12).IsFreeFloor());
    EXPECT_EQ(floor(23).GetPos(), "3-3");
    EXPECT_EQ(floor(23).GetFloorName(), "Floor_1");  // the current factory's floor name
    EXPECT_EQ(floor(2).GetPrestigeSoldier(3), 3.0);
    EXPECT_DOUBLE_EQ(floor(2).GetPrestigeProfit(3), 8.0);
}

// ---------------------------------------------------------------------------------------------------------------
// Unlock, countdown and skip

TEST_F(FloorInfoTest, UnlockWithoutWaitPaysOnceAndBuilds) {
    standardTables();
    start(10000.0);
    testing_support::MissionProbe probe;
    probe.listenMissions();
    BusLog bus;
    bus.listen({SendType::FloorUnlock});

    setFloor(1, 1);
    FloorInfo& f = floor(2);
    ASSERT_TRUE(f.TryUnlock(false, false));
    EXPECT_EQ(f.State, FloorState::Unlock);
    EXPECT_EQ(f.Level(), 1);
    EXPECT_EQ(wallet().Gold(), 2000.0);
    // Counts the Spend missions to show that one build means one payment: 10000 - 8000 leaves
    // 2000.
    int spends = 0;
    for (auto& m : probe.missions) spends += m.type == MissionType::Spend;
    EXPECT_EQ(spends, 1);
    ASSERT_EQ(bus.count(SendType::FloorUnlock), 1);
    EXPECT_EQ(argAt<int>(bus.last(SendType::FloorUnlock)->args, 0), 2);
    // Built floors do not unlock again; the wallet is short for the next one.
    EXPECT_FALSE(f.TryUnlock(false, false));
    // Floor 3 asks 1e4 x 2 x 7 = 140000. A refused unlock must leave the wallet as it was.
    EXPECT_FALSE(floor(3).TryUnlock(false, false));
    EXPECT_EQ(wallet().Gold(), 2000.0);
}

TEST_F(FloorInfoTest, UnlockWithWaitPaysAtTheStartAndAgainAtTheBuild) {
    // The price is paid when the countdown starts and once more when the floor is built.
    standardTables({0, 0, 2});
    start(1e6);
    testing_support::MissionProbe probe;
    probe.listenMissions();
    BusLog bus;
    bus.listen({SendType::RefreshFloorView, SendType::CheckUnlockTimeChange});
    setFloor(1, 1);
    setFloor(2, 1);

    FloorInfo& f = floor(3);
    const double cost = 1e4 * 2 * 7;
    ASSERT_DOUBLE_EQ(f.GetUnlockCost(), cost);
    // The result says whether the floor was built, not whether anything happened: this false has
    // already taken the price, saved the start second and begun the countdown. A caller must not
    // read it as "nothing charged".
    EXPECT_FALSE(f.TryUnlock(false, false));
    EXPECT_EQ(f.State, FloorState::WaitCutDown);
    EXPECT_EQ(f.UnlockTime(), startSecond());
    EXPECT_EQ(LocalSave::GetString("FLOOR_UNLOCK_TIME_3_1", ""), std::to_string(startSecond()));
    EXPECT_EQ(bus.count(SendType::RefreshFloorView), 1);
    EXPECT_EQ(wallet().Gold(), 1e6 - cost);

    // The check runs once a second of frame time against the wall clock.
    advanceWall(60);
    // Four frames of 0.25 s make up the one second that triggers a check. At that point 60 of the
    // 120 seconds have passed, hence progress 0.5.
    tick(4);
    EXPECT_EQ(bus.count(SendType::CheckUnlockTimeChange), 1);
    EXPECT_FLOAT_EQ(f.GetUnlockTimeProgress(), 0.5f);
    EXPECT_EQ(f.State, FloorState::WaitCutDown);
    advanceWall(60);
    // The wall clock has run out, but three frames are only 0.75 s since the last check. The state
    // changes with the fourth, so a countdown can end up to a second late.
    tick(3);
    EXPECT_EQ(f.State, FloorState::WaitCutDown);  // not yet checked
    tick(1);
    EXPECT_EQ(f.State, FloorState::CompleteCutDown);
    EXPECT_EQ(bus.count(SendType::RefreshFloorView), 2);

    // An ordinary floor stops at CompleteCutDown and needs this second call to be built. The call
    // clears the saved start and leaves 1000000 - 2 x 140000 = 720000.
    ASSERT_TRUE(f.TryUnlock(false, false));
    EXPECT_EQ(f.Level(), 1);
    EXPECT_EQ(f.UnlockTime(), 0);
    EXPECT_EQ(wallet().Gold(), 1e6 - 2 * cost);
    std::vector<double> spent;
    for (auto& m : probe.missions)
        if (m.type == MissionType::Spend) spent.push_back(m.value);
    EXPECT_EQ(spent, (std::vector<double>{cost, cost}));
}

TEST_F(FloorInfoTest, SkipTimeFlagBuildsAtOnce) {
    standardTables({0, 5});
    start(1e6);
    setFloor(1, 1);
    // With both flags set, the five-minute wait is passed over: no countdown starts, the price of
    // 8000 is taken once and IsAdUnlock is kept on the floor.
    ASSERT_TRUE(floor(2).TryUnlock(true, true));
    EXPECT_EQ(floor(2).Level(), 1);
    EXPECT_TRUE(floor(2).IsAdUnlock);
    EXPECT_EQ(wallet().Gold(), 1e6 - 8000);
}

TEST_F(FloorInfoTest, CountdownThatEndedWhileClosedCompletesOnTheFirstCheck) {
    standardTables({0, 0, 2});
    start(1e6);
    ASSERT_FALSE(floor(3).TryUnlock(false, false));
    // An hour goes by without a frame, well past the two-minute wait. The saved start second
    // brings the countdown back after the restart, but the floor stays in WaitCutDown until the
    // first check has run.
    advanceWall(3600);
    restart();
    EXPECT_EQ(floor(3).State, FloorState::WaitCutDown);
    tick(4);
    EXPECT_EQ(floor(3).State, FloorState::CompleteCutDown);
}

TEST_F(FloorInfoTest, GroundFloorBuildsItselfWhenTheWaitEndsAndTheCashIsThere) {
    standardTables({}, {30});
    const double cost = 62e12;
    // The wallet holds exactly one payment. Starting the countdown empties it, so the build at the
    // end cannot be paid yet.
    start(cost);
    BusLog bus;
    bus.listen({SendType::RefreshFloorView});
    FloorInfo& ground = floor(11);
    ASSERT_FALSE(ground.TryUnlock(false, false));
    EXPECT_EQ(wallet().Gold(), 0.0);

    // Over, but the wallet is short: it asks again every second.
    advanceWall(30 * 60);
    // Eight frames are two checks. Each one that finds the wait over but the cash short sends
    // another refresh, which together with the one from the start makes three.
    tick(8);
    EXPECT_EQ(ground.State, FloorState::WaitCutDown);
    EXPECT_EQ(bus.count(SendType::RefreshFloorView), 3);

    // The next check takes the second payment itself and leaves 5. No further TryUnlock is needed,
    // and the ground floor ends in Unlock instead of stopping at CompleteCutDown.
    wallet().SetGold(cost + 5);
    tick(4);
    EXPECT_EQ(ground.State, FloorState::Unlock);
    EXPECT_EQ(ground.Level(), 1);
    EXPECT_EQ(ground.UnlockTime(), 0);
    EXPECT_EQ(wallet().Gold(), 5.0);
}

TEST_F(FloorInfoTest, SkipWithDiamondsCostsFivePerRemainingMinute) {
    standardTables({0, 30});
    start(1e6);
    BusLog bus;
    bus.listen({SendType::FloorUpgrade, SendType::RefreshFloorView});
    setFloor(1, 1);
    FloorInfo& f = floor(2);
    EXPECT_FALSE(f.TrySkipUnlockTime(UnLockType::Diamond));  // no countdown yet
    ASSERT_FALSE(f.TryUnlock(false, false));

    // 30 minutes, 17.1 gone: 12.9 left -> 5 x 12 + 5.
    advanceWall(1026);
    EXPECT_DOUBLE_EQ(f.GetSkipUnlockTimeCost(), 65.0);
    // One diamond short of the price. The refused skip must change neither the diamonds nor the
    // countdown.
    wallet().SetDiamond(64);
    EXPECT_FALSE(f.CanSkipUnlockTime());
    EXPECT_FALSE(f.TrySkipUnlockTime(UnLockType::Diamond));
    EXPECT_EQ(wallet().Diamond(), 64.0);
    EXPECT_EQ(f.State, FloorState::WaitCutDown);

    wallet().SetDiamond(100);
    bus.clear();
    ASSERT_TRUE(f.TrySkipUnlockTime(UnLockType::Diamond));
    EXPECT_EQ(wallet().Diamond(), 35.0);
    EXPECT_EQ(f.State, FloorState::CompleteCutDown);
    // The log was cleared before the skip, so the refresh from the start of the countdown is not
    // in it. FloorUpgrade goes out with factory 1 and floor 2 although the level is still 0; a
    // listener cannot take it as proof of a level gained.
    EXPECT_EQ(bus.types(), (std::vector<SendType>{SendType::RefreshFloorView, SendType::FloorUpgrade}));
    EXPECT_EQ(argAt<int>(bus.entries[1].args, 0), 1);
    EXPECT_EQ(argAt<int>(bus.entries[1].args, 1), 2);
    EXPECT_EQ(f.Level(), 0);  // still to be built (and paid)
}

TEST_F(FloorInfoTest, SkipByAdPaysNothing) {
    standardTables({0, 30});
    start(1e6);
    setFloor(1, 1);
    ASSERT_FALSE(floor(2).TryUnlock(false, false));
    // Three diamonds would not pay for a skip with the full 30 minutes left, so success here shows
    // that the ad path does not look at the price.
    wallet().SetDiamond(3);
    ASSERT_TRUE(floor(2).TrySkipUnlockTime(UnLockType::AD));
    EXPECT_EQ(wallet().Diamond(), 3.0);
    EXPECT_EQ(floor(2).State, FloorState::CompleteCutDown);
}

TEST_F(FloorInfoTest, SkippedGroundFloorIsBuiltThroughTheLevelUpPath) {
    // SkipFloorUnlockTime and UnlockFloorSuccess go out, FloorUnlock does not; no second payment.
    standardTables({}, {30});
    start(62e12 + 100);
    // Factory 2 has to be the current one, because floors of other factories send no FloorUnlock
    // anyway. Only then does the count of 0 below say something about the skip path.
    mgr().SetCurFactoryID(2);
    BusLog bus;
    bus.listen({SendType::SkipFloorUnlockTime, SendType::UnlockFloorSuccess, SendType::FloorUnlock});
    ASSERT_FALSE(floor(11).TryUnlock(false, false));
    ASSERT_TRUE(floor(11).TrySkipUnlockTime(UnLockType::AD));
    EXPECT_EQ(floor(11).State, FloorState::Unlock);
    EXPECT_EQ(floor(11).Level(), 1);
    EXPECT_EQ(wallet().Gold(), 100.0);
    EXPECT_EQ(bus.count(SendType::SkipFloorUnlockTime), 1);
    EXPECT_EQ(bus.count(SendType::UnlockFloorSuccess), 1);
    EXPECT_EQ(bus.count(SendType::FloorUnlock), 0);
}

TEST_F(FloorInfoTest, WaitThatDropsToZeroDuringACountdownCompletes) {
    // No division by a zero wait; the countdown is over and the skip costs 5.
    standardTables({0, 0, 2});
    start(1e6);
    ASSERT_FALSE(floor(3).TryUnlock(false, false));
    // The row changes while the countdown runs, and RefreshData takes the new wait over into the
    // floor. Progress then reads 1, the skip price comes to 5 x 0 + 5, and the next check still
    // has to run before the state changes.
    RefFloor::cacheMap().find(3)->UnlockTime = 0.0f;
    floor(3).RefreshData();
    EXPECT_EQ(floor(3).GetUnlockTimeProgress(), 1.0f);
    EXPECT_EQ(floor(3).GetSkipUnlockTimeCost(), 5.0);
    tick(4);
    EXPECT_EQ(floor(3).State, FloorState::CompleteCutDown);
}

// ---------------------------------------------------------------------------------------------------------------
// Level-ups, build messages, prestige

TEST_F(FloorInfoTest, BuildingAFloorAnnouncesItInOrder) {
    standardTables();
    start(62e12);
    // Most of the messages below go out only for floors of the current factory, so factory 2 is
    // selected before its ground floor is built.
    mgr().SetCurFactoryID(2);
    BusLog bus;
    bus.listen({SendType::TrySetTotalSecondIncome, SendType::FloorUpgrade, SendType::UnlockFloorSuccess,
                SendType::MissionValueAdd, SendType::ShowNewFloor, SendType::FloorUnlock, SendType::ShowRate});
    ASSERT_TRUE(floor(11).TryUnlock(false, false));

    // The whole list is compared, so order counts and an extra message fails the test. ShowRate is
    // listened for and must not appear.
    const std::vector<SendType> expected = {SendType::MissionValueAdd,  // the payment (Spend)
                                            SendType::TrySetTotalSecondIncome,
                                            SendType::FloorUpgrade,
                                            SendType::UnlockFloorSuccess,
                                            SendType::MissionValueAdd,  // UnlockFactory
                                            SendType::ShowNewFloor,
                                            SendType::MissionValueAdd,
                                            SendType::MissionValueAdd,
                                            SendType::FloorUnlock};
    ASSERT_EQ(bus.types(), expected);
    // FloorUpgrade carries the factory id, then the floor id.
    EXPECT_EQ(argAt<int>(bus.entries[2].args, 0), 2);
    EXPECT_EQ(argAt<int>(bus.entries[2].args, 1), 11);
    const auto& success = bus.entries[3].args;
    EXPECT_EQ(argAt<int>(success, 0), 11);
    EXPECT_EQ(argAt<FloorState>(success, 1), FloorState::Unlock);
    EXPECT_EQ(argAt<int>(success, 2), 1);
    // The UnlockFactory mission carries the factory id twice, as value and as parameter.
    const auto& factoryMission = bus.entries[4].args;
    EXPECT_EQ(argAt<MissionType>(factoryMission, 0), MissionType::UnlockFactory);
    EXPECT_EQ(argAt<double>(factoryMission, 1), 2.0);
    EXPECT_EQ(argAt<int>(factoryMission, 2), 2);
    EXPECT_EQ(argAt<FloorInfo*>(bus.entries[5].args, 0), &floor(11));
    // The two floor missions count differently. ReachFloorAny carries the floor id over all
    // factories, 11, with parameter 0; ReachFloor carries the position inside the factory, 1, with
    // the factory id 2 as parameter.
    EXPECT_EQ(argAt<MissionType>(bus.entries[6].args, 0), MissionType::ReachFloorAny);
    EXPECT_EQ(argAt<double>(bus.entries[6].args, 1), 11.0);
    EXPECT_EQ(argAt<int>(bus.entries[6].args, 2), 0);
    EXPECT_EQ(argAt<MissionType>(bus.entries[7].args, 0), MissionType::ReachFloor);
    EXPECT_EQ(argAt<double>(bus.entries[7].args, 1), 1.0);
    EXPECT_EQ(argAt<int>(bus.entries[7].args, 2), 2);

    // Building the floor also moves the current floor forward, in memory and in the save. The new
    // level is saved under floor id and factory id.
    EXPECT_EQ(mgr().CurrentFloor(), 11);
    EXPECT_EQ(LocalSave::GetInt("CURRENT_FLOOR", 0), 11);
    EXPECT_EQ(LocalSave::GetInt("FLOOR_LEVEL_11_2", 0), 1);
    auto& analytics = eng->analytics();
    EXPECT_TRUE(analytics.sent("FactoryUnlock:0002"));
    EXPECT_TRUE(analytics.sent("FloorUnlock:0011"));
}

TEST_F(FloorInfoTest, FloorsOfAnotherFactoryBuildQuietly) {
    standardTables();
    start(1e14);
    setFloor(11, 1);  // factory 2 open, factory 1 current
    BusLog bus;
    // Floor 12 costs 10^13 x 2 x 4 = 8e13 and is paid for as usual. UnlockFloorSuccess is the one
    // message of these four that does not depend on the current factory.
    bus.listen({SendType::FloorUpgrade, SendType::ShowNewFloor, SendType::FloorUnlock, SendType::UnlockFloorSuccess});
    ASSERT_TRUE(floor(12).TryUnlock(false, false));
    EXPECT_EQ(wallet().Gold(), 1e14 - 8e13);
    EXPECT_EQ(bus.count(SendType::FloorUpgrade), 0);
    EXPECT_EQ(bus.count(SendType::ShowNewFloor), 0);
    EXPECT_EQ(bus.count(SendType::FloorUnlock), 0);
    EXPECT_EQ(bus.count(SendType::UnlockFloorSuccess), 1);
}

TEST_F(FloorInfoTest, LevelUpPaysAndRefreshesTheFactoryIncome) {
    standardTables();
    start(1000.0);
    setFloor(1, 1);
    // Brings the factory sum in line with the floor that setFloor placed by hand, so that the
    // change checked below comes from the level-up.
    factory(1).RefreshSecondIncome();
    FloorInfo& f = floor(1);
    ASSERT_TRUE(f.TryUpgrade());
    EXPECT_EQ(wallet().Gold(), 880.0);
    EXPECT_EQ(f.Level(), 2);
    // Level 2 gives 2 x (10 + 7) = 34 every 4 s. No other floor is built, so the factory sum and
    // the sum over all factories are both 8.5.
    EXPECT_DOUBLE_EQ(f.Gain(), 34.0);
    EXPECT_DOUBLE_EQ(factory(1).FloorsPerSecondIncome, 34.0 / 4.0);
    EXPECT_DOUBLE_EQ(mgr().FactorysPerSecondIncome, 34.0 / 4.0);
    wallet().SetGold(100);
    EXPECT_FALSE(f.TryUpgrade());  // 240 needed
    EXPECT_EQ(f.Level(), 2);
    // At level 25 the upgrade is refused whatever the wallet holds.
    setFloor(2, 25);
    EXPECT_TRUE(floor(2).IsMax());
    wallet().SetGold(1e30);
    EXPECT_FALSE(floor(2).TryUpgrade());
}

TEST_F(FloorInfoTest, RatingPromptWhileTheSecondFloorIsUnbuilt) {
    standardTables();
    start(1e6);
    BusLog bus;
    bus.listen({SendType::ShowRate});
    // The level is set to 14 and the last step made by a real upgrade, because the prompt comes
    // from the level-up and not from setting a level. Its price, 10 x 12 x 14 = 1680, is well
    // inside the wallet.
    setFloor(1, 14);
    ASSERT_TRUE(floor(1).TryUpgrade());
    ASSERT_EQ(bus.count(SendType::ShowRate), 1);
    EXPECT_EQ(argAt<int>(bus.last(SendType::ShowRate)->args, 0), 1);
    EXPECT_EQ(argAt<int>(bus.last(SendType::ShowRate)->args, 1), 15);

    // After a prestige the prompt is not sent again.
    floor(1).PrestigeUpgrade();
    ASSERT_TRUE(floor(1).TryUpgrade());
    EXPECT_EQ(bus.count(SendType::ShowRate), 1);

    setFloor(21, 3);  // another factory: never
    // UpgradeSuccess is called directly because TryUpgrade would fail on the price: floor 21 at
    // level 3 asks 10^21 x 12 x 3, far above the wallet.
    floor(21).UpgradeSuccess();
    EXPECT_EQ(bus.count(SendType::ShowRate), 1);
}

TEST_F(FloorInfoTest, PrestigeDoublesGainAndCostAndResetsTheLevel) {
    standardTables();
    start();
    BusLog bus;
    bus.listen({SendType::FloorPrestigeUpgrade});
    // Gains at levels 25 and 1 are read before the prestige, since it sets the level back to 1.
    // Afterwards the gain is twice that of level 1, a level factor of 2 x 10 against the 178 of
    // level 25, so a prestige costs income at first.
    FloorInfo& f = setFloor(23, 25);
    const double gain25 = f.Gain();
    setFloor(23, 1);
    const double gain1 = f.Gain();
    const double cost1 = f.GetUpgradeCost();
    setFloor(23, 25);

    f.PrestigeUpgrade();
    EXPECT_EQ(f.PrestigeLv(), 1);
    EXPECT_EQ(f.Level(), 1);
    EXPECT_EQ(f.State, FloorState::Unlock);
    EXPECT_DOUBLE_EQ(f.Gain(), 2 * gain1);
    EXPECT_DOUBLE_EQ(f.GetUpgradeCost(), 2 * cost1);
    EXPECT_LT(f.Gain(), gain25);
    EXPECT_EQ(LocalSave::GetInt("FLOOR_PRESTIGE_LEVEL_23_3", 0), 1);
    EXPECT_EQ(LocalSave::GetInt("FLOOR_LEVEL_23_3", 0), 1);
    ASSERT_EQ(bus.count(SendType::FloorPrestigeUpgrade), 1);
    EXPECT_EQ(argAt<FloorInfo*>(bus.entries[0].args, 0), &f);
    EXPECT_TRUE(eng->analytics().sent("PrestigeUp:0023_001"));
    EXPECT_FALSE(f.IsPrestigeMax());
    // The stored prestige is raised by hand to reach the limit; one prestige is not enough for
    // floor 23.
    f.SetPrestigeLv(3);
    EXPECT_TRUE(f.IsPrestigeMax());
}

TEST_F(FloorInfoTest, CompletionIsCheckedAtTheLastLevelAfterTheLastPrestige) {
    standardTables();
    start(1e300);
    mgr().SetCurWorldID(105);  // beyond the last world every check clears the game
    BusLog bus;
    bus.listen({SendType::TryResetWorld});

    // Starts one level below the top so that a real upgrade reaches level 25, where the completion
    // check belongs. The same climb is repeated below with prestige 1, and only that one asks for
    // the world reset.
    setFloor(1, 24, 0);
    ASSERT_TRUE(floor(1).TryUpgrade());
    EXPECT_EQ(bus.count(SendType::TryResetWorld), 0);  // prestige still open
    floor(1).PrestigeUpgrade();                        // the prestige itself checks nothing
    EXPECT_EQ(bus.count(SendType::TryResetWorld), 0);
    setFloor(1, 24, 1);
    ASSERT_TRUE(floor(1).TryUpgrade());
    EXPECT_EQ(bus.count(SendType::TryResetWorld), 1);
}

// ---------------------------------------------------------------------------------------------------------------
// Production

TEST_F(FloorInfoTest, ProductTakesThreeSecondsToCrossAndPaysTheGain) {
    // Sixteen frames of 0.25 s fill the 4 s timer. The new product takes its first move in that
    // same frame and needs 3 / 0.25 = 12 moves in all, so the gain arrives in frame 27.
    standardTables();
    start();
    setFloor(1, 1);
    FactoryInfo& f = factory(1);
    tick(15);
    EXPECT_TRUE(floor(1).ProductInfoList().empty());
    tick(1);  // 4 s: the first product starts and moves in the same frame
    ASSERT_EQ(floor(1).ProductInfoList().size(), 1u);
    ProductInfo* p = floor(1).ProductInfoList()[0];
    EXPECT_EQ(p->SID, "Product_0");
    EXPECT_EQ(p->State, ItemState::InUse);
    EXPECT_FLOAT_EQ(p->Progress, 0.25f / 3.0f);
    tick(10);
    EXPECT_EQ(f.Coin(), 0.0);
    tick(1);  // twelve moves of 0.25 s
    EXPECT_EQ(f.Coin(), 20.0);
    // A finished product leaves the floor's list and loses its floor and state, but the object
    // itself lives on, which is why p may still be read here.
    EXPECT_TRUE(floor(1).ProductInfoList().empty());
    EXPECT_EQ(p->State, ItemState::None);
    EXPECT_EQ(p->FloorInfo, nullptr);

    // Frame 32. The timer kept running while the first product crossed, so products start every 4
    // s and not every 4 s plus the crossing. Reusing the free object keeps the factory's total
    // list at one.
    tick(5);  // 8 s: the next product reuses the free one
    ASSERT_EQ(floor(1).ProductInfoList().size(), 1u);
    EXPECT_EQ(floor(1).ProductInfoList()[0], p);
    EXPECT_EQ(f.TotalProductList().size(), 1u);
}

TEST_F(FloorInfoTest, ProductionTimerDropsItsOvershoot) {
    standardTables();
    start();
    BusLog bus;
    bus.listen({SendType::AddAchievement});
    // AddAchievement goes out once for each product started, which makes it a counter of
    // production cycles. Thirteen frames of 0.3 s are only 3.9 s, so from zero each cycle needs
    // fourteen.
    setFloor(1, 1);
    // 0.3 s frames: 14 frames reach 4.2 s. Carrying 0.2 s over would start the second product one frame early.
    tick(14, 0.3);
    ASSERT_EQ(bus.count(SendType::AddAchievement), 1);
    const auto& a = bus.entries[0].args;
    EXPECT_EQ(argAt<AchievementType>(a, 0), AchievementType::Product);
    EXPECT_EQ(argAt<int>(a, 1), 31);
    EXPECT_EQ(argAt<int>(a, 2), 1);
    tick(13, 0.3);
    EXPECT_EQ(bus.count(SendType::AddAchievement), 1);
    tick(1, 0.3);
    EXPECT_EQ(bus.count(SendType::AddAchievement), 2);
}

TEST_F(FloorInfoTest, RaidFreezesProductionAndLosesTheFrameTime) {
    standardTables({0, 2});
    start(1e6);
    setFloor(1, 1);
    ASSERT_FALSE(floor(2).TryUnlock(false, false));
    tick(8);  // 2 s into the product timer
    const float before = floor(1).CurTime();
    // The raid stops both the product timer and the unlock check. Ten seconds of frames would
    // otherwise start products, and the 600 s of wall time is far beyond the two-minute wait.
    EnemyMgr::Instance().fightState = EnemyFightState::Attack;
    advanceWall(600);
    tick(40);
    EXPECT_EQ(floor(1).CurTime(), before);
    EXPECT_TRUE(floor(1).ProductInfoList().empty());
    EXPECT_EQ(floor(2).State, FloorState::WaitCutDown);  // no check during the raid

    EnemyMgr::Instance().fightState = EnemyFightState::None;
    // The raid is over, yet the floor's own fight state is enough to hold its timer still until
    // ResetFightState.
    floor(1).BeWaitOccupied();
    tick(40);
    EXPECT_EQ(floor(1).CurTime(), before);
    floor(1).ResetFightState();
    tick(4);
    EXPECT_EQ(floor(2).State, FloorState::CompleteCutDown);  // the wall clock ran on meanwhile
    // Eight frames since the release add 2 s to the 2 s from before the raid and complete one
    // product. The ten frozen seconds of each phase are never made up.
    tick(4);
    EXPECT_EQ(floor(1).ProductInfoList().size(), 1u);  // 2 s + 2 s
}

TEST_F(FloorInfoTest, ConveyorResearchShortensTheCrossingOnly) {
    // ConveyorSpeed 0.5 -> the product crosses in 2 s; income per second is unchanged.
    standardTables();
    addResearch(1, ProfitType::ConveyorSpeed, 0.5f, 1);
    start();
    setFloor(1, 1);
    EXPECT_FLOAT_EQ(floor(1).ConveyorSpeedMul, 1.5f);
    EXPECT_DOUBLE_EQ(floor(1).GetPerSecondIncome(), 5.0);
    // The product starts and makes its first move in frame 16. Six more frames bring it to seven
    // moves, 7 x 0.25 x 1.5 = 2.625 of 3; the eighth reaches 3 and pays. The production time stays
    // at 4 s, so the income figure does not change.
    tick(16);
    tick(6);
    EXPECT_EQ(factory(1).Coin(), 0.0);
    tick(1);  // eight moves of 0.25 s x 1.5
    EXPECT_EQ(factory(1).Coin(), 20.0);
}

TEST_F(FloorInfoTest, ProductOnAResetFloorFinishesOnceWhenRebuilt) {
    // The reset leaves products on the floor; they resume when it is built again.
    standardTables();
    start();
    setFloor(1, 1);
    // The product appears in frame 16 and has made four moves by frame 19, a third of the way.
    // Eight moves are left.
    tick(19);  // product made at 4 s, 1 s on the belt
    ASSERT_EQ(floor(1).ProductInfoList().size(), 1u);
    mgr().Reset();
    EXPECT_EQ(floor(1).State, FloorState::Lock);
    EXPECT_EQ(floor(1).ProductInfoList().size(), 1u);
    // A locked floor does not move its products: five seconds pass without a payment.
    tick(20);
    EXPECT_EQ(factory(1).Coin(), 0.0);
    ASSERT_TRUE(floor(1).TryUnlock(false, false));
    // The rebuilt floor makes the remaining eight moves and pays on the last. Two seconds are too
    // short for a new product, so the list is empty afterwards and the payment can only be the old
    // one.
    tick(7);
    EXPECT_EQ(factory(1).Coin(), 0.0);
    tick(1);
    EXPECT_EQ(factory(1).Coin(), 20.0);
    EXPECT_TRUE(floor(1).ProductInfoList().empty());
}

// ---------------------------------------------------------------------------------------------------------------
// Guardians and raid states

TEST_F(FloorInfoTest, GuardianAssignmentAndFightStates) {
    standardTables();
    start();
    BusLog bus;
    bus.listen({SendType::FloorInfoSoldierChange, SendType::FloorFightStateChange});
    FloorInfo& f = setFloor(12, 1);
    // The floor and the soldiers point at each other, and the soldiers are locals of this test.
    // RemoveSoldier clears both ends before they go out of scope.
    SoldierInfo a, b;
    f.AddSoldier(&a);
    EXPECT_EQ(a.CurFloorInfo, &f);
    f.AddSoldier(&b);  // the previous guardian is released
    EXPECT_EQ(a.CurFloorInfo, nullptr);
    EXPECT_EQ(f.UseSoldierInfo, &b);
    // Replacing a guardian sends one message for the new one and none for the release of the old,
    // so two assignments make two.
    ASSERT_EQ(bus.count(SendType::FloorInfoSoldierChange), 2);
    EXPECT_EQ(argAt<FloorInfo*>(bus.entries[0].args, 0), &f);
    EXPECT_FALSE(argAt<bool>(bus.entries[0].args, 1));
    EXPECT_EQ(f.GetTapDamage(), 30);  // raid level 1 x 3 + 27, no skill yet
    f.RemoveSoldier();
    EXPECT_EQ(f.UseSoldierInfo, nullptr);
    EXPECT_EQ(b.CurFloorInfo, nullptr);

    bus.clear();
    // Five calls give four messages: one for Defensed, none for its repeat, one for BeOccupied and
    // one for each reset. They carry the factory id and then the floor id.
    f.Defensed();
    f.Defensed();  // same state: nothing
    f.BeOccupied();
    f.ResetFightState();
    f.ResetFightState();  // the reset always announces
    ASSERT_EQ(bus.count(SendType::FloorFightStateChange), 4);
    EXPECT_EQ(argAt<int>(bus.entries[0].args, 0), 2);
    EXPECT_EQ(argAt<int>(bus.entries[0].args, 1), 12);
    EXPECT_EQ(f.GetFloorFightState(), FloorFightState::None);
}

TEST_F(FloorInfoTest, WorldResetClearsTheSavedFloor) {
    standardTables({0, 3});
    start(1e6);
    // The two floors cover different saved data: one is built, with prestige and an antique, the
    // other is in the middle of a countdown.
    setFloor(1, 7, 1);
    floor(1).SetAntique(2);
    ASSERT_FALSE(floor(2).TryUnlock(false, false));
    floor(1).Reset();
    floor(2).Reset();
    EXPECT_EQ(floor(1).Level(), 0);
    EXPECT_EQ(floor(1).PrestigeLv(), 0);
    EXPECT_EQ(floor(1).FloorAntique(), 0);
    EXPECT_EQ(floor(1).Gain(), 0.0);
    EXPECT_EQ(floor(1).CurStepLevel, 1);
    EXPECT_EQ(floor(2).State, FloorState::Lock);
    // The saved start is overwritten with "0"; a removed key would read as "x". If the old second
    // stayed in the save, the countdown would come back after a restart.
    EXPECT_EQ(LocalSave::GetString("FLOOR_UNLOCK_TIME_2_1", "x"), "0");
    // Loads the floors again from the save, which shows that the reset reached the stored values
    // and not just the objects in memory.
    restart();
    EXPECT_EQ(floor(1).Level(), 0);
    EXPECT_EQ(floor(2).State, FloorState::Lock);
}

}  // namespace

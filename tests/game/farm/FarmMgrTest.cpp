/*
 * Tests the rules of the farm's economy: prices, unlocks, upgrades, the pile that minerals fill,
 * the badge and the decorations. The managers read the saved values when startFarm() or
 * restartFarm() runs, so a test writes those values first and sets the diamonds afterwards.
 * Messages take the place of the rest of the game: CollectFarmDropView delivers a mineral,
 * FarmFactoryWinClose closes the site window, and a MsgProbe counts what the farm sends. Many
 * results are checked both in memory and in the saved values, because the next start depends on
 * the saved ones.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/config/RefFarmAnimal.h"
#include "game/core/LocalSave.h"
#include "game/farm/FarmDecorationMgr.h"
#include "tests/game/farm/FarmTestSupport.h"

using namespace game;
using farm_test::MsgProbe;

namespace {

class FarmMgrTest : public farm_test::FarmFixture {};

TEST_F(FarmMgrTest, ConveyorSegmentsCostMoreEachTimeAndEveryThirdOpensASite) {
    startFarm();
    setDiamonds(100);
    // The probes are made after the start, so the level messages counted at the end are those of
    // the nine purchases alone.
    MsgProbe states(SendType::FarmFactoryStateChange);
    MsgProbe levels(SendType::ConveyorLevelChange);
    struct Step {
        int cost;  // diamonds the segment takes
        int site;  // site that turns CanUnlock with it, 0 for none
    };
    // A segment bought at level n costs 2 x (n + 1), from 2 up to 18, which adds up to 90 of the
    // 100 diamonds. Site k opens when the level reaches 3k: 3, 6 and 9.
    const std::vector<Step> steps = {{2, 0}, {4, 0}, {6, 1}, {8, 0}, {10, 0}, {12, 2}, {14, 0}, {16, 0}, {18, 3}};
    double balance = 100;
    for (size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(i + 1);
        // Counting per step pins a missing or surplus message to the purchase that caused it.
        const size_t statesBefore = states.count();
        // Asked before the purchase, because the cost follows the level that the next call raises.
        EXPECT_EQ(farm().GetConveyorCost(), steps[i].cost);
        ASSERT_TRUE(farm().TryUnlockConveyor());
        balance -= steps[i].cost;
        EXPECT_EQ(diamonds(), balance);
        EXPECT_EQ(farm().ConveyorLevel(), static_cast<int>(i) + 1);
        EXPECT_EQ(LocalSave::GetInt("FARM_CONVEYOR_LEVEL", -1), static_cast<int>(i) + 1);
        EXPECT_EQ(states.count() - statesBefore, steps[i].site ? 1u : 0u);
        if (steps[i].site) {
            EXPECT_EQ(site(steps[i].site).State(), FarmFactoryState::CanUnlock);
        }
    }
    EXPECT_EQ(levels.count(), steps.size());
    int level = 0;
    ASSERT_TRUE(ArgAt(levels.seen.back(), 0, level));
    EXPECT_EQ(level, 9);
    // A level of 3k with no site k opens nothing, and the logic itself sets no upper bound.
    farm().TryFreeUnlockConveyor();
    farm().TryFreeUnlockConveyor();
    farm().TryFreeUnlockConveyor();
    EXPECT_EQ(farm().ConveyorLevel(), 12);
    // The level now lies past the nine segments, so the answer has to hold above 9 as well as at
    // it.
    EXPECT_FALSE(farm().HasConveyorSegmentLeft());
}

TEST_F(FarmMgrTest, ConveyorForAnAdIsFreeAndTooFewDiamondsChangeNothing) {
    prefs().setInt("FARM_CONVEYOR_LEVEL", 2);
    startFarm();
    setDiamonds(5);
    // Level 2 costs 6: refused, nothing changes.
    EXPECT_FALSE(farm().TryUnlockConveyor());
    EXPECT_EQ(farm().ConveyorLevel(), 2);
    EXPECT_EQ(diamonds(), 5);
    EXPECT_EQ(site(1).State(), FarmFactoryState::Lock);
    // The free way asks for no price, so the 5 diamonds that were too few above stay untouched
    // while level 3 opens site 1.
    farm().TryFreeUnlockConveyor();
    EXPECT_EQ(farm().ConveyorLevel(), 3);
    EXPECT_EQ(site(1).State(), FarmFactoryState::CanUnlock);
    EXPECT_EQ(diamonds(), 5);
}

TEST_F(FarmMgrTest, SitePricesAreTruncatedFromTheGrindRate) {
    startFarm();
    struct Case {
        float grind;
        int unlock;
        std::vector<int> levels;  // price of level 0 -> 1, 1 -> 2, ...
    };
    // Unlocking costs 2 x rate, and the step from level n costs 2 x rate x (n + 1), cut to whole
    // diamonds only after multiplying. At 2.7 the step from level 3 gives 21.6 and so 21; cutting
    // 5.4 to 5 first would give 20. At 0.4 the unlock comes to 0.8 and is free.
    const std::vector<Case> cases = {
        {2.7f, 5, {5, 10, 16, 21}},
        {5.0f, 10, {10, 20, 30, 40}},
        {0.4f, 0, {0, 1, 2, 3}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.grind);
        // The rate changes in the config row after the start and the prices follow without a
        // restart, so they are worked out when asked for.
        RefFarmAnimal::GetRef(1)->GrindRate = c.grind;
        EXPECT_EQ(site(1).GetUnlockCost(), c.unlock);
        auto* drill = site(1).GetUpgradeInfo(FactoryUpgradeType::Drill);
        for (size_t lv = 0; lv < c.levels.size(); ++lv) {
            drill->SetLevel(static_cast<int>(lv));
            EXPECT_EQ(drill->GetCost(), c.levels[lv]) << "level " << lv;
        }
    }
}

TEST_F(FarmMgrTest, UnlockAndUpgradePayOnlyWhenTheDiamondsCoverThePrice) {
    prefs().setInt("FARM_FACTORY_STATE_1", 1);
    startFarm();
    auto& s = site(1);
    setDiamonds(9);  // unlock costs 10
    // The state is CanUnlock already, yet the answer is no, because IsCanUnlock() also asks for
    // the diamonds.
    EXPECT_FALSE(s.IsCanUnlock());
    EXPECT_FALSE(s.TryUnlcok());
    EXPECT_EQ(s.State(), FarmFactoryState::CanUnlock);
    EXPECT_FALSE(farm().IsUnlockFarmFactory);
    setDiamonds(10);
    EXPECT_TRUE(s.IsCanUnlock());
    EXPECT_TRUE(s.TryUnlcok());
    EXPECT_EQ(s.State(), FarmFactoryState::Unlcok);
    // The states are saved as numbers: 0 for Lock, 1 for CanUnlock, 2 for Unlcok.
    EXPECT_EQ(LocalSave::GetInt("FARM_FACTORY_STATE_1", -1), 2);
    EXPECT_TRUE(farm().IsUnlockFarmFactory);
    EXPECT_EQ(diamonds(), 0);

    auto* car = s.GetUpgradeInfo(FactoryUpgradeType::Car);
    setDiamonds(9);
    // One diamond short of the price of 10: the call changes neither the level nor the wallet.
    car->TryUpgrade();
    EXPECT_EQ(car->Level(), 0);
    EXPECT_EQ(diamonds(), 9);
    // Levels 0 to 4: four purchases of 10, 20, 30, 40, then the track is complete.
    setDiamonds(100);
    // The four prices add up to exactly 100, so a wrong price would leave either the track short
    // of the top or diamonds over.
    for (int i = 0; i < 5; ++i) car->TryUpgrade();
    EXPECT_EQ(car->Level(), 4);
    EXPECT_TRUE(car->IsMax());
    EXPECT_EQ(diamonds(), 0);
    EXPECT_EQ(LocalSave::GetInt("LEVEL_FRAM_1_Car", -1), 4);
}

TEST_F(FarmMgrTest, SavedLevelsAboveTheTopAreLoweredAndWrittenBack) {
    // The top level is 4. The saved levels lie far above it, one above it and right on it, so the
    // last one must come through unchanged.
    prefs().setInt("LEVEL_FRAM_1_Drill", 9);
    prefs().setInt("LEVEL_FRAM_2_Factory", 5);
    prefs().setInt("LEVEL_FRAM_3_Car", 4);
    prefs().setInt("FARM_FACTORY_STATE_2", 7);
    startFarm();
    EXPECT_EQ(site(1).GetUpgradeLevel(FactoryUpgradeType::Drill), 4);
    // The fallback -1 stands for a missing key, so a 4 here shows that the lowered level was
    // really written.
    EXPECT_EQ(prefs().getInt("LEVEL_FRAM_1_Drill", -1), 4);
    EXPECT_EQ(site(2).GetUpgradeLevel(FactoryUpgradeType::Factory), 4);
    EXPECT_EQ(prefs().getInt("LEVEL_FRAM_2_Factory", -1), 4);
    EXPECT_EQ(site(3).GetUpgradeLevel(FactoryUpgradeType::Car), 4);
    // A state no site can be in reads as locked.
    EXPECT_EQ(site(2).State(), FarmFactoryState::Lock);
    EXPECT_EQ(prefs().getInt("FARM_FACTORY_STATE_2", -1), 0);
    // Every site writes its state at start-up, locked or not.
    EXPECT_EQ(prefs().getInt("FARM_FACTORY_STATE_3", -1), 0);
}

TEST_F(FarmMgrTest, CarryCountGrowsWithEveryThreeLevelsUpToFive) {
    startFarm();
    struct Case {
        int drill, factory, car, carry;
    };
    // The count is 1 + (drill + factory + car) / 3 in whole numbers: 2 + 3 + 3 = 8 gives 3, 11
    // gives 4 and the highest sum, 12, gives 5. It makes no difference which track the levels are
    // in.
    const std::vector<Case> cases = {{0, 0, 0, 1}, {1, 1, 0, 1}, {1, 1, 1, 2}, {2, 3, 3, 3},
                                     {4, 4, 3, 4}, {4, 4, 4, 5}, {3, 4, 4, 4}};
    auto& s = site(1);
    for (auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.drill << "," << c.factory << "," << c.car);
        s.GetUpgradeInfo(FactoryUpgradeType::Drill)->SetLevel(c.drill);
        s.GetUpgradeInfo(FactoryUpgradeType::Factory)->SetLevel(c.factory);
        s.GetUpgradeInfo(FactoryUpgradeType::Car)->SetLevel(c.car);
        EXPECT_EQ(s.GetCarryCount(), c.carry);
    }
}

TEST_F(FarmMgrTest, OneDiamondWaitsAfterTwoMinutesWithASiteUnlocked) {
    startFarm();
    // No site unlocked: no diamond, however long the game runs.
    play(600);
    EXPECT_FALSE(farm().isAddDiamond);
    // A waiting diamond is paid out with the next mineral, so one is delivered here to show that
    // none was waiting.
    Send::SendMsg(SendType::CollectFarmDropView, NoArgs());
    EXPECT_EQ(farm().FarmCollectDiamond(), 0.0f);

    site(1).SetState(FarmFactoryState::Unlcok);
    // Set by hand, because the site was opened with SetState() and not bought through TryUnlcok(),
    // after which this flag is up.
    farm().IsUnlockFarmFactory = true;
    // Stops half a second short of two minutes. The 600 s played without an open site must not
    // count, or the diamond would be there already.
    play(119.5);
    EXPECT_FALSE(farm().isAddDiamond);
    play(1);
    EXPECT_TRUE(farm().isAddDiamond);
    // Ten minutes without a mineral still give one diamond, on the next mineral; the clock stood still.
    play(600);
    EXPECT_EQ(farm().curTime, 0.0f);
    // The first mineral takes the diamond and clears the flag, so the second adds none and the sum
    // stays at 1.
    Send::SendMsg(SendType::CollectFarmDropView, NoArgs());
    Send::SendMsg(SendType::CollectFarmDropView, NoArgs());
    EXPECT_EQ(farm().FarmCollectDiamond(), 1.0f);
    EXPECT_FALSE(farm().isAddDiamond);
    EXPECT_EQ(prefs().getFloat("FARM_COLLECT_DIAMOND", 0.0f), 1.0f);
}

TEST_F(FarmMgrTest, EachMineralAddsSixSecondsOfIncomeToThePile) {
    startFarm();
    MsgProbe changes(SendType::FarmCollectChange);
    // The income is read at each delivery: 12.5 x 6 = 75 for the first mineral and 100 x 6 = 600
    // for the second, 675 together. A later rise does not change what already lies in the pile.
    FactoryMgr::Instance().FactorysPerSecondIncome = 12.5;
    Send::SendMsg(SendType::CollectFarmDropView, NoArgs());
    FactoryMgr::Instance().FactorysPerSecondIncome = 100.0;
    Send::SendMsg(SendType::CollectFarmDropView, NoArgs());
    EXPECT_EQ(farm().CollectCount(), 2);
    EXPECT_DOUBLE_EQ(farm().FarmCollectGold(), 675.0);
    EXPECT_DOUBLE_EQ(farm().GetFarmCollectData().Gold, 675.0);
    // Gold is saved as text, unlike the count and the diamonds.
    EXPECT_EQ(prefs().getString("FARM_COLLECT_GOLD", ""), "675");
    EXPECT_EQ(prefs().getInt("FARM_COLLECT_COUNT", 0), 2);
    EXPECT_EQ(changes.count(), 2u);
    // The message carries no values, so a listener has to ask the farm for the new pile.
    EXPECT_TRUE(changes.seen[0].empty());
}

TEST_F(FarmMgrTest, CollectPaysThePileAndFliesAtMostTenIconsOfEach) {
    // The saved pile has more than ten diamonds and a fraction in its gold, beside purchases that
    // a collect must leave alone.
    prefs().setInt("FARM_COLLECT_COUNT", 23);
    prefs().setFloat("FARM_COLLECT_DIAMOND", 12.0f);
    prefs().setString("FARM_COLLECT_GOLD", "4321.5");
    prefs().setInt("FARM_CONVEYOR_LEVEL", 4);
    prefs().setInt("FARM_FACTORY_STATE_1", 2);
    prefs().setInt("LEVEL_FRAM_1_Drill", 2);
    prefs().setInt("UNLOCK_FRAM_DECORATION_COUNT", 3);
    startFarm();
    MsgProbe fly(SendType::ShowFlyCoin);
    MsgProbe changes(SendType::FarmCollectChange);
    const double goldBefore = CurrencyMgr::Instance().Gold();
    const glm::vec3 from(1.0f, 2.0f, 0.0f);
    farm().Collect(from);

    ASSERT_EQ(fly.count(), 2u);
    struct Icons {
        CurrencyType type;
        int count;
    };
    // Diamonds fly first and cash second. The 12 diamonds are held to 10 icons, though the wallet
    // still receives the full 12.
    const Icons expected[] = {{CurrencyType::Diamond, 10}, {CurrencyType::Cash, 5}};
    for (size_t i = 0; i < 2; ++i) {
        CurrencyType type{};
        glm::vec3 at(0.0f);
        int count = 0;
        ASSERT_TRUE(ArgAt(fly.seen[i], 0, type) && ArgAt(fly.seen[i], 1, at) && ArgAt(fly.seen[i], 2, count));
        EXPECT_EQ(type, expected[i].type);
        EXPECT_EQ(at, from);
        EXPECT_EQ(count, expected[i].count);
    }
    EXPECT_EQ(diamonds(), 12);
    // The difference is compared, so cash held from the start does not matter. The 4321.5 of the
    // pile arrive rounded up.
    EXPECT_DOUBLE_EQ(CurrencyMgr::Instance().Gold() - goldBefore, 4322.0);  // the wallet keeps whole cash
    EXPECT_EQ(farm().CollectCount(), 0);
    EXPECT_EQ(farm().FarmCollectDiamond(), 0.0f);
    EXPECT_EQ(farm().FarmCollectGold(), 0.0);
    EXPECT_EQ(farm().GetFarmCollectData().Diamond, 0.0f);
    EXPECT_EQ(prefs().getString("FARM_COLLECT_GOLD", ""), "0");
    // One message covers the whole collect, not one per currency.
    EXPECT_EQ(changes.count(), 1u);
    // What was bought stays.
    EXPECT_EQ(farm().ConveyorLevel(), 4);
    EXPECT_EQ(site(1).State(), FarmFactoryState::Unlcok);
    EXPECT_EQ(site(1).GetUpgradeLevel(FactoryUpgradeType::Drill), 2);
    EXPECT_EQ(farm().DecorationCount(), 3);
}

TEST_F(FarmMgrTest, ResetEmptiesOnlyThePile) {
    prefs().setInt("FARM_COLLECT_COUNT", 4);
    prefs().setFloat("FARM_COLLECT_DIAMOND", 2.0f);
    prefs().setString("FARM_COLLECT_GOLD", "80");
    prefs().setInt("FARM_CONVEYOR_LEVEL", 6);
    prefs().setInt("FARM_FACTORY_STATE_2", 1);
    startFarm();
    // Raised by hand to show that a diamond still waiting for its mineral does not belong to the
    // pile and outlives the reset.
    farm().isAddDiamond = true;
    farm().Reset();
    EXPECT_EQ(farm().GetFarmCollectData().Gold, 0.0);
    // The reset writes a zero; with the key merely removed, the fallback -1 would come back.
    EXPECT_EQ(prefs().getInt("FARM_COLLECT_COUNT", -1), 0);
    EXPECT_EQ(prefs().getString("FARM_COLLECT_GOLD", ""), "0");
    EXPECT_EQ(farm().ConveyorLevel(), 6);
    EXPECT_EQ(site(2).State(), FarmFactoryState::CanUnlock);
    EXPECT_TRUE(farm().isAddDiamond);
}

TEST_F(FarmMgrTest, UpgradeEffectsWaitForTheSiteWindowToClose) {
    prefs().setInt("FARM_FACTORY_STATE_1", 2);
    startFarm();
    setDiamonds(1000);
    MsgProbe refresh(SendType::RefreshFarmUpgradeLevel);
    MsgProbe effect(SendType::ShowUpgradeEffect);
    auto* factory = site(1).GetUpgradeInfo(FactoryUpgradeType::Factory);
    // The upgrades cost 10 + 20 + 30 = 60 diamonds. Each one reports its new level at once, but
    // their effects are held back and merge into a single one.
    for (int i = 0; i < 3; ++i) factory->TryUpgrade();
    EXPECT_EQ(refresh.count(), 3u);
    FactoryUpgradeType type{};
    ASSERT_TRUE(ArgAt(refresh.seen[0], 1, type));
    EXPECT_EQ(type, FactoryUpgradeType::Factory);
    EXPECT_EQ(effect.count(), 0u);
    Send::SendMsg(SendType::FarmFactoryWinClose, NoArgs());
    ASSERT_EQ(effect.count(), 1u);
    FarmUpgradeInfo* shown = nullptr;
    ASSERT_TRUE(ArgAt(effect.seen[0], 1, shown));
    // Compared by pointer: the effect must carry the very track that was upgraded, not a copy.
    EXPECT_EQ(shown, factory);
    // Closing again shows nothing, as the first close used up the waiting effect.
    Send::SendMsg(SendType::FarmFactoryWinClose, NoArgs());
    EXPECT_EQ(effect.count(), 1u);
}

TEST_F(FarmMgrTest, BadgeLightsWhenAnythingOnTheFarmIsAffordable) {
    // At conveyor level 3 with 3 decorations the next segment costs 2 x 4 = 8 diamonds, so 1
    // diamond buys nothing. At level 9 no segment is left, so the later rows turn on one
    // decoration, on site 1's unlock at 10 or on the free CEO.
    struct Case {
        const char* name;
        int conveyorLevel;
        int site1, site2;  // states
        int decorations;   // bought
        int hireCount;
        double diamonds;
        bool badge;
    };
    // CEO 1 (building 0) is free while nobody is hired: most cases hire it first so that the CEOs stay out.
    const std::vector<Case> cases = {
        {"nothing affordable", 3, 2, 0, 3, 4, 1, false},
        {"a segment", 3, 2, 0, 3, 4, 8, true},
        {"every segment bought", 9, 2, 2, 9, 4, 9, false},
        {"a decoration", 9, 2, 2, 8, 4, 1, true},
        {"site 1 unlockable", 9, 1, 2, 9, 4, 10, true},
        {"site 1 too dear, site 2 complete", 9, 1, 2, 9, 4, 9, false},
        {"the first CEO is free", 9, 2, 2, 9, 0, 0, true},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Without the wipe, a level or state from the row before could light the badge in this
        // one.
        prefs().deleteAll();
        prefs().setInt("FARM_CONVEYOR_LEVEL", c.conveyorLevel);
        prefs().setInt("FARM_FACTORY_STATE_1", c.site1);
        prefs().setInt("FARM_FACTORY_STATE_2", c.site2);
        prefs().setInt("UNLOCK_FRAM_DECORATION_COUNT", c.decorations);
        prefs().setInt("HireCEOCount", c.hireCount);
        // A hired CEO is saved at level 5, the top, so that no next level is for sale.
        for (int i = 1; i <= c.hireCount; ++i) prefs().setInt("CEOLv_" + std::to_string(i), 5);
        // Every track of the unlocked sites at the top, so that only what the case names can be bought.
        for (int s = 1; s <= 3; ++s)
            for (const char* t : {"Drill", "Factory", "Car"})
                prefs().setInt("LEVEL_FRAM_" + std::to_string(s) + "_" + t, 4);
        restartFarm();
        setDiamonds(c.diamonds);
        EXPECT_EQ(farm().CanUnlockOrUpgrade(), c.badge);
    }
}

TEST_F(FarmMgrTest, BadgeSeesAffordableTracksOfAnUnlockedSiteBesideADearLockedOne) {
    prefs().setInt("FARM_CONVEYOR_LEVEL", 9);
    prefs().setInt("UNLOCK_FRAM_DECORATION_COUNT", 9);
    prefs().setInt("FARM_FACTORY_STATE_1", 1);
    // Site 2 is unlocked and has no saved track levels, so its tracks start at level 0 and can be
    // bought.
    prefs().setInt("FARM_FACTORY_STATE_2", 2);
    prefs().setInt("HireCEOCount", 4);
    for (int i = 1; i <= 4; ++i) prefs().setInt("CEOLv_" + std::to_string(i), 5);
    startFarm();
    RefFarmAnimal::GetRef(1)->GrindRate = 15.0f;  // site 1 unlocks for 30; site 2's tracks cost 20 from level 0
    setDiamonds(19);
    EXPECT_FALSE(farm().CanUnlockOrUpgrade());
    setDiamonds(20);
    EXPECT_FALSE(site(1).IsCanUnlock());
    // 20 diamonds pay for a track of site 2 but not for site 1 at 30, so a site that is too dear
    // must not end the search.
    EXPECT_TRUE(farm().CanUnlockOrUpgrade());
}

TEST_F(FarmMgrTest, DecorationsAreOfferedUpToTheConveyorLevel) {
    struct Case {
        int level, bought;
        int offered;
        bool canBuy;
    };
    // The offer is bought + 1, held to the conveyor level: level 3 with 2 bought offers 3, and
    // with 3 bought it still names 3 but sells nothing. Level 12 with 9 bought would point at a
    // tenth, and the answer is 0.
    const std::vector<Case> cases = {{0, 0, 0, false}, {3, 0, 1, true},  {3, 2, 3, true},
                                     {3, 3, 3, false}, {9, 9, 9, false}, {12, 9, 0, false}};
    for (auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.level << "/" << c.bought);
        prefs().deleteAll();
        prefs().setInt("FARM_CONVEYOR_LEVEL", c.level);
        prefs().setInt("UNLOCK_FRAM_DECORATION_COUNT", c.bought);
        restartFarm();
        EXPECT_EQ(FarmDecorationMgr::Instance().OfferedIndex(), c.offered);
        EXPECT_EQ(FarmDecorationMgr::Instance().IsCanUnlock(), c.canBuy);
    }
    // The panel's button: a diamond each, the toast when there is none.
    prefs().deleteAll();
    prefs().setInt("FARM_CONVEYOR_LEVEL", 2);
    restartFarm();
    // Level 2 allows a second decoration, but the only diamond goes into the first, so the second
    // click fails for want of diamonds alone.
    setDiamonds(1);
    EXPECT_TRUE(FarmDecorationMgr::Instance().OnBtnUnlockClick());
    EXPECT_EQ(farm().DecorationCount(), 1);
    EXPECT_EQ(prefs().getInt("UNLOCK_FRAM_DECORATION_COUNT", 0), 1);
    EXPECT_TRUE(FarmDecorationMgr::Instance().IsShown(1));
    EXPECT_FALSE(FarmDecorationMgr::Instance().OnBtnUnlockClick());
    EXPECT_EQ(farm().DecorationCount(), 1);
    EXPECT_TRUE(logs.contains("Not much diamonds"));
}

TEST_F(FarmMgrTest, SavedValuesBelowZeroReadAsZero) {
    // No play leaves these below zero; read as they are, a segment or a level would pay diamonds out and a collect
    // would take from the wallet.
    prefs().setInt("FARM_CONVEYOR_LEVEL", -5);
    prefs().setInt("FARM_COLLECT_COUNT", -3);
    prefs().setInt("UNLOCK_FRAM_DECORATION_COUNT", -1);
    prefs().setFloat("FARM_COLLECT_DIAMOND", -40.0f);
    prefs().setString("FARM_COLLECT_GOLD", "-5000");
    prefs().setInt("FARM_FACTORY_STATE_1", 2);
    prefs().setInt("LEVEL_FRAM_1_Drill", -4);
    startFarm();
    setDiamonds(7);
    CurrencyMgr::Instance().SetGold(100);
    EXPECT_EQ(farm().ConveyorLevel(), 0);
    // Level 0 costs 2 x (0 + 1) = 2. A level of -5 would make the price 2 x (-4) = -8.
    EXPECT_EQ(farm().GetConveyorCost(), 2);
    EXPECT_EQ(farm().DecorationCount(), 0);
    EXPECT_EQ(site(1).GetUpgradeLevel(FactoryUpgradeType::Drill), 0);
    // Track levels below zero are written back corrected at the start, just like those above the
    // top.
    EXPECT_EQ(prefs().getInt("LEVEL_FRAM_1_Drill", -1), 0);
    farm().Collect(glm::vec3(0.0f));
    // A pile read as zero pays nothing and takes nothing, so both balances stay as they were set.
    EXPECT_EQ(diamonds(), 7);
    EXPECT_EQ(CurrencyMgr::Instance().Gold(), 100);
    // The correction is not silent: the log names the saved key that was out of range.
    EXPECT_TRUE(logs.contains("farm: saved FARM_COLLECT_GOLD"));
}

}  // namespace

/*
 * Checks the manager that holds the factories of all worlds, decides which world and factory are
 * current, runs the timed boost and auto-collect, and adds up income. Most tests fill tables, call
 * start(), build floors and then move time with tick(), whose step is 0.25 s unless given, while a
 * BusLog records the messages sent. Much of the state is cached in layers, floor, then factory,
 * then manager, and several tests pin down which event refreshes which layer. The current world is
 * likewise held in three places, its id, its RefWorld row and the list of producing factories,
 * which do not always change together.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "game/config/RefAchievement.h"
#include "game/economy/ResetWorldMgr.h"
#include "game/progression/AchievementData.h"
#include "game/progression/AchievementMgr.h"
#include "tests/game/economy/FactoryTestSupport.h"

using namespace game;
using econ_test::argAt;
using econ_test::BusLog;

namespace {

// No tables are filled in SetUp here, since several tests need worlds of their own or none; each
// test adds what it needs before start().
class FactoryMgrTest : public econ_test::EconomyFixture {
protected:
    void build(std::initializer_list<int> floorIDs, int level = 1) {
        for (int id : floorIDs) {
            FloorInfo& f = floor(id);
            f.SetLevel(level);
            f.State = FloorState::Unlock;
            f.RefreshData();
            f.FactoryInfo->RefreshSecondIncome();
        }
        // The manager keeps its own total, taken from the factories' cached incomes, so it must be
        // refreshed after them or it would add up old figures.
        mgr().RefreshTotalPerSecondIncome();
    }
    void finish(int factoryID) {
        // Brings a factory to the state IsFinished() asks for. Incomes are not refreshed, so use
        // it for completion checks and not for earnings.
        for (FloorInfo* f : factory(factoryID).UseFloorInfoList()) {
            f->SetLevel(25);
            f->SetPrestigeLv(f->GetFloorIndexFromAll());
            f->State = FloorState::Unlock;
        }
    }
    // A claimed achievement of a world worth `profit`.
    static void claimedAchievement(int index, int worldID, float profit) {
        auto row = std::make_unique<RefAchievement>();
        row->Index = index;
        row->WorldID = worldID;
        row->AchievementType = AchievementType::Product;
        row->Condition = 1;
        row->Profit = profit;
        RefAchievement::cacheMap().put(index, std::move(row));
        // The claim is written to the save and not to the manager, so AchievementMgr's Init() has
        // to run after this for the profit to count.
        LocalSave::SetInt(AchievementData::StateKey(index), static_cast<int>(AchievementState::Complete));
    }
};

TEST_F(FactoryMgrTest, FreshInstallStartsInTheFirstWorld) {
    standardTables();
    start();
    EXPECT_EQ(mgr().CurWorldID(), 100);
    EXPECT_EQ(mgr().CurFactoryID(), 1);
    EXPECT_EQ(mgr().CurrentFloor(), 1);
    ASSERT_NE(mgr().RefWorld, nullptr);
    EXPECT_EQ(mgr().RefWorld->Index, 100);
    EXPECT_EQ(mgr().MaxWorldID(), 101);
    // FactoryDic() covers both worlds, four factories in order of id, while the current list holds
    // only the two of world 100.
    ASSERT_EQ(mgr().FactoryDic().size(), 4u);
    EXPECT_EQ(mgr().FactoryDic()[2].first, 3);
    EXPECT_EQ(mgr().CurrentFactoryInfoList(), (std::vector<FactoryInfo*>{&factory(1), &factory(2)}));
    EXPECT_EQ(factory(3).FloorDic().size(), 10u);
    EXPECT_FALSE(mgr().HasIncome());
    EXPECT_EQ(mgr().GetPointCount(), 2);
    EXPECT_EQ(mgr().GetCurrentMap()->MapName, "Factory_1");
}

TEST_F(FactoryMgrTest, WorldOfAFactory) {
    addWorld(100, 1, 4);
    addWorld(101, 5, 8);
    // Factory 99 lies in no world's range and falls to the last world, 101. The lookup needs only
    // the world rows, so start() is not called.
    const std::pair<int, int> cases[] = {{1, 100}, {4, 100}, {5, 101}, {8, 101}, {99, 101}};
    for (auto [factoryID, world] : cases) EXPECT_EQ(mgr().GetWorldID(factoryID), world) << factoryID;
}

TEST_F(FactoryMgrTest, WorldOfAFactoryWithoutWorlds) { EXPECT_EQ(mgr().GetWorldID(3), 0); }

TEST_F(FactoryMgrTest, NextAndPreviousFactoryAndPortal) {
    standardTables();
    addWorld(102, 19, 21);
    for (int k : {19, 20, 21}) addFactory(k);
    start();
    struct Case {
        int world;
        int factory;
        bool open;
        int next;
        int prev;
        bool portal;
    };
    const Case cases[] = {
        {100, 1, false, 0, 0, false},   // a closed factory has no next one
        {100, 1, true, 2, 0, false},    //
        {100, 2, true, 0, 1, true},     // the world's last factory offers the portal
        {101, 3, true, 4, 0, false},    // the previous world is out of reach
        {101, 4, true, 0, 3, true},     //
        {102, 19, true, 20, 0, false},  //
        {102, 20, true, 0, 19, false},  // factory 20 never has a next factory nor the portal
        {102, 21, true, 0, 20, false},  // the last world has no portal
    };
    for (const auto& c : cases) {
        mgr().SetCurWorldID(c.world);
        // The id and the row are separate state: setting the id does not load the row, so both
        // must be set for each case.
        mgr().RefWorld = RefWorld::GetRef(c.world);
        mgr().SetCurFactoryID(c.factory);
        // Each factory has ten floors numbered on from the one before, so the first floor of
        // factory 3 is 10 x 3 - 9 = 21. Its level alone decides here whether the factory counts as
        // open.
        floor(10 * c.factory - 9).SetLevel(c.open ? 1 : 0);
        const std::string at = std::to_string(c.world) + "/" + std::to_string(c.factory);
        EXPECT_EQ(mgr().GetNextFactoryID(true), c.next) << at;
        EXPECT_EQ(mgr().GetNextFactoryID(false), c.prev) << at;
        EXPECT_EQ(mgr().IsShowNextWorld(), c.next != 0) << at;
        EXPECT_EQ(mgr().IsShowPreWorld(), c.prev > 0) << at;
        EXPECT_EQ(mgr().IShowPortalworld(), c.portal) << at;
        EXPECT_EQ(mgr().GetNextFactory(true), c.next ? &factory(c.next) : nullptr) << at;
    }
    // In the portal scene the way back is always offered, and the portal is not offered again.
    mgr().SetCurWorldID(100);
    mgr().RefWorld = RefWorld::GetRef(100);
    // Outside the portal scene factory 2 would offer the portal, and factory 1 would offer no way
    // back; InPortal turns both answers round.
    mgr().SetCurFactoryID(2);
    mgr().InPortal = true;
    EXPECT_TRUE(mgr().IsShowPreWorld());
    EXPECT_FALSE(mgr().IShowPortalworld());
    mgr().SetCurFactoryID(1);
    EXPECT_TRUE(mgr().IsShowPreWorld());
    EXPECT_TRUE(logs.contains("FactoryInfo is null: 0"));

    mgr().RefWorld = nullptr;
    EXPECT_FALSE(mgr().IShowPortalworld());
    EXPECT_TRUE(logs.contains("RefWorld is null!"));
}

TEST_F(FactoryMgrTest, BoostRunsThreeTimesFasterForItsTimePlusResearch) {
    standardTables();
    addResearch(1, ProfitType::BoostTime, 1.0f, 1);  // one more minute
    start();
    BusLog bus;
    bus.listen({SendType::SpeedBoostOpen, SendType::AddAchievement});
    build({1});
    Send::SendMsg(SendType::OpenBoost);
    ASSERT_TRUE(mgr().BoostOpen);
    EXPECT_TRUE(argAt<bool>(bus.last(SendType::SpeedBoostOpen)->args, 0));
    EXPECT_EQ(mgr().GetBoostSpeedMul(), 3.0f);
    // 300 s of base time plus 60 s from the research row.
    EXPECT_EQ(mgr().GetBoostTime(), 360);
    tick(5);
    // Boosted time runs three times as fast: five ticks give 5 x 0.25 x 3 = 3.75 s, just short of
    // the 4 s a product needs.
    EXPECT_EQ(bus.count(SendType::AddAchievement), 0);
    tick(1);  // 6 x 0.25 x 3 = 4.5 >= 4
    EXPECT_EQ(bus.count(SendType::AddAchievement), 1);

    // Opening it again restarts the full time.
    tick(400);  // 100 s
    Send::SendMsg(SendType::OpenBoost);
    // 1440 ticks of 0.25 s are the full 360 s. Had the second opening been ignored, the 258.5 s
    // still left would have run out long before this point.
    tick(1439);
    EXPECT_TRUE(mgr().BoostOpen);
    EXPECT_EQ(mgr().GetBoostTime(), 0);  // 0.25 s left
    tick(1);
    EXPECT_FALSE(mgr().BoostOpen);
    EXPECT_FALSE(argAt<bool>(bus.last(SendType::SpeedBoostOpen)->args, 0));
    EXPECT_EQ(mgr().GetBoostSpeedMul(), 1.0f);
}

TEST_F(FactoryMgrTest, AutoCollectRunsItsTimePlusResearchOncePerSecond) {
    standardTables();
    addResearch(1, ProfitType::AutoCollectTime, 1.0f, 2);  // two more minutes
    start();
    BusLog bus;
    bus.listen({SendType::AutoCollectOpen, SendType::GoldChange});
    factory(1).SetCoin(7);
    Send::SendMsg(SendType::OpenAutoCollect);
    EXPECT_EQ(wallet().Gold(), 7.0);                // everything collected at once
    EXPECT_EQ(bus.count(SendType::GoldChange), 2);  // one per factory of the world
    // 600 s of base time plus 120 s from research.
    EXPECT_EQ(mgr().GetCollectTime(), 720);

    tick(2879);
    EXPECT_TRUE(mgr().AutoCollect);
    // 2879 ticks are 719.75 s, so 719 whole seconds have been collected from two factories each.
    // The first 2 is the collection made on opening.
    EXPECT_EQ(bus.count(SendType::GoldChange), 2 + 2 * 719);
    tick(1);  // 720 s: the last collection, then it ends
    EXPECT_FALSE(mgr().AutoCollect);
    EXPECT_EQ(bus.count(SendType::GoldChange), 2 + 2 * 720);
    ASSERT_EQ(bus.count(SendType::AutoCollectOpen), 2);
    EXPECT_FALSE(argAt<bool>(bus.last(SendType::AutoCollectOpen)->args, 0));
}

TEST_F(FactoryMgrTest, AutoCollectNeverCollectsTwiceInOneFrame) {
    standardTables();
    start();
    Send::SendMsg(SendType::OpenAutoCollect);
    BusLog bus;
    // Listening starts after the opening, so its immediate collection is not counted.
    bus.listen({SendType::GoldChange});
    eng->clock().setTimeScale(10.0f);
    tick(4);  // four frames of 2.5 s
    ASSERT_FLOAT_EQ(eng->clock().delta(), 2.5f);
    // 10 s pass in these four frames, yet each frame collects once from the two factories: 8
    // messages and not 20. Seconds skipped by a long frame are not made up.
    EXPECT_EQ(bus.count(SendType::GoldChange), 4 * 2);
}

TEST_F(FactoryMgrTest, SecondsLeftAreTruncated) {
    standardTables();
    start();
    Send::SendMsg(SendType::OpenAutoCollect);
    Send::SendMsg(SendType::OpenBoost);
    // Steps of 0.2 s leave fractions of a second: 1495 x 0.2 = 299 s, so 1 s of the 300 s boost
    // and 301 s of the 600 s collection remain.
    tick(1495, 0.2);
    EXPECT_EQ(mgr().GetBoostTime(), 1);  // 1 s left
    EXPECT_EQ(mgr().GetCollectTime(), 301);
    tick(3, 0.2);
    EXPECT_EQ(mgr().GetBoostTime(), 0);  // 0.4 s left
    tick(1495, 0.2);
    tick(5, 0.2);
    EXPECT_EQ(mgr().GetCollectTime(), 0);  // 0.4 s left
    // A displayed 0 does not mean the end: the collection runs on until its last fraction is used
    // up.
    EXPECT_TRUE(mgr().AutoCollect);
}

TEST_F(FactoryMgrTest, AutoCollectPaysEveryFactoryOfTheWorldEachSecond) {
    // One GoldChange per factory per second, empty factories included.
    addWorld(100, 1, 4);
    for (int k = 1; k <= 4; ++k) addFactory(k);
    addProducts();
    start();
    Send::SendMsg(SendType::OpenAutoCollect);
    BusLog bus;
    bus.listen({SendType::GoldChange, SendType::FactoryCoinChange});
    factory(3).SetCoin(11);
    tick(4);
    EXPECT_EQ(bus.count(SendType::GoldChange), 4);
    EXPECT_EQ(wallet().Gold(), 11.0);
    ASSERT_NE(bus.last(SendType::FactoryCoinChange), nullptr);
    // The coin came from factory 3, but only the current factory announces a coin change, and it
    // does so even though its own coin was 0 before and after.
    EXPECT_EQ(argAt<int>(bus.last(SendType::FactoryCoinChange)->args, 0), 1);
}

TEST_F(FactoryMgrTest, IncomeRefreshedDuringTheBoostStaysTripledUntilTheNextLevelUp) {
    // The cached income per second is stale by design.
    standardTables();
    start(1e6);
    build({1});
    EXPECT_DOUBLE_EQ(mgr().FactorysPerSecondIncome, 5.0);
    EXPECT_TRUE(mgr().HasIncome());
    Send::SendMsg(SendType::OpenBoost);
    ASSERT_TRUE(floor(1).TryUpgrade());
    // A level-up refreshes the cached figure with the boost of that moment: 34 / 4 x 3 = 25.5. The
    // end of the boost does not touch it, and only the next level-up brings it to 48 / 4 = 12.
    EXPECT_DOUBLE_EQ(mgr().FactorysPerSecondIncome, 34.0 / 4 * 3);
    tick(1200);
    ASSERT_FALSE(mgr().BoostOpen);
    EXPECT_DOUBLE_EQ(mgr().FactorysPerSecondIncome, 34.0 / 4 * 3);
    ASSERT_TRUE(floor(1).TryUpgrade());
    EXPECT_DOUBLE_EQ(mgr().FactorysPerSecondIncome, 48.0 / 4);
}

TEST_F(FactoryMgrTest, HasIncomeAfterAWorldReset) {
    standardTables();
    start();
    EXPECT_FALSE(mgr().HasIncome());
    // One world reset is enough to count as having income, even with no floor built.
    ResetWorldMgr::Instance().ResetWorldLevel = 1;
    EXPECT_TRUE(mgr().HasIncome());
}

// ---------------------------------------------------------------------------------------------------------------
// Worlds

struct WorldChangeProbe {
    // No factory has the id -1, so the value shows whether the message arrived at all.
    int factoryAtWorldChange = -1;
    std::vector<SendType> order;
    void OnWorldChange(const Args& a) {
        order.push_back(SendType::WorldChange);
        factoryAtWorldChange = FactoryMgr::Instance().CurFactoryID();
        // During WorldChange the new RefWorld is already set and its first factory is sent as the
        // argument, while CurFactoryID() still gives the old factory. A listener that needs the
        // new one must use the argument.
        EXPECT_EQ(argAt<int>(a, 0), FactoryMgr::Instance().RefWorld->StartFactory);
    }
    void OnFactoryChange(const Args&) { order.push_back(SendType::FactoryChange); }
    void listen() {
        Send::RegisterMsg(SendType::WorldChange, Listener<&WorldChangeProbe::OnWorldChange>(this));
        Send::RegisterMsg(SendType::FactoryChange, Listener<&WorldChangeProbe::OnFactoryChange>(this));
    }
};

TEST_F(FactoryMgrTest, EnteringTheNextWorldStopsTheOldFactoriesButKeepsTheirCoin) {
    standardTables();
    start();
    build({1, 21});
    mgr().SetCurFactoryID(2);
    tick(27);
    // Factory 1 earns although factory 2 is the current one: the factories of the current world
    // produce whether shown or not.
    EXPECT_EQ(factory(1).Coin(), 20.0);
    EXPECT_EQ(factory(3).Coin(), 0.0);  // not in the current world

    // WorldChange goes out while the old factory is still current.
    WorldChangeProbe probe;
    probe.listen();
    mgr().EnterNextWorld();
    EXPECT_EQ(probe.order, (std::vector<SendType>{SendType::WorldChange, SendType::FactoryChange}));
    EXPECT_EQ(probe.factoryAtWorldChange, 2);
    EXPECT_EQ(mgr().CurWorldID(), 101);
    // World and factory ids are saved as they change, without waiting for SaveGame, so a restart
    // comes back to the new world.
    EXPECT_EQ(LocalSave::GetInt("CUR_WORLD_ID_KEY", 0), 101);
    EXPECT_EQ(mgr().CurFactoryID(), 3);
    EXPECT_EQ(LocalSave::GetInt("CURRENT_FACTORY_ID_KEY", 0), 3);
    EXPECT_EQ(mgr().CurrentFactoryInfoList(), (std::vector<FactoryInfo*>{&factory(3), &factory(4)}));

    tick(32);
    EXPECT_EQ(factory(1).Coin(), 20.0);
    EXPECT_GT(factory(3).Coin(), 0.0);
    Send::SendMsg(SendType::SaveGame);
    // SaveGame still writes the factories of the world that was left, so their coin is kept even
    // though they no longer produce.
    EXPECT_EQ(LocalSave::GetString("Factory_FACTORY_COIN_KEY1", ""), "20");
}

TEST_F(FactoryMgrTest, OfflineTimePaysTheFactoriesOfEveryWorld) {
    // The old world's factory earns too, though nobody can visit it any more.
    standardTables();
    LocalSave::SetInt("CUR_WORLD_ID_KEY", 101);
    LocalSave::SetInt("CURRENT_FACTORY_ID_KEY", 3);
    start();
    build({1, 21});
    Send::SendMsg(SendType::OfflineTimeGain, MakeArgs(int64_t{300}));
    // The rate of 0.1 is single precision, which makes the product slightly more than 150;
    // rounding the coin to a whole number removes the excess here, but not at the size of factory
    // 3's payment.
    EXPECT_EQ(factory(1).Coin(), 150.0);
    // 5e20 per second x 300 s x the single-precision 0.1
    EXPECT_DOUBLE_EQ(factory(3).Coin(), 1.5e23 * 0.10000000149011612);
}

TEST_F(FactoryMgrTest, WorldResetAndEnteringTheResetWorld) {
    standardTables();
    LocalSave::SetInt("CUR_WORLD_ID_KEY", 101);
    LocalSave::SetInt("CURRENT_FACTORY_ID_KEY", 4);
    start();
    build({31, 32});
    factory(4).SetCoin(9);
    BusLog bus;
    bus.listen({SendType::FactoryChange, SendType::WorldChange});
    mgr().Reset();
    EXPECT_EQ(mgr().CurFactoryID(), 1);
    EXPECT_EQ(LocalSave::GetInt("CURRENT_FACTORY_ID_KEY", 0), 1);
    EXPECT_EQ(mgr().CurWorldID(), 100);
    // Reset() changes ids, floors and coin without a FactoryChange message; EnterResetWorld()
    // announces the move afterwards, world first and factory second.
    EXPECT_EQ(bus.count(SendType::FactoryChange), 0);
    EXPECT_EQ(floor(31).Level(), 0);
    EXPECT_EQ(factory(4).Coin(), 0.0);
    EXPECT_EQ(mgr().FactorysPerSecondIncome, 0.0);
    // The world row and the producing list switch only when the reset world is entered.
    EXPECT_EQ(mgr().RefWorld->Index, 101);
    EXPECT_EQ(mgr().CurrentFactoryInfoList().front(), &factory(3));

    mgr().EnterResetWorld();
    EXPECT_EQ(mgr().RefWorld->Index, 100);
    EXPECT_EQ(mgr().CurWorldID(), 100);
    EXPECT_EQ(bus.types(), (std::vector<SendType>{SendType::WorldChange, SendType::FactoryChange}));
    EXPECT_EQ(argAt<int>(bus.entries[0].args, 0), 1);
    EXPECT_EQ(mgr().CurrentFactoryInfoList(), (std::vector<FactoryInfo*>{&factory(1), &factory(2)}));
}

TEST_F(FactoryMgrTest, AllCompleteOnlyInTheLastWorld) {
    addWorld(103, 1, 2);
    addWorld(104, 3, 4);
    for (int k = 1; k <= 4; ++k) addFactory(k);
    addProducts();
    start();
    BusLog bus;
    bus.listen({SendType::TryResetWorld});
    struct Case {
        int world;
        bool finished;
        bool expected;
    };
    // The cases share their floors, so world 104 must be tried unfinished before finish() is
    // applied to it. World 105 lies past the last row and counts as complete with nothing
    // finished, while 103 is finished but is not the last world.
    const Case cases[] = {{105, false, true}, {103, true, false}, {104, false, false}, {104, true, true}};
    for (const auto& c : cases) {
        bus.clear();
        mgr().SetCurWorldID(c.world);
        // There is no row for 105, so the last one, 104, stands in for it.
        mgr().RefWorld = RefWorld::GetRef(c.world == 105 ? 104 : c.world);
        const int first = mgr().RefWorld->StartFactory;
        if (c.finished) {
            finish(first);
            finish(first + 1);
        }
        EXPECT_EQ(mgr().IsFactoryInfoFinish(0), c.finished);
        EXPECT_EQ(mgr().CheckAllComplete(), c.expected) << c.world;
        EXPECT_EQ(bus.count(SendType::TryResetWorld), c.expected ? 1 : 0) << c.world;
    }
    EXPECT_TRUE(mgr().IsFactoryInfoComplete(1));
    // The argument is an offset from the current world's first factory and not a factory id: with
    // world 104 starting at 3, offset 5 asks for factory 8, which does not exist. Offset 1 above
    // is factory 4.
    EXPECT_FALSE(mgr().IsFactoryInfoFinish(5));
    EXPECT_TRUE(logs.contains("factoryInfo is null : 8"));
}

TEST_F(FactoryMgrTest, OilEarnPaysOneSecondOfTheFactorysIncome) {
    standardTables();
    start();
    build({1, 2});
    BusLog bus;
    bus.listen({SendType::ShowOilEarn});
    int well = 0;
    Send::SendMsg(SendType::AddOilEarn, MakeArgs(1, &well));
    // 20 / 4 + 200 / 4 = 55, paid straight into the wallet. The well pointer is passed on
    // unchanged, so the receiver can tell which well earned it.
    EXPECT_EQ(wallet().Gold(), 55.0);
    ASSERT_EQ(bus.count(SendType::ShowOilEarn), 1);
    EXPECT_EQ(argAt<double>(bus.entries[0].args, 0), 55.0);
    EXPECT_EQ(argAt<int*>(bus.entries[0].args, 1), &well);
    Send::SendMsg(SendType::AddOilEarn, MakeArgs(17, &well));
    EXPECT_EQ(bus.count(SendType::ShowOilEarn), 1);
    EXPECT_TRUE(logs.contains("FactoryInfo is null: 17"));
}

TEST_F(FactoryMgrTest, ResearchAndCEOMessagesRefreshTheFloors) {
    standardTables();
    start();
    build({1});
    addResearch(1, ProfitType::ConveyorSpeed, 0.5f, 1);
    addResearch(2, ProfitType::BoostTime, 2.0f, 1);
    UpgradeMgr::Instance().Init();
    // Loading the research is not enough: floors keep their own copy of the multiplier until
    // ResearchRefresh makes them read it again, 1 + 0.5 = 1.5.
    EXPECT_EQ(floor(1).ConveyorSpeedMul, 1.0f);
    Send::SendMsg(SendType::ResearchRefresh);
    EXPECT_EQ(floor(1).ConveyorSpeedMul, 1.5f);
    EXPECT_EQ(mgr().ExtraBoostTime(), 120.0f);
    EXPECT_EQ(floor(23).ConveyorSpeedMul, 1.5f);  // every world

    // The table row is changed under a running game; the floor takes over the new time only when
    // CEOUpgrade refreshes it.
    RefFloor::cacheMap().find(2)->UnlockTime = 9.0f;
    Send::SendMsg(SendType::CEOUpgrade);
    EXPECT_EQ(floor(2).TotalUnlockTime, 9.0f);
}

TEST_F(FactoryMgrTest, AchievementFactorNeverDropsDuringARun) {
    // The factor is the highest of 1 and the world's claimed profit seen this run.
    standardTables();
    claimedAchievement(1, 100, 2.0f);
    claimedAchievement(2, 101, 0.5f);
    AchievementMgr::Instance().Init();
    start();
    build({1, 21});
    // 20 x 2 = 40 from the claimed profit of world 100. World 101 has only 0.5, which is raised to
    // 1 so that an achievement cannot lower a gain.
    EXPECT_DOUBLE_EQ(floor(1).Gain(), 40.0);
    EXPECT_DOUBLE_EQ(floor(21).AchieveProfit(), 1.0f);  // a sum below 1 does nothing

    AchievementMgr::Instance().Reset();
    ASSERT_EQ(AchievementMgr::Instance().GetProfit(100), 0.0f);
    mgr().Reset();
    Send::SendMsg(SendType::AchievementProfitChange);
    build({1});
    // The claimed profit is 0 by now and the refresh message has gone out, yet the factor of 2 is
    // held. Only the restart below forgets it, and the gain is 20 again.
    EXPECT_DOUBLE_EQ(floor(1).Gain(), 40.0);

    restart([] { AchievementMgr::Instance().Init(); });
    build({1});
    EXPECT_DOUBLE_EQ(floor(1).Gain(), 20.0);
}

TEST_F(FactoryMgrTest, Counts) {
    standardTables();
    start(1e7);
    build({1, 2, 3, 11});
    EXPECT_EQ(mgr().CheckUnlockFloorCount(1), 3);
    EXPECT_EQ(mgr().CheckUnlockFloorCount(9), 0);
    EXPECT_TRUE(logs.contains("factoryDic is nil!"));
    // This counts the current factory only, floors 1 to 3; the next call also takes in floor 11 of
    // factory 2 and gives 4.
    EXPECT_EQ(mgr().GetUnlcokFloorCount(), 3);
    EXPECT_EQ(mgr().GetCurrentUnlockCount(), 4);
    EXPECT_EQ(mgr().GetProductTypeCount(FactoryType::Mining), 4);
    EXPECT_EQ(mgr().GetLasterUnlockFloorID(), 11);
    EXPECT_EQ(mgr().GetTurnStart(), 5);         // first key >= 11 is 20
    EXPECT_TRUE(mgr().IsLastFloorCanUnlock());  // floor 4 costs 10^5 x 2 x 10
    // Floor 4 is the next one to build and costs 2,000,000: the starting gold of 1e7 covers it, 10
    // does not.
    wallet().SetGold(10);
    EXPECT_FALSE(mgr().IsLastFloorCanUnlock());
    EXPECT_TRUE(mgr().IsCurrntChooseFactory(1));
    EXPECT_EQ(mgr().GetCurrnetUnlockFactory().size(), 2u);
    EXPECT_EQ(mgr().GetCurrnetUnlockFactory(2).size(), 1u);
    EXPECT_EQ(mgr().GetPortalID(), 100);
    EXPECT_TRUE(mgr().IsCanPortal());
}

}  // namespace

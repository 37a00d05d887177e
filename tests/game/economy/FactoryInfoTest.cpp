/*
 * Checks how one factory keeps, saves and pays out its coin, reuses its products, answers
 * questions about its floors and picks a floor for an antique. A test may first change tables or
 * saved keys, then calls start() to bring the game up from them and drives it with build(), tick()
 * and bus messages. After restart() only what reached LocalSave is left, which is how the tests
 * tell saved coin from coin held in memory. Factory 1 is current after start() and owns floors 1
 * to 10; factory 2 owns 11 to 20.
 */
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "game/config/RefBoost.h"
#include "game/economy/ProductInfo.h"
#include "game/economy/ResetWorldMgr.h"
#include "game/progression/BoostMgr.h"
#include "game/raid/SoldierInfo.h"
#include "tests/game/economy/FactoryTestSupport.h"

using namespace game;
using econ_test::argAt;
using econ_test::BusLog;

namespace {

class FactoryInfoTest : public econ_test::EconomyFixture {
protected:
    // The tables are filled here but start() is left to each test, so that a test can still add
    // rows, saved keys or starting gold before the game reads them.
    void SetUp() override {
        EconomyFixture::SetUp();
        standardTables();
    }
    // Builds floors directly at a level, as a restored save would, and refreshes the factory's income.
    void build(std::initializer_list<int> floorIDs, int level = 1) {
        for (int id : floorIDs) {
            FloorInfo& f = floor(id);
            // Nothing is bought here: level and state are set by hand, so no gold is spent. The
            // income refresh comes last because it sums the floors as they stand at that moment.
            f.SetLevel(level);
            f.State = FloorState::Unlock;
            f.RefreshData();
            f.FactoryInfo->RefreshSecondIncome();
        }
    }
};

TEST_F(FactoryInfoTest, CoinIsRoundedHalfToEven) {
    start();
    struct Case {
        double start;
        double gain;
        double expected;
    };
    // The ties 2.5 to 2 and 3.5 to 4 rule out both rounding half up and truncating. The case 1 +
    // 0.5 shows that the sum is rounded and not the gain: 1.5 goes to 2, while a gain rounded
    // first would be 0 and leave 1.
    const Case cases[] = {{0, 2.5, 2}, {0, 3.5, 4}, {0, -2.5, -2}, {1, 0.5, 2}, {0, 0.49, 0}, {10, 0.51, 11}};
    for (const auto& c : cases) {
        FactoryInfo& f = factory(1);
        f.SetCoin(c.start);
        f.AddCoin(c.gain);
        EXPECT_EQ(f.Coin(), c.expected) << c.start << " + " << c.gain;
    }
}

TEST_F(FactoryInfoTest, CoinChangeIsAnnouncedForTheCurrentFactoryOnly) {
    start();
    BusLog bus;
    bus.listen({SendType::FactoryCoinChange});
    // Factory 2 does gain the coin, but it is not the one being shown, so no message goes out. The
    // message for factory 1 carries the factory's id as its first argument.
    factory(2).AddCoin(5);
    EXPECT_EQ(bus.count(SendType::FactoryCoinChange), 0);
    factory(1).AddCoin(5);
    ASSERT_EQ(bus.count(SendType::FactoryCoinChange), 1);
    EXPECT_EQ(argAt<int>(bus.entries[0].args, 0), 1);
}

TEST_F(FactoryInfoTest, RunningBoostsMultiplyEveryGain) {
    for (auto [index, type, mul] :
         {std::tuple{1, BoostType::Boost_x2, 2.0f}, std::tuple{2, BoostType::Boost_x4, 4.0f}}) {
        auto row = std::make_unique<RefBoost>();
        row->Index = index;
        row->BoostType = type;
        row->Multiple = mul;
        row->Time = 1800;
        RefBoost::cacheMap().put(index, std::move(row));
    }
    start();
    BoostMgr::Instance().Init();
    BoostMgr::Instance().AddTime(BoostType::Boost_x2, 600);
    BoostMgr::Instance().AddTime(BoostType::Boost_x4, 600);
    // Running boosts add up: 2 + 4 = 6, where multiplying them would give 8.
    ASSERT_EQ(BoostMgr::Instance().GetTotalMul(), 6.0f);

    factory(2).AddCoin(10);
    EXPECT_EQ(factory(2).Coin(), 60.0);
    // A finished product pays the floor's gain of 20 through the same path.
    build({1});
    tick(27);
    // One product finished in the 27 ticks: 20 x 6 = 120. The boost is applied when the coin is
    // added, so the floor's own Gain() stays at 20.
    EXPECT_EQ(factory(1).Coin(), 120.0);
    EXPECT_DOUBLE_EQ(floor(1).Gain(), 20.0);
}

TEST_F(FactoryInfoTest, CollectMovesTheCoinToTheWallet) {
    start();
    BusLog bus;
    bus.listen({SendType::GoldChange});
    factory(1).SetCoin(250);
    factory(1).CollectCoin();
    EXPECT_EQ(wallet().Gold(), 250.0);
    EXPECT_EQ(factory(1).Coin(), 0.0);
    // An empty factory still pays 0 into the wallet.
    factory(1).CollectCoin();
    EXPECT_EQ(bus.count(SendType::GoldChange), 2);
    EXPECT_EQ(wallet().Gold(), 250.0);
}

TEST_F(FactoryInfoTest, CoinIsSavedOnlyOnSaveGame) {
    start();
    // 1e20 is beyond any 64-bit integer, so the amount has to be saved as text with all its
    // digits, without an exponent, and must read back to the same double.
    factory(1).SetCoin(1e20);
    factory(2).SetCoin(42);
    EXPECT_FALSE(LocalSave::HasKey("Factory_FACTORY_COIN_KEY1"));
    Send::SendMsg(SendType::SaveGame);
    EXPECT_EQ(LocalSave::GetString("Factory_FACTORY_COIN_KEY1", ""), "100000000000000000000");
    EXPECT_EQ(LocalSave::GetString("Factory_FACTORY_COIN_KEY2", ""), "42");
    factory(2).SetCoin(43);  // not saved: the restart sees 42
    restart();
    EXPECT_EQ(factory(1).Coin(), 1e20);
    EXPECT_EQ(factory(2).Coin(), 42.0);
}

// Collect and reset write the wallet at once; the emptied factory key must go with it, or a crash before the next
// save brings the coin back and it is paid twice.
TEST_F(FactoryInfoTest, CollectAndResetSaveTheEmptiedCoinAtOnce) {
    start();
    factory(1).SetCoin(680);
    factory(2).SetCoin(5000);
    Send::SendMsg(SendType::SaveGame);
    // After this commit the store is clean and holds 680 and 5000, so the zeros read below can
    // only have been written by CollectCoin() and Reset() themselves.
    eng->prefs().commit();
    ASSERT_FALSE(eng->prefs().dirty());

    factory(1).CollectCoin();
    EXPECT_EQ(LocalSave::GetString("Gold", ""), "680");
    EXPECT_EQ(LocalSave::GetString("Factory_FACTORY_COIN_KEY1", ""), "0");
    factory(2).Reset();
    EXPECT_EQ(LocalSave::GetString("Factory_FACTORY_COIN_KEY2", ""), "0");

    // A restart without any save (a crash) finds the coin once, in the wallet.
    restart();
    EXPECT_EQ(wallet().Gold(), 680.0);
    EXPECT_EQ(factory(1).Coin(), 0.0);
    EXPECT_EQ(factory(2).Coin(), 0.0);
    // If the old 680 were still under the factory key, this second collection would bring the
    // wallet to 1360.
    factory(1).CollectCoin();
    EXPECT_EQ(wallet().Gold(), 680.0);
}

TEST_F(FactoryInfoTest, CoinIsNotLoadedWhileAResetWaitsOrWhenUnreadable) {
    LocalSave::SetString("Factory_FACTORY_COIN_KEY1", "500");
    LocalSave::SetString("Factory_FACTORY_COIN_KEY2", "5x");
    // The flag is read while a FactoryInfo is constructed: with a reset pending the saved 500 is
    // ignored. It must be cleared again before start(), which then loads the same 500, so the
    // first construction left the key alone. The text "5x" counts as 0 and not as 5.
    ResetWorldMgr::Instance().IsReset = true;
    FactoryInfo waiting(1, {});
    EXPECT_EQ(waiting.Coin(), 0.0);
    ResetWorldMgr::Instance().IsReset = false;
    start();
    EXPECT_EQ(factory(1).Coin(), 500.0);
    EXPECT_EQ(factory(2).Coin(), 0.0);
}

TEST_F(FactoryInfoTest, ProductPoolReusesTheFirstFreeProduct) {
    start();
    FactoryInfo& f = factory(1);
    ProductInfo* a = f.GetProductInfo();
    // SetData() is what takes a product: GetProductInfo() returns the first one without a floor
    // and adds a new one only when none is free. ClearData() gives a product back, and it keeps
    // its SID when it is handed out again.
    a->SetData(&floor(1));
    ProductInfo* b = f.GetProductInfo();
    b->SetData(&floor(2));
    EXPECT_EQ(a->SID, "Product_0");
    EXPECT_EQ(b->SID, "Product_1");
    EXPECT_EQ(f.SID(), 2);
    a->ClearData();
    EXPECT_EQ(f.GetProductInfo(), a);
    EXPECT_EQ(f.TotalProductList().size(), 2u);

    // The serial wraps to 0 after the largest int.
    f.SetSID(2147483646);
    // Both products must hold a floor here, or the pool would hand back a free one and use no
    // serial. The new product takes 2147483646, and the counter then goes to 0 instead of
    // 2147483647.
    b->SetData(&floor(2));
    a->SetData(&floor(1));
    EXPECT_EQ(f.GetProductInfo()->SID, "Product_2147483646");
    EXPECT_EQ(f.SID(), 0);
}

TEST_F(FactoryInfoTest, ProductTypeFollowsTheFloorsAntique) {
    start();
    build({1});
    ProductInfo* p = factory(1).GetProductInfo();
    p->SetData(&floor(1));
    EXPECT_EQ(p->GetProductType(), ProductType::Mineral);
    // The product got its floor before the antique was placed, so its type is looked up on the
    // floor at each call and not copied by SetData().
    floor(1).SetAntique(4);
    EXPECT_EQ(p->GetProductType(), ProductType::MineralReplace);
    // A product without a floor stands still.
    p->ClearData();
    p->State = ItemState::InUse;
    tick(20);
    EXPECT_EQ(p->Progress, 0.0f);
}

TEST_F(FactoryInfoTest, FloorQueries) {
    start();
    FactoryInfo& f = factory(1);
    EXPECT_FALSE(f.IsUnlock());
    EXPECT_EQ(f.GetLastFloor(true), nullptr);
    EXPECT_EQ(f.GetLastFloor(false), &floor(1));
    // The gap at floor 3 tells the queries apart. GetLastFloor(true) gives the highest built
    // floor, 4, GetLastFloor(false) the lowest unbuilt one, 3, and the count of built floors is 3,
    // while GetProductTypeCount() stops at the gap with 2.
    build({1, 2, 4});
    EXPECT_TRUE(f.IsUnlock());
    EXPECT_EQ(f.GetLastFloor(true), &floor(4));
    EXPECT_EQ(f.GetLastFloor(false), &floor(3));
    EXPECT_EQ(f.GetUnlockFloorCount(), 3);
    EXPECT_EQ(f.GetFirstFloor(), &floor(1));
    EXPECT_EQ(f.GetFloorInfoFromID(4), &floor(4));
    EXPECT_EQ(f.GetFloorInfoFromID(14), nullptr);
    // Leading built floors only, and only for the factory's own kind.
    EXPECT_EQ(f.GetProductTypeCount(FactoryType::Mining), 2);
    EXPECT_EQ(f.GetProductTypeCount(FactoryType::Cow), 0);
    EXPECT_DOUBLE_EQ(f.GetSecondRewardGold(30), f.FloorsPerSecondIncome * 30);
    EXPECT_FALSE(f.IsRewardSoldier());
    // Factory 2 gives soldiers with no floor built, whereas factory 1 does not with three built
    // floors and does once it has five.
    EXPECT_TRUE(factory(2).IsRewardSoldier());
    build({3, 5});
    EXPECT_TRUE(f.IsRewardSoldier());

    EXPECT_FALSE(f.IsCompleted());
    build({6, 7, 8, 9, 10});
    EXPECT_TRUE(f.IsCompleted());
    EXPECT_FALSE(f.IsFinished());
    // Completed needs only the ten floors built. Finished also needs each floor at level 25 with a
    // prestige level equal to its GetFloorIndexFromAll(), so the target differs from floor to
    // floor.
    for (auto* fl : f.UseFloorInfoList()) {
        fl->SetLevel(25);
        fl->SetPrestigeLv(fl->GetFloorIndexFromAll());
    }
    EXPECT_TRUE(f.IsFinished());

    // A factory without floors must still answer: it logs an error, counts as locked and returns
    // null for the floor lookups.
    FactoryInfo empty(99, {});
    EXPECT_FALSE(empty.IsUnlock());
    EXPECT_TRUE(logs.contains("floorDic count is Error!"));
    EXPECT_EQ(empty.GetFirstFloor(), nullptr);
    EXPECT_EQ(empty.GetLastFloor(false), nullptr);
    EXPECT_EQ(empty.GetReplaceFloor(0), nullptr);
}

TEST_F(FactoryInfoTest, UpgradeHintCountsAnAffordableUnlockPriceOfABuiltFloor) {
    // Floor 1 (free to unlock) counts although its upgrade (120) is out of reach.
    start(50);
    // At level 25 floors 2 to 10 add nothing to the count, so the single hint found below can only
    // come from floor 1.
    build({2, 3, 4, 5, 6, 7, 8, 9, 10}, 25);
    build({1});
    EXPECT_FALSE(floor(1).CanUpgrade());
    EXPECT_EQ(factory(1).GetCanUpgradeCount(), 1);
}

TEST_F(FactoryInfoTest, IncomeIsTheSumOfBuiltFloorsAsOfTheLastRefresh) {
    start();
    build({1, 2});
    EXPECT_DOUBLE_EQ(factory(1).FloorsPerSecondIncome, 20.0 / 4 + 200.0 / 4);
    // Prestige doubles the gain of floor 2 from 200 to 400, but the factory's figure stays at 55
    // until RefreshSecondIncome() brings it to 105. Code that changes a floor has to ask for that
    // refresh.
    floor(2).PrestigeUpgrade();  // leaves the cached income as it was
    EXPECT_DOUBLE_EQ(factory(1).FloorsPerSecondIncome, 20.0 / 4 + 200.0 / 4);
    factory(1).RefreshSecondIncome();
    EXPECT_DOUBLE_EQ(factory(1).FloorsPerSecondIncome, 20.0 / 4 + 400.0 / 4);
}

TEST_F(FactoryInfoTest, OfflineGainNeedsTimeAndIncome) {
    start();
    factory(1).OffTimeGain(300);
    EXPECT_EQ(factory(1).Coin(), 0.0);  // no income yet
    build({1});
    factory(1).OffTimeGain(0);
    factory(1).OffTimeGain(-5);
    EXPECT_EQ(factory(1).Coin(), 0.0);
    factory(1).OffTimeGain(300);
    EXPECT_EQ(factory(1).Coin(), 150.0);  // 5 per second x 300 s x 0.1
}

TEST_F(FactoryInfoTest, RaidQueries) {
    start();
    FactoryInfo& f = factory(1);
    EXPECT_EQ(f.GetCanFightFloor(), nullptr);
    build({1, 2, 3, 4});
    // An occupied floor can no longer be attacked, so the next candidate is floor 2.
    floor(1).BeOccupied();
    EXPECT_EQ(f.GetCanFightFloor(), &floor(2));
    floor(3).BeWaitOccupied();
    floor(4).Defensed();
    EXPECT_EQ(f.GetCurrentFightFloor(), &floor(4));  // highest grind rate
    SoldierInfo a, b;
    floor(4).AddSoldier(&a);
    floor(2).AddSoldier(&b);
    // Soldiers are listed in floor order and not in order of arrival: a was added first, but on
    // floor 4, so b on floor 2 comes before it.
    EXPECT_EQ(f.GetCurrentFactorySoldiers(), (std::vector<SoldierInfo*>{&b, &a}));
    f.ResetFightFloor();
    EXPECT_EQ(f.GetCurrentFightFloor(), nullptr);
    EXPECT_EQ(floor(1).GetFloorFightState(), FloorFightState::None);
}

TEST_F(FactoryInfoTest, UnlockAllAndReset) {
    start();
    BusLog bus;
    bus.listen({SendType::UnlockAllView});
    FactoryInfo& f = factory(2);
    f.SetCoin(77);
    f.UnlockAll();
    EXPECT_TRUE(f.IsCompleted());
    // One message covers the whole factory, however many floors were unlocked.
    EXPECT_EQ(bus.count(SendType::UnlockAllView), 1);
    EXPECT_GT(f.FloorsPerSecondIncome, 0.0);
    f.Reset();
    EXPECT_EQ(f.Coin(), 0.0);
    EXPECT_EQ(f.GetUnlockFloorCount(), 0);
    EXPECT_EQ(f.FloorsPerSecondIncome, 0.0);
}

// ---------------------------------------------------------------------------------------------------------------
// Antique floor choice

TEST_F(FactoryInfoTest, ReplaceFloorSkipsTheLastAntiqueFloorUnlessItIsTheOnlyOne) {
    start();
    FactoryInfo& f = factory(1);
    EXPECT_EQ(f.GetReplaceFloor(0), nullptr);  // nothing built
    build({1, 2, 3});
    floor(1).SetAntique(5);
    floor(2).SetAntique(6);
    floor(3).SetAntique(7);
    // Two antique floors and no free one; the floor holding the antique being placed is no candidate.
    std::set<FloorInfo*> seen;
    FloorInfo* previous = nullptr;
    for (int i = 0; i < 100; ++i) {
        FloorInfo* pick = f.GetReplaceFloor(7);
        // Floor 3 already holds antique 7 and drops out. The last pick is skipped too, so with two
        // floors left the picks alternate between 1 and 2.
        ASSERT_TRUE(pick == &floor(1) || pick == &floor(2));
        ASSERT_NE(pick, previous);
        previous = pick;
        seen.insert(pick);
    }
    EXPECT_EQ(seen.size(), 2u);

    // A single antique floor and no free one: it stays the candidate even right after being picked.
    floor(3).SetAntique(6);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(f.GetReplaceFloor(6), &floor(1));
    // Now the three built floors all hold antique 6, the one being placed, so no candidate is left
    // and the result is null.
    floor(1).SetAntique(6);
    EXPECT_EQ(f.GetReplaceFloor(6), nullptr);
}

TEST_F(FactoryInfoTest, ReplaceFloorTakesAnAntiqueFloorThreeTimesInTen) {
    start();
    FactoryInfo& f = factory(1);
    build({1, 2, 3, 4, 5});
    floor(1).SetAntique(5);
    floor(2).SetAntique(6);
    // The fixed seed makes each run draw the same picks. The tolerance of 0.04 accepts 520 to 680
    // antique picks out of 2000, about four standard deviations either side of 600.
    eng->random().seed(2024);
    int fromAntique = 0;
    FloorInfo* previous = nullptr;
    const int draws = 2000;
    for (int i = 0; i < draws; ++i) {
        FloorInfo* pick = f.GetReplaceFloor(9);
        ASSERT_NE(pick, nullptr);
        if (pick->FloorAntique() > 0) {
            ++fromAntique;
            ASSERT_NE(pick, previous);  // the last antique pick is not offered again at once
        }
        previous = pick;
    }
    EXPECT_NEAR(fromAntique / static_cast<double>(draws), 0.30, 0.04);
}

}  // namespace

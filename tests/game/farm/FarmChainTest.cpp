/*
 * Steps a farm production chain in 1 ms steps and measures when things happen. Drill products ride
 * to a mound, a car carries them off, its unload sends a batch, and the batch releases minerals
 * that ride to the collection pile. The tests follow this through the chain's lists, the site's
 * ProductCount and the messages sent. The fixture owns a chain for site 1; the tests on upgrading
 * and hiding step the one from FarmChainMgr instead, as the change has to find its chain without
 * help.
 */
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "game/farm/FarmChain.h"
#include "game/farm/FarmChainMgr.h"
#include "game/farm/FarmMinerItemView.h"
#include "tests/game/farm/FarmTestSupport.h"

using namespace game;
using farm_test::MsgProbe;

namespace {

constexpr float kDt = 0.001f;

class FarmChainTest : public farm_test::FarmFixture {
protected:
    // The saved state 2, Unlcok, must be written before the farm starts and reads it. On a site
    // that is only CanUnlock the chain would stand still.
    void SetUp() override {
        FarmFixture::SetUp();
        prefs().setInt("FARM_FACTORY_STATE_1", 2);
        startFarm();
        chain = std::make_unique<FarmChain>(&site(1));
    }
    void setLevels(int drill, int factory, int car) {
        site(1).GetUpgradeInfo(FactoryUpgradeType::Drill)->SetLevel(drill);
        site(1).GetUpgradeInfo(FactoryUpgradeType::Factory)->SetLevel(factory);
        site(1).GetUpgradeInfo(FactoryUpgradeType::Car)->SetLevel(car);
    }
    // Steps the chain for `seconds`, calling `each(t)` after every step with the time since the start.
    template <class F>
    void run(double seconds, F&& each, bool shown = false) {
        // Rounding saves a step: 0.001f lies slightly above 0.001, so 0.2 / kDt is just under 200
        // and a plain cast would give 199.
        const int n = static_cast<int>(std::lround(seconds / kDt));
        for (int i = 1; i <= n; ++i) {
            chain->Update(kDt, shown);
            // The time goes on across calls of run(), so a test that wants times from a new
            // chain's start sets it back to 0.
            each(elapsed += kDt);
        }
    }
    void run(double seconds) {
        run(seconds, [](double) {});
    }

    std::unique_ptr<FarmChain> chain;
    double elapsed = 0.0;
};

TEST_F(FarmChainTest, TheDrillMakesAProductEveryCycleTheFirstAfterHalfOfOne) {
    struct Case {
        int level;
        std::vector<double> times;
    };
    // A cycle lasts about 11.077 s at level 0, and the first product comes after 5.538. Level 2
    // doubles the speed and halves the times.
    const std::vector<Case> cases = {{0, {5.538, 16.615, 27.691}}, {2, {2.769, 8.307, 13.846}}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.level);
        setLevels(c.level, 0, 0);
        chain = std::make_unique<FarmChain>(&site(1));
        elapsed = 0.0;
        std::vector<double> made;
        size_t riding = 0;
        run(c.times.back() + 0.1, [&](double t) {
            // Products leave the list only after they landed, long after the next one is made.
            if (chain->Products().size() > riding) made.push_back(t);
            // Following the size downwards too keeps the next growth visible: at level 0 the first
            // product is gone near 13.79 s, before the second comes at 16.615.
            riding = chain->Products().size();
        });
        ASSERT_EQ(made.size(), c.times.size());
        for (size_t i = 0; i < made.size(); ++i) EXPECT_NEAR(made[i], c.times[i], 0.01) << "product " << i;
    }
}

TEST_F(FarmChainTest, AProductLandsOnTheMoundAboutEightSecondsAfterItIsMade) {
    MsgProbe landed(SendType::AddFarmProduct);
    // Park the car away from the mound, so that it takes nothing.
    site(1).ProductCount = 0;
    double made = -1, arrived = -1, vanished = -1;
    // The first product is made at about 5.54 s, lands at 13.54 and is gone at 13.79. The second
    // comes only at 16.6, so the list really is empty in between.
    run(20.0, [&](double t) {
        if (made < 0 && !chain->Products().empty()) made = t;
        if (arrived < 0 && landed.count() == 1) arrived = t;
        if (arrived > 0 && vanished < 0 && chain->Products().empty()) vanished = t;
    });
    ASSERT_GT(made, 0);
    EXPECT_NEAR(arrived - made, 8.0, 0.02);
    EXPECT_NEAR(vanished - arrived, 0.25, 0.01);
    FarmFactoryInfo* at = nullptr;
    ASSERT_TRUE(ArgAt(landed.seen[0], 0, at));
    EXPECT_EQ(at, &site(1));
}

TEST_F(FarmChainTest, TheMoundRisesWithItsProductsUntilFull) {
    // The height gains 0.4 per product up to five: 3 give -7.6 + 1.2 = -6.4, and 9 stop at -5.6. A
    // negative count is taken as zero.
    const std::pair<int, float> cases[] = {{0, -7.6f}, {1, -7.2f}, {3, -6.4f}, {5, -5.6f}, {9, -5.6f}, {-2, -7.6f}};
    for (auto [count, y] : cases) EXPECT_NEAR(FarmChain::MoundHeight(count), y, 1e-5f) << count;
}

TEST_F(FarmChainTest, TheCarLoadsWhatItsLevelAllowsAndWaitsForAnEmptyMound) {
    struct Case {
        int carLevel, mound;
        int loaded, left;
    };
    // The load is the smaller of what the level allows and what lies there: level 3 takes 3 of 7,
    // but only 2 from a mound of 2.
    const std::vector<Case> cases = {{0, 7, 2, 5}, {3, 7, 3, 4}, {3, 2, 2, 0}, {4, 1, 1, 0}};
    for (auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.carLevel << "/" << c.mound);
        setLevels(0, 0, c.carLevel);
        chain = std::make_unique<FarmChain>(&site(1));
        site(1).ProductCount = c.mound;
        MsgProbe taken(SendType::RemoveFarmProduct);
        // Long enough for the first load, too short for a second one or for a new product to land.
        run(0.2);
        ASSERT_EQ(taken.count(), 1u);
        int count = 0;
        ASSERT_TRUE(ArgAt(taken.seen[0], 1, count));
        EXPECT_EQ(count, c.loaded);
        EXPECT_EQ(site(1).ProductCount, c.left);
        EXPECT_TRUE(chain->CarLoaded());
    }
    // With nothing on the mound the car stands and waits.
    chain = std::make_unique<FarmChain>(&site(1));
    site(1).ProductCount = 0;
    // The drill's first product is not even made within 5 s, so the mound stays empty.
    run(5.0);
    EXPECT_EQ(chain->CarState(), FarmCarState::WaitProduct);
    EXPECT_EQ(chain->CarWaitTime(), 0.0f);
}

TEST_F(FarmChainTest, ACarRoundTripTakesAboutTwentyTwoSecondsAtLevelZero) {
    for (int level : {0, 2}) {
        SCOPED_TRACE(level);
        setLevels(0, 0, level);
        chain = std::make_unique<FarmChain>(&site(1));
        // The mound cannot run out in 50 s, so no waiting for products lengthens the trip.
        site(1).ProductCount = 1000;
        MsgProbe unloads(SendType::AddFarmTransPort);
        std::vector<double> at;
        run(50.0, [&](double t) {
            if (unloads.count() > at.size()) at.push_back(t);
        });
        ASSERT_GE(at.size(), 2u);
        const double speed = 1.0 + 0.5 * level;
        // Measuring from one unload to the next leaves the start-up out. Level 2 has speed 2 and
        // takes about 11.08 s.
        EXPECT_NEAR(at[1] - at[0], 22.153 / speed, 0.02);
    }
}

TEST_F(FarmChainTest, EachUnloadSendsABatchWhoseMineralsLeaveOneSecondApart) {
    setLevels(2, 2, 2);  // a carry count of 3
    // One product still ends as three minerals: the batch takes its size from the carry count, not
    // from the load.
    site(1).ProductCount = 1;
    MsgProbe batches(SendType::AddFarmMiner);
    double unloaded = -1, arrived = -1;
    std::vector<double> starts;
    size_t riding = 0;
    run(40.0, [&](double t) {
        if (unloaded < 0 && !chain->Batches().empty()) unloaded = t;
        if (arrived < 0 && batches.count() == 1) arrived = t;
        if (chain->Minerals().size() > riding) starts.push_back(t);
        riding = chain->Minerals().size();
    });
    // The first batch; the car has driven on since.
    ASSERT_GE(batches.count(), 1u);
    int count = 0;
    ASSERT_TRUE(ArgAt(batches.seen[0], 1, count));
    EXPECT_EQ(count, 3);
    EXPECT_NEAR(arrived - unloaded, 10.0 / 2.0, 0.01);  // factory level 2: speed 2
    ASSERT_GE(starts.size(), 3u);
    for (size_t i = 0; i < 3; ++i) EXPECT_NEAR(starts[i] - arrived, static_cast<double>(i), 0.01);
}

TEST_F(FarmChainTest, UpgradingTheFactorySpeedsUpTheBatchesOnItsPathAtOnce) {
    FarmChainMgr::Instance().Init();
    FarmChain* live = FarmChainMgr::Instance().GetChain(&site(1));
    ASSERT_NE(live, nullptr);
    site(1).ProductCount = 1;
    while (live->Batches().empty()) live->Update(kDt, false);
    // A copy of the number, because the upgrade changes the speed inside the batch that is already
    // under way.
    const float before = live->Batches()[0].moveSpeed;
    setDiamonds(100);
    site(1).GetUpgradeInfo(FactoryUpgradeType::Factory)->TryUpgrade();
    EXPECT_EQ(before, 1.0f);
    EXPECT_EQ(live->Batches()[0].moveSpeed, 1.5f);
}

TEST_F(FarmChainTest, HidingTheFarmLosesTheDrillProductsOnly) {
    FarmChainMgr::Instance().Init();
    FarmChain* live = FarmChainMgr::Instance().GetChain(&site(1));
    Send::SendMsg(SendType::ShowFarm, MakeArgs(true));
    site(1).ProductCount = 1;
    // A product on the drill path, the car driving back loaded.
    for (int i = 0; i < 6000; ++i) live->Update(kDt, true);
    // After 6000 steps, or 6 s, the product made at 5.54 s is still riding, so there is one to
    // lose.
    ASSERT_FALSE(live->Products().empty());
    ASSERT_EQ(live->CarState(), FarmCarState::MoveBack);
    const float carTime = live->CarTime();
    Send::SendMsg(SendType::ShowFarm, MakeArgs(false));
    EXPECT_TRUE(live->Products().empty());
    EXPECT_EQ(live->CarState(), FarmCarState::MoveBack);
    EXPECT_EQ(live->CarTime(), carTime);
    EXPECT_TRUE(live->CarLoaded());
}

TEST_F(FarmChainTest, AMineralRidesItsPathThenFillsThePile) {
    FactoryMgr::Instance().FactorysPerSecondIncome = 10.0;
    site(1).ProductCount = 1;
    MsgProbe delivered(SendType::CollectFarmDropView);
    double started = -1, counted = -1;
    bool freed = false;
    int pile = 0;
    double gold = 0;
    run(80.0, [&](double t) {
        if (started < 0 && !chain->Minerals().empty()) started = t;
        // Pile and gold are copied in the step of the first delivery, since a later mineral could
        // raise them. The 60 gold are 6 s of an income of 10.
        if (counted < 0 && delivered.count() == 1) {
            counted = t;
            FarmMinerItemView* mineral = nullptr;
            // A failed ASSERT in here leaves only the lambda, so run() and the checks after it
            // still go on.
            ASSERT_TRUE(ArgAt(delivered.seen[0], 0, mineral));
            freed = !mineral->isUse;
            pile = farm().CollectCount();
            gold = farm().FarmCollectGold();
        }
    });
    ASSERT_GT(started, 0);
    // Site 1's minerals ride for 10 s of path time at 0.333.
    EXPECT_NEAR(counted - started, 10.0 / 0.333, 0.01);
    EXPECT_TRUE(freed);  // back on the free list
    EXPECT_EQ(pile, 1);
    EXPECT_DOUBLE_EQ(gold, 60.0);
}

TEST_F(FarmChainTest, ALockedSiteProducesNothing) {
    site(1).SetState(FarmFactoryState::CanUnlock);
    site(1).ProductCount = 3;
    // On an unlocked site at level 0 this would be time for five products, the last near 49.8 s.
    run(60.0);
    EXPECT_TRUE(chain->Products().empty());
    EXPECT_EQ(chain->CarState(), FarmCarState::WaitProduct);
    EXPECT_EQ(site(1).ProductCount, 3);
    // The drill clock starts at half a cycle and has not moved from there.
    EXPECT_EQ(chain->DrillTime(), FarmChain::DEFAULT_CREATE_TIME / 2.0f);
}

}  // namespace

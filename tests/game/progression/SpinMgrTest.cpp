/*
 * Checks the prize wheel from the weighted roll to the payment, on small tables put in place of
 * the shipped one. Draw() picks a row and saves its index and worked-out value as pending, and
 * PayPending() pays that and clears it. SpinMgr::Init also pays a prize left pending, which is how
 * a spin cut off by the end of the game is settled at the next start. Index 0 stands for no row,
 * so table rows are numbered from 1.
 */
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/config/RefSpin.h"
#include "game/core/CurrencyMgr.h"
#include "game/core/GameContext.h"
#include "game/core/LocalSave.h"
#include "game/economy/FactoryMgr.h"
#include "game/progression/SpinMgr.h"
#include "tests/support/GameFixture.h"

namespace {

using game::RewardType;
using game::SpinMgr;

struct Row {
    int index;
    RewardType type;
    int value;
    int weight;
};

class SpinMgrTest : public testing_support::GameFixture {
protected:
    static void useRows(const std::vector<Row>& rows) {
        // The map is emptied first, since rows of an earlier case with other indexes would
        // otherwise stay. Init comes last because it works on the finished table.
        game::RefSpin::cacheMap() = {};
        for (const Row& r : rows) {
            auto row = std::make_unique<game::RefSpin>();
            row->Index = r.index;
            row->RewardType = r.type;
            row->Value = r.value;
            row->Probability = r.weight;
            game::RefSpin::cacheMap().put(r.index, std::move(row));
        }
        SpinMgr::Instance().Init();
    }
    // A new run on the same saved profile: the game context and its managers start again.
    void restart(const std::vector<Row>& rows) {
        ctx.reset();
        ctx = std::make_unique<game::GameContext>();
        // The wallet must be loaded before useRows(), whose SpinMgr::Init may pay a pending prize
        // into it.
        game::CurrencyMgr::Instance().Init();
        useRows(rows);
    }
    static SpinMgr& mgr() { return SpinMgr::Instance(); }
    static double gold() { return game::CurrencyMgr::Instance().Gold(); }
    static double diamonds() { return game::CurrencyMgr::Instance().Diamond(); }

    static constexpr int64_t kDayMs = 24LL * 3600 * 1000;
    // The weights add up to 100, so rolls 1 to 10 give row 1, 11 to 40 row 2 and 41 to 100 row 3.
    const std::vector<Row> kThree = {
        {1, RewardType::Coin, 600, 10}, {2, RewardType::Diamond, 5, 30}, {3, RewardType::Item, 0, 60}};
};

TEST_F(SpinMgrTest, TheRollPicksTheRowWhoseRunningWeightReachesIt) {
    struct Case {
        std::vector<Row> rows;
        int roll;
        int index;
    };
    // The running weights are 0, 5, 5, 10, 10. Roll 5 stops at row 2, and roll 6 passes row 3,
    // still at 5, and stops at row 4. Rolls start at 1, so the leading row of weight 0 is not
    // reached.
    const std::vector<Row> gaps = {{1, RewardType::Coin, 1, 0},
                                   {2, RewardType::Coin, 1, 5},
                                   {3, RewardType::Coin, 1, 0},
                                   {4, RewardType::Coin, 1, 5},
                                   {5, RewardType::Coin, 1, 0}};
    const std::vector<Case> cases = {
        {kThree, 1, 1},
        {kThree, 10, 1},
        {kThree, 11, 2},
        {kThree, 40, 2},
        {kThree, 41, 3},
        {kThree, 100, 3},
        // Rows of weight 0 are passed over, wherever they stand.
        {gaps, 1, 2},
        {gaps, 5, 2},
        {gaps, 6, 4},
        {gaps, 10, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("roll " + std::to_string(c.roll));
        useRows(c.rows);
        EXPECT_EQ(mgr().IndexForRoll(c.roll), c.index);
    }
}

TEST_F(SpinMgrTest, DrawsFollowTheWeightsAndNeverPickAWeightlessRow) {
    useRows({{1, RewardType::Coin, 1, 1}, {2, RewardType::Coin, 1, 0}, {3, RewardType::Coin, 1, 3}});
    EXPECT_EQ(mgr().totalProbability, 4);
    std::map<int, int> seen;
    for (int i = 0; i < 4000; ++i) ++seen[mgr().GetSpinIndex()];
    EXPECT_EQ(seen.count(2), 0u);
    EXPECT_EQ(seen[1] + seen[3], 4000);
    // One in four for the first row, with a wide margin for the seeded draw.
    EXPECT_GT(seen[1], 800);
    EXPECT_LT(seen[1], 1200);
}

TEST_F(SpinMgrTest, PrizeValues) {
    useRows(kThree);
    game::FactoryMgr::Instance().FactorysPerSecondIncome = 12.5;
    // A coin row's value is a number of seconds of income, so its prize follows the factories,
    // here 600 * 12.5 = 7500. A diamond row pays its value as it stands, and an item counts as 1
    // although its value is 0.
    EXPECT_DOUBLE_EQ(mgr().GetSpinInfo(1)->GetRewardValue(), 600 * 12.5);  // ten minutes of income
    EXPECT_DOUBLE_EQ(mgr().GetSpinInfo(2)->GetRewardValue(), 5.0);
    EXPECT_DOUBLE_EQ(mgr().GetSpinInfo(3)->GetRewardValue(), 1.0);
    game::FactoryMgr::Instance().FactorysPerSecondIncome = 0.0;
    EXPECT_DOUBLE_EQ(mgr().GetSpinInfo(1)->GetRewardValue(), 0.0);
    EXPECT_EQ(mgr().GetSpinInfo(4), nullptr);
}

TEST_F(SpinMgrTest, OneFreeSpinADayOnTheLocalCalendar) {
    useRows(kThree);
    EXPECT_EQ(mgr().FreeSpinsLeft(), SpinMgr::FREE_SPINS_PER_DAY);
    for (int i = 0; i < SpinMgr::FREE_SPINS_PER_DAY; ++i) EXPECT_TRUE(mgr().UseFreeSpin());
    EXPECT_EQ(mgr().FreeSpinsLeft(), 0);
    EXPECT_FALSE(mgr().UseFreeSpin());

    // Kept over a restart the same day.
    restart(kThree);
    EXPECT_EQ(mgr().FreeSpinsLeft(), 0);

    // The fixture's clock stands at noon UTC: in a zone 13 hours ahead it is already the next day.
    wall->setZone(13 * 60);
    EXPECT_EQ(mgr().FreeSpinsLeft(), SpinMgr::FREE_SPINS_PER_DAY);
    wall->setZone(0);
    wall->advance(kDayMs);
    EXPECT_EQ(mgr().FreeSpinsLeft(), SpinMgr::FREE_SPINS_PER_DAY);
    EXPECT_TRUE(mgr().UseFreeSpin());
    EXPECT_EQ(mgr().FreeSpinsLeft(), 0);
}

TEST_F(SpinMgrTest, ADrawnPrizeIsPaidOnceEvenOverARestart) {
    struct Case {
        const char* name;
        int roll;  // any roll of the row's weight range
        double gold;
        double diamonds;
    };
    const std::vector<Case> cases = {
        {"coin: worked out at the draw", 1, 600 * 2.0, 0}, {"diamond", 11, 0, 5}, {"item pays nothing", 41, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        restart({{1, RewardType::Coin, 600, 10}, {2, RewardType::Diamond, 5, 30}, {3, RewardType::Item, 0, 60}});
        game::FactoryMgr::Instance().FactorysPerSecondIncome = 2.0;
        // Draw until the wanted row comes up (the draw itself is seeded).
        int index = 0;
        // The rarest row has a weight of 10 in 100, so 200 tries miss it with a chance of about
        // 0.9^200, less than one in a billion. The pending index is cleared before each try so
        // that a prize from the previous one does not stand in the way.
        for (int i = 0; i < 200 && index != mgr().IndexForRoll(c.roll); ++i) {
            game::LocalSave::SetInt(SpinMgr::PENDING_INDEX_KEY, 0);
            index = mgr().Draw();
        }
        ASSERT_EQ(index, mgr().IndexForRoll(c.roll));
        EXPECT_EQ(mgr().PendingIndex(), index);
        // The income changes before the wheel stops: the amount drawn holds.
        game::FactoryMgr::Instance().FactorysPerSecondIncome = 100.0;

        // The game ends while the wheel turns; the next start pays the prize, once.
        const double gold0 = gold(), diamonds0 = diamonds();
        restart(kThree);
        EXPECT_DOUBLE_EQ(gold() - gold0, c.gold);
        EXPECT_DOUBLE_EQ(diamonds() - diamonds0, c.diamonds);
        EXPECT_EQ(mgr().PendingIndex(), 0);
        EXPECT_FALSE(mgr().PayPending());
        // A second start finds nothing pending, so the balances must stay where the first one left
        // them.
        restart(kThree);
        EXPECT_DOUBLE_EQ(gold() - gold0, c.gold);
        EXPECT_DOUBLE_EQ(diamonds() - diamonds0, c.diamonds);
    }
}

TEST_F(SpinMgrTest, ADamagedSavedPrizePaysNothingUnbounded) {
    useRows(kThree);
    struct Case {
        const char* saved;
        double paid;
    };
    // Row 1 is a coin row, so the saved text goes to the gold balance. A number is paid as saved,
    // 40 here, while a negative, unreadable, overflowing or NaN value pays 0. PayPending() still
    // returns true, as the slot itself is known.
    const std::vector<Case> cases = {{"40", 40}, {"-5", 0}, {"abc", 0}, {"1e400", 0}, {"NaN", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.saved);
        const double gold0 = gold();
        game::LocalSave::SetInt(SpinMgr::PENDING_INDEX_KEY, 1);
        game::LocalSave::SetString(SpinMgr::PENDING_VALUE_KEY, c.saved);
        EXPECT_TRUE(mgr().PayPending());
        EXPECT_DOUBLE_EQ(gold() - gold0, c.paid);
    }
    // A saved slot the table no longer has is dropped with a log line.
    game::LocalSave::SetInt(SpinMgr::PENDING_INDEX_KEY, 9);
    EXPECT_FALSE(mgr().PayPending());
    EXPECT_TRUE(logs.contains("error SpinInfo index:9"));
    EXPECT_EQ(mgr().PendingIndex(), 0);
}

TEST_F(SpinMgrTest, AnEmptyTableDrawsNothing) {
    // With no rows there is no total weight to roll against, so the draw returns 0 and saves
    // nothing as pending.
    useRows({});
    EXPECT_EQ(mgr().GetSpinIndex(), 0);
    EXPECT_EQ(mgr().Draw(), 0);
    EXPECT_EQ(mgr().PendingIndex(), 0);
    EXPECT_EQ(mgr().GetSpinInfo(0), nullptr);
}

}  // namespace

/*
 * Builds small CEO and skill tables in the config caches, or loads the shipped ones, and checks
 * what the CEO manager makes of them: skill totals, level and hire prices, payments, saved values
 * and the badge. Table rows and saved levels go in before Init, which turns them into live CEO
 * entries; a test then moves the diamond balance or the hire count and acts on those entries. A
 * probe counts the messages an action sends, so a test can also tell a refused action from a
 * completed one.
 */
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "game/config/RefCEO.h"
#include "game/config/RefCEOSkill.h"
#include "game/config/RefDataMgr.h"
#include "game/core/CurrencyMgr.h"
#include "game/core/Send.h"
#include "game/progression/CEOMgr.h"
#include "tests/support/GameFixture.h"

namespace {

using game::CEOInfo;
using game::CEOMgr;
using game::CEOSkillType;
using game::Send;
using game::SendType;

struct CEOProbe {
    int upgrades = 0;
    int hireCountChanges = 0;
    void OnUpgrade(const game::Args&) { ++upgrades; }
    void OnHireCount(const game::Args&) { ++hireCountChanges; }
};

class CEOMgrTest : public testing_support::GameFixture {
protected:
    // Both listeners are registered before a test calls Init, so a message sent while loading
    // would count as well. The expected counts therefore also require Init to stay silent for
    // saved levels.
    void SetUp() override {
        GameFixture::SetUp();
        Send::RegisterMsg(SendType::CEOUpgrade, game::Listener<&CEOProbe::OnUpgrade>(&probe));
        Send::RegisterMsg(SendType::HireCountChange, game::Listener<&CEOProbe::OnHireCount>(&probe));
    }

    // The index serves as both the row's own field and its cache key, and the two must agree
    // because a CEO names its skills by this number. The cache takes ownership of the row.
    static void putSkill(int index, CEOSkillType type, float add) {
        auto row = std::make_unique<game::RefCEOSkill>();
        row->Index = index;
        row->CEOSkillType = type;
        row->Add = add;
        game::RefCEOSkill::cacheMap().put(index, std::move(row));
    }
    // `skills` is a comma-separated list of skill indexes, and an empty text gives a CEO without
    // skills. Building 0 means no building, which makes the hire price follow the hire count.
    // `probability` is the weight in the random hire.
    static void putCEO(int index, const std::string& skills, int cost, int building, int probability = 10) {
        auto row = std::make_unique<game::RefCEO>();
        row->Index = index;
        row->Name = "CEO " + std::to_string(index);
        row->Skills = skills;
        row->Cost = cost;
        row->BuildingID = building;
        row->Probability = probability;
        game::RefCEO::cacheMap().put(index, std::move(row));
    }
    void setDiamonds(double v) { game::CurrencyMgr::Instance().SetDiamond(v); }
    double diamonds() { return game::CurrencyMgr::Instance().Diamond(); }
    static CEOMgr& mgr() { return CEOMgr::Instance(); }

    CEOProbe probe;
};

TEST_F(CEOMgrTest, TotalsAddEverySkillTimesItsCEOsLevel) {
    // The shipped tables: CEO 1 has Profits 0.1 and AwayTime 6, CEO 2 the two price cuts of -0.06, CEO 3 the
    // two build-time cuts of -0.08, CEO 4 AwayProfit 0.2 and Profits 0.1.
    game::RefDataMgr::LoadAllNow();
    // The four levels differ so that a total built with another CEO's level would show. Level 0
    // stands for a CEO not hired yet, whose skills must add nothing.
    prefs().setInt("CEOLv_1", 3);
    prefs().setInt("CEOLv_2", 0);
    prefs().setInt("CEOLv_3", 5);
    prefs().setInt("CEOLv_4", 2);
    mgr().Init();
    struct Row {
        CEOSkillType type;
        float total;
    };
    const std::vector<Row> rows = {
        {CEOSkillType::Profits, 0.1f * 3 + 0.1f * 2}, {CEOSkillType::AwayTime, 6.0f * 3},
        {CEOSkillType::AwayProfit, 0.2f * 2},         {CEOSkillType::UpgradePrice1, 0.0f},  // CEO 2 not hired
        {CEOSkillType::UpgradePrice2, 0.0f},          {CEOSkillType::FactorTime, -0.08f * 5},
        {CEOSkillType::FloorTime, -0.08f * 5},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(std::string(engine::enumName(r.type)));
        EXPECT_NEAR(mgr().GetTypeAddition(r.type), r.total, 1e-5f);
    }
}

// Both CEOs share one skill row, so the sum must run over CEOs and not over distinct skills: 0.1 x
// 2 + 0.1 x 3 = 0.5.
TEST_F(CEOMgrTest, TwoProfitCEOsAtLevelsTwoAndThreeGiveHalf) {
    putSkill(1, CEOSkillType::Profits, 0.1f);
    putCEO(1, "1", 10, 0);
    putCEO(2, "1", 10, 1);
    prefs().setInt("CEOLv_1", 2);
    prefs().setInt("CEOLv_2", 3);
    mgr().Init();
    EXPECT_NEAR(mgr().GetTypeAddition(CEOSkillType::Profits), 0.5f, 1e-6f);
    EXPECT_FLOAT_EQ(mgr().GetTypeAddition(CEOSkillType::AwayTime), 0.0f) << "no CEO has that skill";
}

TEST_F(CEOMgrTest, AnUpgradeRecomputesTheTotalsAtOnce) {
    putSkill(1, CEOSkillType::AwayTime, 1.5f);
    putCEO(1, "1", 10, 0);
    mgr().Init();
    EXPECT_FLOAT_EQ(mgr().GetTypeAddition(CEOSkillType::AwayTime), 0.0f);
    // Passing true makes the upgrade free, so no balance is needed. With no saved level the CEO
    // starts at 0, and the total goes from 0 to 1.5 and then 3.0 without a second Init.
    mgr().GetInfo(1)->Upgrade(true);
    EXPECT_FLOAT_EQ(mgr().GetTypeAddition(CEOSkillType::AwayTime), 1.5f);
    mgr().GetInfo(1)->Upgrade(true);
    EXPECT_FLOAT_EQ(mgr().GetTypeAddition(CEOSkillType::AwayTime), 3.0f);
    EXPECT_EQ(probe.upgrades, 2);
}

// With a base cost of 10 the price grows by 2 a level: 10, 12, 14, 16. The balance goes from 100
// to 90, 78, 64 and 48, and level 5 is the top.
TEST_F(CEOMgrTest, LevelPricesInDiamondsAndTheTopLevel) {
    putCEO(1, "", 10, 0);
    prefs().setInt("CEOLv_1", 1);
    mgr().Init();
    CEOInfo& ceo = *mgr().GetInfo(1);
    setDiamonds(100);
    struct Step {
        int from;
        double cost;
    };
    double spent = 0;
    for (const Step& s : std::vector<Step>{{1, 10}, {2, 12}, {3, 14}, {4, 16}}) {
        SCOPED_TRACE(s.from);
        ASSERT_EQ(ceo.Lv(), s.from);
        EXPECT_FALSE(ceo.IsMax());
        EXPECT_DOUBLE_EQ(ceo.GetCost(), s.cost);
        ceo.Upgrade(false);
        spent += s.cost;
        EXPECT_DOUBLE_EQ(diamonds(), 100 - spent);
        // The default of -1 is no valid level, so a key that was never written fails here instead
        // of passing for a low level.
        EXPECT_EQ(prefs().getInt("CEOLv_1", -1), s.from + 1);
    }
    EXPECT_EQ(ceo.Lv(), 5);
    EXPECT_TRUE(ceo.IsMax());
}

TEST_F(CEOMgrTest, AnUnaffordableUpgradeDoesNothingUnlessFree) {
    putCEO(1, "", 10, 0);
    prefs().setInt("CEOLv_1", 2);
    mgr().Init();
    CEOInfo& ceo = *mgr().GetInfo(1);
    setDiamonds(11);  // the price is 12
    EXPECT_FALSE(ceo.CanUpgrade());
    ceo.Upgrade(false);
    EXPECT_EQ(ceo.Lv(), 2);
    EXPECT_DOUBLE_EQ(diamonds(), 11);
    EXPECT_EQ(probe.upgrades, 0);

    // The same CEO at the same balance now rises, because the free path skips both the
    // affordability test and the payment.
    ceo.Upgrade(true);
    EXPECT_EQ(ceo.Lv(), 3);
    EXPECT_DOUBLE_EQ(diamonds(), 11);
    EXPECT_EQ(probe.upgrades, 1);

    // The free upgrade brought the CEO to level 3, where the next price is 14, exactly the balance
    // set here.
    setDiamonds(14);
    EXPECT_TRUE(ceo.CanUpgrade()) << "a price equal to the balance is affordable";
}

// A CEO with a building costs 20 x the building number whatever the count, so building 3 stays at
// 60 for counts 0 and 7. Without a building it is 20 x the count: 2 gives 40 and 5 gives 100.
TEST_F(CEOMgrTest, HirePricesFollowTheBuildingOrTheHireCount) {
    putCEO(1, "", 10, 0);
    putCEO(2, "", 10, 3);
    mgr().Init();
    struct Case {
        int hireCount;
        int building;
        double cost;
    };
    const std::vector<Case> cases = {
        {0, 0, 0},  // the first hire without building is free
        {2, 0, 40}, {5, 0, 100}, {0, 3, 60}, {7, 3, 60},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("count " + std::to_string(c.hireCount) + " building " + std::to_string(c.building));
        mgr().SetHireCount(c.hireCount);
        EXPECT_DOUBLE_EQ(mgr().GetHireCost(c.building), c.cost);
        setDiamonds(c.cost);
        EXPECT_TRUE(mgr().CanHire(c.building));
        // A free hire has no balance that falls one short of it, so the refusal is tried for real
        // prices only.
        if (c.cost > 0) {
            setDiamonds(c.cost - 1);
            EXPECT_FALSE(mgr().CanHire(c.building));
        }
    }
}

TEST_F(CEOMgrTest, HiringPaysThePriceBeforeTheCountRisesAndSaves) {
    putCEO(1, "", 10, 0);
    putCEO(2, "", 10, 2);
    prefs().setInt("HireCEOCount", 2);
    mgr().Init();
    ASSERT_EQ(mgr().HireCount(), 2);
    setDiamonds(100);

    mgr().HireCEO(mgr().GetInfo(1));  // building 0: 20 x 2
    // The price uses the count before the hire: 100 - 20 x 2 = 60. Raising the count first would
    // charge 60 and leave 40.
    EXPECT_DOUBLE_EQ(diamonds(), 60);
    EXPECT_EQ(mgr().HireCount(), 3);
    EXPECT_EQ(prefs().getInt("HireCEOCount", -1), 3);
    EXPECT_EQ(mgr().GetInfo(1)->Lv(), 1);
    EXPECT_EQ(prefs().getInt("CEOLv_1", -1), 1);
    EXPECT_EQ(probe.hireCountChanges, 1);
    // A hire is also a step from level 0 to 1, so it sends the upgrade message besides the one for
    // the hire count.
    EXPECT_EQ(probe.upgrades, 1);

    // No affordability test: the caller checks CanHire first.
    setDiamonds(10);
    mgr().HireCEO(mgr().GetInfo(2));  // building 2: 40
    EXPECT_DOUBLE_EQ(diamonds(), -30);
    EXPECT_EQ(mgr().GetInfo(2)->Lv(), 1);
    EXPECT_FALSE(mgr().HasCEOLock());
}

// The dormant CEO window calls CanHire(0) and RandomHire(false), hiring at 20 x the count.
TEST_F(CEOMgrTest, RandomHireTakesAnUnhiredCEOAtTwentyTimesTheCount) {
    putCEO(1, "", 10, 0, 40);
    putCEO(2, "", 10, 1, 30);
    putCEO(3, "", 10, 2, 30);
    mgr().Init();
    setDiamonds(100);

    // The very first hire takes the first CEO of the table, for free.
    ASSERT_TRUE(mgr().CanHire(0));
    mgr().RandomHire(false);
    EXPECT_EQ(mgr().HireCount(), 1);
    EXPECT_EQ(mgr().GetInfo(1)->Lv(), 1);
    EXPECT_DOUBLE_EQ(diamonds(), 100);

    // Then by weight among the unhired ones, at 20 x the count before it rises.
    mgr().RandomHire(false);
    EXPECT_EQ(mgr().HireCount(), 2);
    EXPECT_DOUBLE_EQ(diamonds(), 80);
    EXPECT_EQ(mgr().GetInfo(1)->Lv(), 1);
    // The draw between CEOs 2 and 3 is random, so the test checks the sum of their levels: exactly
    // one of them was hired, whichever it was.
    EXPECT_EQ(mgr().GetInfo(2)->Lv() + mgr().GetInfo(3)->Lv(), 1);

    // Too poor: nothing; `fix` hires without paying or counting.
    setDiamonds(39);
    // The count is 2, so the price is 40 and a balance of 39 falls one short.
    mgr().RandomHire(false);
    EXPECT_EQ(mgr().HireCount(), 2);
    // One CEO is still unhired, and this call takes it; that is why no locked CEO remains below.
    mgr().RandomHire(true);
    EXPECT_EQ(mgr().HireCount(), 2);
    EXPECT_DOUBLE_EQ(diamonds(), 39);
    EXPECT_FALSE(mgr().HasCEOLock());

    // Nobody left to hire.
    setDiamonds(100);
    // The balance would cover the price of 40, so only the lack of candidates can stop this hire.
    // It must be noticed before anything is paid or counted.
    mgr().RandomHire(false);
    EXPECT_EQ(mgr().HireCount(), 2);
    EXPECT_DOUBLE_EQ(diamonds(), 100);
}

TEST_F(CEOMgrTest, SkillsWithoutRowAreSkippedAndLogged) {
    putSkill(1, CEOSkillType::Profits, 0.1f);
    putSkill(2, CEOSkillType::AwayProfit, 0.2f);
    // The list has a blank after a comma, an index without a row and an order that is not
    // ascending. The skills kept must follow the order of the text, 2 before 1, with 99 left out.
    putCEO(1, "2, 99,1", 10, 0);
    prefs().setInt("CEOLv_1", 1);
    mgr().Init();
    const auto& skills = mgr().GetInfo(1)->skillList;
    // This must stop the test on a wrong size, since the next lines index the list.
    ASSERT_EQ(skills.size(), 2u);
    EXPECT_EQ(skills[0]->Index, 2);
    EXPECT_EQ(skills[1]->Index, 1);
    EXPECT_TRUE(logs.contains("error RefCEOSkill key:99"));
    EXPECT_FLOAT_EQ(mgr().GetTypeAddition(CEOSkillType::Profits), 0.1f);
}

TEST_F(CEOMgrTest, TheBadgeLightsWhenSomeCEOIsAffordable) {
    putCEO(1, "", 10, 0);
    putCEO(2, "", 10, 3);
    prefs().setInt("CEOLv_1", 1);
    prefs().setInt("HireCEOCount", 1);
    mgr().Init();
    struct Case {
        double diamonds;
        bool badge;
    };
    // CEO 1 levels up for 10; CEO 2 is hired for 60.
    for (const Case& c : std::vector<Case>{{9, false}, {10, true}, {59, true}}) {
        SCOPED_TRACE(c.diamonds);
        setDiamonds(c.diamonds);
        EXPECT_EQ(mgr().CanUnlockOrUpgrade(), c.badge);
    }
    EXPECT_TRUE(mgr().HasCEOLock()) << "CEO 2 is not hired yet";
    EXPECT_EQ(mgr().GetInfo(1)->GetCEOIcon(), "iconBuiliding1");
    // An index outside the table yields null, so a caller with an unchecked index has to test the
    // result.
    EXPECT_EQ(mgr().GetInfo(7), nullptr);
}

TEST_F(CEOMgrTest, ACEOAtTheTopLevelNeverLightsTheBadge) {
    // This is the only CEO in the table, so no pending hire can light the badge in its place.
    putCEO(1, "", 10, 0);
    prefs().setInt("CEOLv_1", 5);
    prefs().setInt("HireCEOCount", 1);
    mgr().Init();
    // Its next level would cost 18: the diamonds cover it, but there is no level left to buy.
    setDiamonds(1000);
    EXPECT_TRUE(mgr().GetInfo(1)->IsMax());
    EXPECT_FALSE(mgr().CanUnlockOrUpgrade());
}

}  // namespace

/*
 * Checks how research lines are priced, bought, summed, listed, saved and reset, using small
 * hand-made tables so that each expected number can be worked out by hand. Rows go into the table
 * caches first, Init then builds the lines from them, and a test sets levels, wallet and current
 * world before it asks for a result. The current world is shared state that decides which lines
 * add profit, appear in lists and get a free offer. The last test runs the same code over the
 * shipped tables instead. Preferences outlive a new game inside a test, so saved levels carry over
 * from case to case unless they are set again.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/config/RefDataMgr.h"
#include "game/config/RefEnums.h"
#include "game/config/RefUpgrade.h"
#include "game/config/RefWorld.h"
#include "game/core/CurrencyMgr.h"
#include "game/core/GameContext.h"
#include "game/core/LocalSave.h"
#include "game/core/Send.h"
#include "game/economy/FactoryMgr.h"
#include "game/economy/UpgradeInfo.h"
#include "game/economy/UpgradeMgr.h"
#include "tests/support/GameFixture.h"
#include "tests/support/MissionProbe.h"

namespace {

using game::CurrencyMgr;
using game::ProfitType;
using game::RefUpgrade;
using game::RefWorld;
using game::UpgradeInfo;
using game::UpgradeMgr;
using game::UpgradeType;

constexpr UpgradeType Common = UpgradeType::Common;
constexpr UpgradeType Epic = UpgradeType::Epic;

// A research line as a table row.
struct Line {
    // The tests fill this struct by position, so the field order is part of every row below. The
    // index also forms the save key, as in "12_UpgradeLv".
    int index;
    // 0 marks a line that counts in every world, which the epic rows use. A common line needs a
    // real world here, because its price is scaled by that world's start factory.
    int world;
    UpgradeType type;
    ProfitType profitType = ProfitType::ProductPrice;
    // Gain per level as a fraction: 0.1f at level 3 gives 0.3, shown as +30%. For the time kinds
    // it is minutes per level.
    float profit = 0.1f;
    int baseCost = 100;
    // For a common line this scales the exponent of the price, so cost grows about tenfold per
    // unit. For an epic line it is the number of diamonds added per level: base 10 and rate 5 give
    // 10, 15, 20.
    float grindRate = 1.0f;
    int max = 10;
};

// Hand-made worlds and research lines. World 101 starts at factory 3, so its research is priced 10^20 above
// world 100's.
class UpgradeMgrTest : public testing_support::GameFixture {
protected:
    // The base fixture goes first, so that the world rows are added to the game it has set up.
    void SetUp() override {
        GameFixture::SetUp();
        AddWorlds();
    }

    // A new game on the same preferences, with the hand-made worlds and no research line.
    void NewGame() {
        // The old context is destroyed before the new one is built. Assigning directly would
        // construct the second while the first is still alive as the current one.
        ctx.reset();
        ctx = std::make_unique<game::GameContext>();
        // A new context starts with empty tables, so the worlds have to be added again before any
        // common line can be priced.
        AddWorlds();
    }

    // Builds worlds 100 to 104 with two factories each: 1-2, 3-4, 5-6, 7-8 and 9-10. The start
    // factory s sets the price scale 10^(10 (s - 1)), so each world is 10^20 dearer than the one
    // before.
    static void AddWorlds() {
        const int starts[] = {1, 3, 5, 7, 9};
        for (int i = 0; i < 5; ++i) {
            auto row = std::make_unique<RefWorld>();
            row->Index = row->WorldID = 100 + i;
            row->StartFactory = starts[i];
            row->EndFactory = starts[i] + 1;
            // The key is copied out first because the call below moves the row. Argument order is
            // unspecified, so reading row->Index inside that call could touch an already emptied
            // pointer.
            const int key = row->Index;
            RefWorld::cacheMap().put(key, std::move(row));
        }
    }

    // Only adds the table row. The manager does not know the line until its next Init, so a caller
    // that skips Load must run Init itself.
    static void AddLine(const Line& l) {
        auto row = std::make_unique<RefUpgrade>();
        row->Index = l.index;
        row->WorldID = l.world;
        row->UpgradeType = l.type;
        row->ProfitType = l.profitType;
        row->Profit = l.profit;
        row->BaseCost = l.baseCost;
        row->GrindRate = l.grindRate;
        row->Max = l.max;
        RefUpgrade::cacheMap().put(l.index, std::move(row));
    }

    // All rows are in place before the single Init, which also reads each line's saved level.
    static void Load(const std::vector<Line>& lines) {
        for (const auto& l : lines) AddLine(l);
        UpgradeMgr::Instance().Init();
    }

    // Searches the lists of both types by row index. A missing index is reported without stopping
    // the test and yields null, so callers that dereference the result must have loaded that
    // index.
    static UpgradeInfo* Info(int index) {
        for (auto& [type, list] : UpgradeMgr::Instance().upgradeDic)
            for (auto& info : list)
                if (info->refUpgrade->Index == index) return info.get();
        ADD_FAILURE() << "no research line " << index;
        return nullptr;
    }

    static void Enter(int world) { game::FactoryMgr::Instance().SetCurWorldID(world); }

    // Keeps the order of the list, so comparing the result checks the order as well as the
    // content.
    static std::vector<int> Indices(const std::vector<UpgradeInfo*>& list) {
        std::vector<int> out;
        for (auto* info : list) out.push_back(info->refUpgrade->Index);
        return out;
    }
};

// Prices worked out by hand with every single-precision step: x = 2 x (0.43f x (Lv + 1) x GrindRate) in float,
// n = (int)x, f = x mod 1 in float, then 10^n x 10^(10 (s - 1)) x BaseCost x (1 + f) x (1 - discount).
// 0.43f is 0.430000007..., so the price of the 1.86 step is 186.0000014..., not 186.
struct CostCase {
    const char* name;
    // The world the player is in. It may differ from the line's own world: the line's world sets
    // the price scale, the current world picks which discounts apply.
    int currentWorld;
    Line line;
    int lv;
    std::vector<std::pair<Line, int>> discounts;  // ResearchCost lines and their levels
    double cost;
};

// Worked case: level 4 with rate 2.33 gives x = 2 x 0.43 x 5 x 2.33 = 10.019, so n = 10 and f =
// 0.019. With base 50 the price is 10^10 x 50 x 1.019 = about 5.095e11. Epic lines use base + rate
// x level instead, with no world scale and no discount.
TEST_F(UpgradeMgrTest, NextLevelCostTable) {
    const Line c100{1, 100, Common};
    const Line c101{1, 101, Common};
    const Line epicDiscount{2, 0, Epic, ProfitType::ResearchCost, 0.03f};  // 0.03f x 10 = 0.29999998f
    // Four levels of this line give 0.2. Together with the epic 0.3 the discount is 0.5, which
    // halves 1720 to 860.
    const Line localDiscount{3, 100, Common, ProfitType::ResearchCost, 0.05f};
    const Line otherWorldDiscount{3, 101, Common, ProfitType::ResearchCost, 0.05f};
    const std::vector<CostCase> cases = {
        {"common level 0: x 0.86, 100 x 1.86", 100, c100, 0, {}, 186.00000143051147},
        {"common level 1: x 1.72, 10 x 100 x 1.72", 100, c100, 1, {}, 1720.0000286102295},
        {"inside a unit the price grows linearly: x 10.019",
         100,
         {1, 100, Common, ProfitType::Revenue, 0.25f, 50, 2.33f},
         4,
         {},
         509500026702.88086},
        {"a later world starts 10^(10 (s - 1)) higher", 101, c101, 0, {}, 1.8600000143051148e+22},
        {"a later world at level 1", 101, c101, 1, {}, 1.7200000286102295e+23},
        {"a later world's line is priced by its own world", 100, c101, 0, {}, 1.8600000143051148e+22},
        {"every world's research-cost line discounts", 100, c100, 0, {{epicDiscount, 10}}, 130.20000987052924},
        {"discounts add up (0.3 + 0.2)", 100, c100, 1, {{epicDiscount, 10}, {localDiscount, 4}}, 860.0000143051147},
        {"another world's discount does not count", 100, c100, 0, {{otherWorldDiscount, 10}}, 186.00000143051147},
        {"epic level 0", 100, {1, 0, Epic, ProfitType::ProductPrice, 0.25f, 10, 5.0f}, 0, {}, 10.0},
        {"epic level 1", 100, {1, 0, Epic, ProfitType::ProductPrice, 0.25f, 10, 5.0f}, 1, {}, 15.0},
        {"epic level 2", 100, {1, 0, Epic, ProfitType::ProductPrice, 0.25f, 10, 5.0f}, 2, {}, 20.0},
        {"epic in single precision: 15 + 2.3f x 3",
         100,
         {1, 0, Epic, ProfitType::ProductPrice, 0.25f, 15, 2.3f},
         3,
         {},
         21.899999618530273},
        {"epic ignores the discount",
         100,
         {1, 0, Epic, ProfitType::ProductPrice, 0.25f, 10, 5.0f},
         0,
         {{epicDiscount, 10}},
         10.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NewGame();
        std::vector<Line> lines{c.line};
        // The discount lines are loaded along with the priced line, because their levels can be
        // set only once Init has created them.
        for (const auto& [d, lv] : c.discounts) lines.push_back(d);
        Load(lines);
        Enter(c.currentWorld);
        // Set even when it is 0, so the case does not depend on a level read from the preferences
        // that NewGame keeps.
        Info(c.line.index)->SetLv(c.lv);
        for (const auto& [d, lv] : c.discounts) Info(d.index)->SetLv(lv);
        // Compares within a few units in the last place of a double, so a price computed entirely
        // in double precision, 186 instead of 186.0000014, would fail.
        EXPECT_DOUBLE_EQ(Info(c.line.index)->GetCost(), c.cost);
    }
}

// A common line of a world without a row logs the missing key and is simply not for sale.
TEST_F(UpgradeMgrTest, CommonLineWithoutWorldRowIsNotForSale) {
    Load({{1, 100, Common}, {2, 0, Common}});
    // Far more than any price here, so a refusal can only come from the missing world row and not
    // from a lack of coins.
    CurrencyMgr::Instance().SetGold(1e30);
    UpgradeInfo* orphan = Info(2);

    // The missing row gives a price of 0. The checks below make sure that this 0 is not taken for
    // a price the player can afford.
    EXPECT_EQ(orphan->GetCost(), 0.0);
    EXPECT_TRUE(logs.contains(engine::LogLevel::Error, "error RefWorld key:0"));
    EXPECT_FALSE(orphan->CanUpgrade());
    EXPECT_EQ(orphan->CanFreeUpgradeCount(), 0);
    EXPECT_EQ(UpgradeMgr::Instance().GetCanUpgradeCount(), 1);  // only the line of world 100
}

// One line per kind and world: every world's (0), world 100's and world 101's, at different levels.
TEST_F(UpgradeMgrTest, ProfitSumsPerKindForTheCurrentWorld) {
    // Three lines for each of nine kinds, indexed 10-18, 20-28 and 30-38, so the tens digit tells
    // the world and the last digit the kind.
    std::vector<Line> lines;
    for (int t = 0; t <= 8; ++t) {
        const auto kind = static_cast<ProfitType>(t);
        // The gain differs per kind, so a sum that picked up another kind's line would give a
        // visibly wrong value.
        lines.push_back({10 + t, 0, Epic, kind, 0.01f * static_cast<float>(t + 1)});
        lines.push_back({20 + t, 100, Common, kind, 0.5f});
        lines.push_back({30 + t, 101, Common, kind, 4.0f});
    }
    Load(lines);
    for (int t = 0; t <= 8; ++t) {
        Info(10 + t)->SetLv(2);
        Info(20 + t)->SetLv(1);
        Info(30 + t)->SetLv(3);
    }
    for (int t = 0; t <= 8; ++t) {
        const auto kind = static_cast<ProfitType>(t);
        SCOPED_TRACE(engine::enumName(kind));
        // Two levels of the line that counts everywhere. For t = 4 this is 0.05 x 2 = 0.1, so the
        // totals are 0.6 in world 100, 12.1 in world 101 (three levels of 4.0) and 0.1 in world
        // 102.
        const float everyWorld = 0.01f * static_cast<float>(t + 1) * 2.0f;
        Enter(100);
        EXPECT_FLOAT_EQ(UpgradeMgr::Instance().GetProfit(kind), 0.5f + everyWorld);
        Enter(101);
        EXPECT_FLOAT_EQ(UpgradeMgr::Instance().GetProfit(kind), 12.0f + everyWorld);
        // World 102 has no lines of its own: the other worlds' research adds nothing there.
        Enter(102);
        EXPECT_FLOAT_EQ(UpgradeMgr::Instance().GetProfit(kind), everyWorld);
    }
}

// Three ways to reach zero: a line of this world at level 0, a levelled line of another world,
// which would add 5.0 if it counted, and a kind that has no line.
TEST_F(UpgradeMgrTest, ProfitIsZeroWithoutLevelsOrLines) {
    Load({{1, 100, Common, ProfitType::ProductPrice, 0.5f}, {2, 101, Common, ProfitType::Revenue, 0.5f}});
    Info(2)->SetLv(10);  // a high level in another world
    Enter(100);
    EXPECT_EQ(UpgradeMgr::Instance().GetProfit(ProfitType::ProductPrice), 0.0f);
    EXPECT_EQ(UpgradeMgr::Instance().GetProfit(ProfitType::Revenue), 0.0f);
    EXPECT_EQ(UpgradeMgr::Instance().GetProfit(ProfitType::FreeCash), 0.0f);
}

TEST_F(UpgradeMgrTest, TypeListsPerWorld) {
    // Table order interleaves the worlds and kinds.
    Load({{11, 100, Common},
          {21, 101, Common},
          {1, 0, Epic},
          {12, 100, Common},
          {31, 102, Common},
          {41, 103, Common},
          {2, 0, Epic},
          {51, 104, Common},
          {22, 101, Common},
          {42, 103, Common}});
    struct Case {
        int world;
        std::vector<int> common;
    };
    // The lists keep table order rather than grouping by world, which is why 21 stands between 11
    // and 12. Lines of worlds already left behind drop out: world 102 no longer shows 11 or 21.
    const std::vector<Case> cases = {
        {100, {11, 21, 12, 31, 22}},  // its own lines and the previews of 101 and 102
        {101, {21, 31, 22}},
        {102, {31}},
        {103, {41, 42}},  // beyond 102 there is no preview
        {104, {51}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.world);
        Enter(c.world);
        EXPECT_EQ(Indices(UpgradeMgr::Instance().GetTypeList(Common)), c.common);
        EXPECT_EQ(Indices(UpgradeMgr::Instance().GetTypeList(Epic)), (std::vector<int>{1, 2}));
        // A type value that is neither common nor epic gives an empty list instead of failing.
        EXPECT_TRUE(UpgradeMgr::Instance().GetTypeList(static_cast<UpgradeType>(2)).empty());
    }
}

TEST_F(UpgradeMgrTest, TypeListOfAKindWithoutLinesIsEmpty) {
    Load({{11, 100, Common}});
    EXPECT_TRUE(UpgradeMgr::Instance().GetTypeList(Epic).empty());
}

struct TextCase {
    ProfitType kind;
    float profit;
    int lv;
    // 0 asks for the line's current level, any other value for that level without changing the
    // line. At level 0, asking for 3 gives +30% while asking for 0 gives +0%.
    int askedLv;
    float value;
    const char* text;
};

// The text has to round to whole percent: ten levels of 0.03f make 0.29999998f, which would read
// 29 if it were cut off, yet -30% is expected. A kind outside the known ones still has a value but
// an empty text.
TEST_F(UpgradeMgrTest, ProfitValueAndText) {
    const std::vector<TextCase> cases = {
        {ProfitType::ConveyorSpeed, 0.25f, 1, 0, 0.25f, "+25%"},
        {ProfitType::ProductPrice, 0.1f, 0, 0, 0.0f, "+0%"},
        {ProfitType::ProductPrice, 0.1f, 0, 3, 0.3f, "+30%"},  // the next levels of the window
        {ProfitType::Efficiency, 0.05f, 1, 0, 0.05f, "+5%"},
        {ProfitType::Revenue, 0.25f, 2, 0, 0.5f, "+50%"},
        {ProfitType::AutoCollectTime, 1.0f, 2, 0, 2.0f, "+2 min"},
        {ProfitType::BoostTime, 0.5f, 3, 0, 1.5f, "+1.5 min"},
        {ProfitType::ResearchCost, 0.03f, 10, 0, 0.3f, "-30%"},
        {ProfitType::GoldProduct, 0.2f, 1, 0, 0.2f, "+20%"},
        {ProfitType::FreeCash, 0.25f, 4, 0, 1.0f, "+100%"},
        {static_cast<ProfitType>(9), 0.25f, 4, 0, 1.0f, ""},
    };
    // No new game is started between cases, so rows pile up in the table. A fresh index gives each
    // case its own row and its own saved level.
    int index = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        AddLine({index, 100, Common, c.kind, c.profit});
        UpgradeMgr::Instance().Init();
        UpgradeInfo* info = Info(index);
        info->SetLv(c.lv);
        EXPECT_FLOAT_EQ(info->GetProfit(c.askedLv), c.value);
        EXPECT_EQ(info->GetProfitStr(c.askedLv), c.text);
        ++index;
    }
}

// Counts ResearchRefresh and what the line and wallet held when it went out.
struct RefreshProbe : testing_support::MissionProbe {
    // Must be set before the first refresh goes out, because the handler dereferences it.
    UpgradeInfo* watched = nullptr;
    // One entry is added per message to each of the three lists, so comparing with a one-element
    // list also proves that exactly one refresh was sent.
    std::vector<int> levels;
    std::vector<double> gold;
    std::vector<double> diamonds;
    // Reads the live line and wallet while the message is being delivered. Reading them after
    // Upgrade returns could not show whether the payment came before the message.
    void OnResearchRefresh(const game::Args& a) {
        EXPECT_TRUE(a.empty());
        levels.push_back(watched->Lv());
        gold.push_back(CurrencyMgr::Instance().Gold());
        diamonds.push_back(CurrencyMgr::Instance().Diamond());
    }
    void listen() {
        game::Send::RegisterMsg(game::SendType::ResearchRefresh,
                                game::Listener<&RefreshProbe::OnResearchRefresh>(this));
        listenMissions();
    }
};

struct BuyCase {
    const char* name;
    UpgradeType type;
    bool isFree;
    double gold;
    double diamonds;
    double goldAfter;
    double diamondsAfter;
    // Paying coins is reported as earning a negative amount, at the unrounded price. Diamonds and
    // free levels report nothing, so their lists are empty.
    std::vector<double> earned;  // amounts reported to the missions as money earned
};

// The wallet rounds to the nearest coin: 10000 - 186.0000014 leaves 9813.9999986, stored as 9814,
// where cutting off the fraction would give 9813.
TEST_F(UpgradeMgrTest, UpgradePaysByAddingTheNegativeCost) {
    const std::vector<BuyCase> cases = {
        // 10000 - 186.0000014, kept at whole coins.
        {"common pays coins", Common, false, 10000, 50, 9814, 50, {-186.00000143051147}},
        {"epic pays diamonds", Epic, false, 10000, 50, 10000, 40, {}},
        {"free common level", Common, true, 10000, 50, 10000, 50, {}},
        {"free epic level", Epic, true, 10000, 50, 10000, 50, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NewGame();
        // The numbers depend on the type: an epic line costs 10 diamonds at level 0, a common one
        // about 186 coins.
        Load({{12, c.type == Epic ? 0 : 100, c.type, ProfitType::ProductPrice, 0.1f, c.type == Epic ? 10 : 100,
               c.type == Epic ? 5.0f : 1.0f}});
        CurrencyMgr::Instance().SetGold(c.gold);
        CurrencyMgr::Instance().SetDiamond(c.diamonds);
        UpgradeInfo* info = Info(12);
        // The case before this one saved level 1 under the same key and NewGame keeps the
        // preferences, so the line has to be put back to 0.
        info->SetLv(0);
        RefreshProbe probe;
        probe.watched = info;
        // Listening starts after the wallet and level are set up, so only messages sent by the
        // purchase are recorded.
        probe.listen();

        info->Upgrade(c.isFree);

        EXPECT_EQ(info->Lv(), 1);
        EXPECT_EQ(game::LocalSave::GetInt("12_UpgradeLv", -1), 1);
        EXPECT_EQ(CurrencyMgr::Instance().Gold(), c.goldAfter);
        EXPECT_EQ(CurrencyMgr::Instance().Diamond(), c.diamondsAfter);
        std::vector<double> earned;
        for (const auto& m : probe.missions) {
            EXPECT_EQ(m.type, game::MissionType::Earn);
            earned.push_back(m.value);
        }
        EXPECT_EQ(earned, c.earned);
        // One refresh, after the payment and the new level.
        EXPECT_EQ(probe.levels, std::vector<int>{1});
        EXPECT_EQ(probe.gold, std::vector<double>{c.goldAfter});
        EXPECT_EQ(probe.diamonds, std::vector<double>{c.diamondsAfter});
    }
}

struct OfferCase {
    const char* name;
    int world;
    UpgradeType type;
    int lv;
    double gold;
    double diamonds;
    // Depends on level and wallet only. A line of another world can still be affordable even
    // though it gets no free offer.
    bool canUpgrade;
    // 1 when the line is below its top level, cannot be paid for, and belongs to the current world
    // or to every world; otherwise 0.
    int freeOffer;
};

TEST_F(UpgradeMgrTest, AffordabilityAndFreeOffer) {
    // Common line: 186.0000014 coins at level 0, top level 3. Epic line: 10 diamonds at level 0.
    const std::vector<OfferCase> cases = {
        {"enough coins", 100, Common, 0, 187, 0, true, 0},
        {"186 whole coins miss the single-precision price", 100, Common, 0, 186, 0, false, 1},
        {"no coins", 100, Common, 0, 0, 1000, false, 1},
        {"top level", 100, Common, 3, 1e30, 0, false, 0},
        {"another world's line gets no ad offer", 101, Common, 0, 0, 0, false, 0},
        {"another world's line stays affordable", 101, Common, 0, 1e30, 0, true, 0},
        {"enough diamonds", 100, Epic, 0, 0, 10, true, 0},
        {"one diamond short", 100, Epic, 0, 1e30, 9, false, 1},
        {"epic top level", 100, Epic, 3, 0, 1e6, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NewGame();
        // The top level is 3 here, so the cases at level 3 are refused however full the wallet is.
        Load({{1, c.type == Epic ? 0 : 100, c.type, ProfitType::ProductPrice, 0.1f, c.type == Epic ? 10 : 100,
               c.type == Epic ? 5.0f : 1.0f, 3}});
        Enter(c.world);
        CurrencyMgr::Instance().SetGold(c.gold);
        CurrencyMgr::Instance().SetDiamond(c.diamonds);
        Info(1)->SetLv(c.lv);
        EXPECT_EQ(Info(1)->CanUpgrade(), c.canUpgrade);
        EXPECT_EQ(Info(1)->CanFreeUpgradeCount(), c.freeOffer);
    }
}

TEST_F(UpgradeMgrTest, ResearchHintCountsAffordableLinesOfTheCurrentWorld) {
    Load({{1, 0, Epic, ProfitType::ProductPrice, 0.1f, 10, 5.0f, 3},
          {2, 100, Common},
          {3, 100, Common},
          {4, 101, Common},
          {5, 102, Common}});
    CurrencyMgr::Instance().SetGold(1e30);
    CurrencyMgr::Instance().SetDiamond(1000);
    Info(3)->SetLv(Info(3)->refUpgrade->Max);
    Enter(100);
    EXPECT_EQ(UpgradeMgr::Instance().GetCanUpgradeCount(), 2);  // 1 and 2: line 3 is at its top level
    Enter(101);
    EXPECT_EQ(UpgradeMgr::Instance().GetCanUpgradeCount(), 2);  // 1 and 4
    CurrencyMgr::Instance().SetDiamond(0);
    EXPECT_EQ(UpgradeMgr::Instance().GetCanUpgradeCount(), 1);
}

TEST_F(UpgradeMgrTest, LevelsPersistPerRowAndResetToZero) {
    // Saved before Load, because Init is what reads the levels from the store.
    game::LocalSave::SetInt("12_UpgradeLv", 4);
    game::LocalSave::SetInt("7_UpgradeLv", 2);
    Load({{12, 100, Common, ProfitType::ProductPrice, 0.25f}, {7, 0, Epic, ProfitType::ProductPrice, 0.5f}});
    EXPECT_EQ(Info(12)->Lv(), 4);
    EXPECT_FLOAT_EQ(Info(12)->GetLvProgress(), 0.4f);
    EXPECT_EQ(Info(7)->Lv(), 2);
    // 4 x 0.25 + 2 x 0.5 = 2. No world is entered in this test, so the sum also relies on a new
    // game starting in world 100.
    EXPECT_FLOAT_EQ(UpgradeMgr::Instance().GetProfit(ProfitType::ProductPrice), 2.0f);

    UpgradeMgr::Instance().Reset();  // the world reset
    EXPECT_EQ(Info(12)->Lv(), 0);
    EXPECT_EQ(Info(7)->Lv(), 0);
    EXPECT_EQ(game::LocalSave::GetInt("12_UpgradeLv", -1), 0);
    EXPECT_EQ(game::LocalSave::GetInt("7_UpgradeLv", -1), 0);
    EXPECT_EQ(UpgradeMgr::Instance().GetProfit(ProfitType::ProductPrice), 0.0f);

    game::LocalSave::SetInt("12_UpgradeLv", 3);
    UpgradeMgr::Instance().ResetAll();
    EXPECT_EQ(Info(12)->Lv(), 3);
    EXPECT_EQ(Info(7)->Lv(), 0);
}

// The shipped research keeps every discount below 1, so buying research always costs
// coins, and keeps the antique radar below the 180 s antique interval.
TEST_F(UpgradeMgrTest, ShippedResearchNeverPaysThePlayer) {
    ctx.reset();  // the shipped tables in place of the hand-made worlds
    ctx = std::make_unique<game::GameContext>();
    game::RefDataMgr::LoadAllNow();
    auto& mgr = UpgradeMgr::Instance();
    mgr.Init();
    ASSERT_FALSE(mgr.upgradeDic.empty());
    // Raises every discount line to its top level first, so the discount check below meets the
    // largest sum a player can reach in each world.
    for (auto& [type, list] : mgr.upgradeDic)
        for (auto& info : list)
            if (info->refUpgrade->ProfitType == ProfitType::ResearchCost) info->SetLv(info->refUpgrade->Max);

    for (auto [id, world] : RefWorld::cacheMap()) {
        SCOPED_TRACE(id);
        Enter(id);
        // The price is multiplied by 1 - discount, so a sum of 1 would make research free and
        // anything above it would pay coins out.
        EXPECT_LT(mgr.GetProfit(ProfitType::ResearchCost), 1.0f);
        // Added up from the rows at their top level, because the levels of these lines are not
        // raised in this test. Lines of this world and of every world count, the same choice
        // GetProfit makes.
        float radar = 0.0f;
        for (auto& [type, list] : mgr.upgradeDic)
            for (auto& info : list) {
                const RefUpgrade& row = *info->refUpgrade;
                if (row.ProfitType == ProfitType::GoldProduct && (row.WorldID == 0 || row.WorldID == id))
                    radar += row.Profit * static_cast<float>(row.Max);
                EXPECT_NE(row.ProfitType, ProfitType::Efficiency) << row.Index;
            }
        EXPECT_LT(radar, 3.6f);
        for (UpgradeInfo* info : mgr.GetTypeList(Common)) {
            // The list also holds previews of later worlds. They are skipped here and checked when
            // their own world is entered, with the discounts that apply there.
            if (info->refUpgrade->WorldID != id) continue;
            // Stops before the top level, since the price at a level is what the step to the next
            // one costs.
            for (int lv = 0; lv < info->refUpgrade->Max; ++lv) {
                info->SetLv(lv);
                EXPECT_GT(info->GetCost(), 0.0) << info->refUpgrade->Index << " at " << lv;
            }
            info->SetLv(0);
            CurrencyMgr::Instance().SetGold(info->GetCost() * 2);
            // Read back from the wallet rather than reused from the amount above, because the
            // wallet keeps whole coins.
            const double before = CurrencyMgr::Instance().Gold();
            info->Upgrade(false);
            EXPECT_LT(CurrencyMgr::Instance().Gold(), before) << info->refUpgrade->Index;
            // Undoes the level just bought, so its profit does not carry over into the lines
            // checked next.
            info->SetLv(0);
        }
    }
}

}  // namespace

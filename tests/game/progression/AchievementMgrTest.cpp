/*
 * Tests how achievements count produced items, get claimed, add to a per-world bonus, are skipped
 * and are saved. A report enters as an AddAchievement message or through a floor's Produce, the
 * manager updates the matching AchievementData, and a probe records the messages that come back
 * out. One fixture puts hand-made rows in the table cache and sets the current world itself; the
 * other loads the shipped tables and runs the factories. In both, the table and the current world
 * are in place before AchievementMgr's Init, and the probe registers after it.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/config/RefAchievement.h"
#include "game/config/RefDataMgr.h"
#include "game/config/RefFloor.h"
#include "game/config/RefWorld.h"
#include "game/core/GameContext.h"
#include "game/core/LocalSave.h"
#include "game/core/Send.h"
#include "game/economy/FactoryInfo.h"
#include "game/economy/FactoryMgr.h"
#include "game/economy/FloorInfo.h"
#include "game/progression/AchievementMgr.h"
#include "tests/support/GameFixture.h"

namespace {

using game::AchievementData;
using game::AchievementMgr;
using game::AchievementState;
using game::AchievementType;
using game::Send;
using game::SendType;

// Filled by position from brace lists, so swapping two int fields would still compile and change
// the tables. {102, 100, 31, 2, 1.5f, 1.0f} is index 102 in world 100, product 31, condition 2,
// profit 1.5, difficulty 1.0.
struct Row {
    int index;
    int world;
    int product;  // 0: any product
    int condition;
    float profit;
    // Scales the condition: the target is condition times difficulty with the fraction cut off, so
    // 100 at 1.5 needs 150.
    float difficulty;
};

// Builds a fresh row on each call because the table cache takes ownership of it. The type is fixed
// to Product, the type that Produce reports.
std::unique_ptr<game::RefAchievement> MakeRow(const Row& r) {
    auto row = std::make_unique<game::RefAchievement>();
    row->Index = r.index;
    row->WorldID = r.world;
    row->AchievementType = AchievementType::Product;
    row->Desc = "Produce {0}";
    row->ProductID = r.product;
    row->Condition = r.condition;
    row->Profit = r.profit;
    row->Difficulty = r.difficulty;
    return row;
}

// Records the achievements' messages in the order they go out, with the world bonus each profit change shows.
struct AchievementProbe {
    // The world whose bonus is sampled, whichever world the profit change came from.
    int world = 100;
    std::vector<std::string> events;
    std::vector<float> profitAtChange;

    void OnCanComplete(const game::Args& a) {
        EXPECT_TRUE(a.empty());
        events.push_back("CanComplete");
    }
    void OnProfitChange(const game::Args& a) {
        EXPECT_TRUE(a.empty());
        events.push_back("ProfitChange");
        // Reads the bonus inside the handler, so the recorded value shows whether the sum was
        // already updated when the message went out.
        profitAtChange.push_back(AchievementMgr::Instance().GetProfit(world));
    }
    void OnRefreshAllFloorGain(const game::Args& a) {
        EXPECT_TRUE(a.empty());
        events.push_back("RefreshAllFloorGain");
    }
    // The listeners are bound to this object's address, so the probe has to stay in place while
    // messages are sent. The fixtures call this on each start, since a restart brings a new game
    // context.
    void listen() {
        Send::RegisterMsg(SendType::AchievementCanComplete, game::Listener<&AchievementProbe::OnCanComplete>(this));
        Send::RegisterMsg(SendType::AchievementProfitChange, game::Listener<&AchievementProbe::OnProfitChange>(this));
        Send::RegisterMsg(SendType::RefreshAllFloorGain,
                          game::Listener<&AchievementProbe::OnRefreshAllFloorGain>(this));
    }
    // Forgets what was recorded but stays registered; tests call it after their setup steps so
    // that the checks see only the step in question.
    void clear() {
        events.clear();
        profitAtChange.clear();
    }
};

// The payload order is type, product, amount. The manager reads them by position, and a missing
// amount is logged as "arg 2", counted from zero.
void Produce(int productID, int value = 1) {
    Send::SendMsg(SendType::AddAchievement, game::MakeArgs(AchievementType::Product, productID, value));
}

// A hand-made achievement table and a current world, without the factories.
class AchievementGame : public testing_support::GameFixture {
protected:
    // Keeps the rows and the world as members so that Restart can set up the same game again.
    void Load(std::vector<Row> rows, int curWorld = 100) {
        rows_ = std::move(rows);
        curWorld_ = curWorld;
        Start();
    }
    // A new game run on the same store, as after a quit or a crash.
    void Restart() {
        // The old context is destroyed before the new one is built. Assigning the new one directly
        // would construct it while the old one still exists.
        ctx.reset();
        ctx = std::make_unique<game::GameContext>();
        Start();
    }
    // Also remembers the world, so a later Restart comes back to this one and not to the one given
    // to Load.
    void SetWorld(int worldID) {
        curWorld_ = worldID;
        game::FactoryMgr::Instance().SetCurWorldID(worldID);
    }

    // Searches all worlds, not just the current one, so tests can also check that other worlds
    // stayed untouched. The manager owns the result, so look it up again after Restart.
    AchievementData* Data(int index) const {
        for (auto& [id, info] : AchievementMgr::Instance().InfoDic())
            for (auto& d : info->DataList())
                if (d->refAchievement->Index == index) return d.get();
        ADD_FAILURE() << "no achievement " << index;
        return nullptr;
    }
    static bool Saved(const std::string& key) { return game::LocalSave::HasKey(key); }
    // The default of -1 tells a key that was never written from a saved 0.
    static int SavedInt(const std::string& key) { return game::LocalSave::GetInt(key, -1); }

    AchievementProbe probe;

private:
    // The rows go in first because Init builds the achievement data from them.
    void Start() {
        for (auto& r : rows_) game::RefAchievement::cacheMap().put(r.index, MakeRow(r));
        game::FactoryMgr::Instance().SetCurWorldID(curWorld_);
        AchievementMgr::Instance().Init();
        probe.listen();
    }

    std::vector<Row> rows_;
    int curWorld_ = 100;
};

// --- targets and progress ---

struct TargetCase {
    int condition;
    float difficulty;
    int target;
};

TEST_F(AchievementGame, AchievementDataTargetTruncatesTheSinglePrecisionProduct) {
    const TargetCase cases[] = {
        {100, 1.5f, 150},    {100, 0.333f, 33}, {250, 1.0f, 250},
        {3000, 1.25f, 3750}, {10, 0.7f, 7},  // 6.99999988 in double precision would give 6
        {7, 0.1f, 0},
    };
    std::vector<Row> rows;
    // Indexes start at 1, so case i is read back below as Data(i + 1). The 1.5f is the profit and
    // plays no part in the target.
    for (int i = 0; i < static_cast<int>(std::size(cases)); ++i)
        rows.push_back({i + 1, 100, 0, cases[i].condition, 1.5f, cases[i].difficulty});
    Load(rows);
    for (int i = 0; i < static_cast<int>(std::size(cases)); ++i) {
        SCOPED_TRACE(testing::Message() << cases[i].condition << " x " << cases[i].difficulty);
        EXPECT_EQ(Data(i + 1)->GetCondition(), cases[i].target);
    }
}

TEST_F(AchievementGame, AchievementDataProgressAndZeroTarget) {
    // The first target is 100 x 1.5 = 150, so 75 reports make exactly one half. The second is 7 x
    // 0.1 = 0.7, cut to 0.
    Load({{1, 100, 0, 100, 1.5f, 1.5f}, {2, 100, 0, 7, 1.5f, 0.1f}});
    for (int i = 0; i < 75; ++i) Produce(31);
    EXPECT_FLOAT_EQ(Data(1)->GetProgress(), 0.5f);
    EXPECT_FALSE(Data(1)->CanComplete());

    // A target of 0 is full and claimable at once, and never counts.
    EXPECT_FLOAT_EQ(Data(2)->GetProgress(), 1.0f);
    EXPECT_TRUE(Data(2)->CanComplete());
    EXPECT_EQ(Data(2)->CurValue(), 0);
}

// --- counting ---

TEST_F(AchievementGame, AchievementMgrCountsMatchingProductsOfTheCurrentWorldUpToTheTarget) {
    Load({
        {101, 100, 0, 3, 1.5f, 1.0f},   // any product
        {102, 100, 31, 2, 1.5f, 1.0f},  // Coal only
        {103, 100, 32, 5, 1.5f, 1.0f},  // Copper only
        {201, 101, 0, 5, 1.5f, 1.0f},   // next world: not counted yet
        {202, 101, 31, 5, 1.5f, 1.0f},
    });
    // Row 101 goes 1, 2, 3 and row 102 goes 1, 2; later reports are ignored because the target is
    // already reached. Row 103 wants another product and stays at 0.
    for (int i = 0; i < 4; ++i) Produce(31);

    EXPECT_EQ(Data(101)->CurValue(), 3);  // stops at the target
    EXPECT_EQ(Data(102)->CurValue(), 2);
    EXPECT_EQ(Data(103)->CurValue(), 0);
    EXPECT_EQ(Data(201)->CurValue(), 0);
    EXPECT_EQ(Data(202)->CurValue(), 0);
    // Once per achievement, at the report that reaches its target: 102 at the 2nd, 101 at the 3rd.
    EXPECT_EQ(probe.events, (std::vector<std::string>{"CanComplete", "CanComplete"}));

    // An addition larger than the rest overshoots once, then counting stops.
    Produce(32, 7);
    EXPECT_EQ(Data(103)->CurValue(), 7);
    Produce(32, 7);
    EXPECT_EQ(Data(103)->CurValue(), 7);
    // The jump from 0 to 7 passes the target of 5 and adds the third message. The repeated report
    // adds none.
    EXPECT_EQ(probe.events.size(), 3u);
}

TEST_F(AchievementGame, AchievementMgrOnlyDoingAchievementsCount) {
    // After one report, 101 is at its target of 1 and can be claimed, while 102 is skipped at 1 of
    // 5. The next report can then move only 103, to 2 of 5, which is too low for a CanComplete
    // message.
    Load({{101, 100, 0, 1, 1.5f, 1.0f}, {102, 100, 0, 5, 1.5f, 1.0f}, {103, 100, 0, 5, 1.5f, 1.0f}});
    Produce(31);
    Data(101)->Complete();
    Data(102)->Skip();
    probe.clear();

    Produce(31);
    EXPECT_EQ(Data(101)->CurValue(), 1);
    EXPECT_EQ(Data(102)->CurValue(), 1);
    EXPECT_EQ(Data(103)->CurValue(), 2);
    EXPECT_TRUE(probe.events.empty());
}

TEST_F(AchievementGame, AchievementMgrReportWithoutAchievementsOrWithABadPayloadDoesNothing) {
    Load({{101, 100, 0, 5, 1.5f, 1.0f}}, 103);  // world 103 has no achievements
    Produce(31);
    EXPECT_EQ(Data(101)->CurValue(), 0);

    SetWorld(100);
    Send::SendMsg(SendType::AddAchievement, game::MakeArgs(AchievementType::Product, 31));  // amount missing
    EXPECT_EQ(Data(101)->CurValue(), 0);
    EXPECT_TRUE(logs.contains("arg 2"));
    // A complete report still counts afterwards, so the bad payload did not cost the manager its
    // registration.
    Produce(31);
    EXPECT_EQ(Data(101)->CurValue(), 1);
}

// --- claims and the world bonus ---

TEST_F(AchievementGame, AchievementMgrClaimSavesTheStateThenRaisesTheBonusThenRefreshesTheFloors) {
    Load({{101, 100, 0, 2, 1.5f, 1.0f}, {102, 100, 0, 4, 2.5f, 1.0f}, {201, 101, 0, 1, 3.0f, 1.0f}});
    // One report of 4 passes the target of 101 and exactly meets that of 102, so both can be
    // claimed below.
    Produce(31, 4);
    probe.clear();

    Data(101)->Complete();
    EXPECT_EQ(Data(101)->State(), AchievementState::Complete);
    // States are saved as numbers: 1 is Doing, 2 is Skip and 3 is Complete, as the checks in the
    // other tests show. Renumbering them would change the meaning of existing saves.
    EXPECT_EQ(SavedInt("AchievementState_101"), 3);
    EXPECT_EQ(probe.events, (std::vector<std::string>{"ProfitChange", "RefreshAllFloorGain"}));
    EXPECT_EQ(probe.profitAtChange, (std::vector<float>{1.5f}));  // listeners already read the new bonus

    // A second claim in the same world adds its profit, again with one profit change.
    Data(102)->Complete();
    EXPECT_FLOAT_EQ(AchievementMgr::Instance().GetProfit(100), 4.0f);
    EXPECT_EQ(probe.profitAtChange, (std::vector<float>{1.5f, 4.0f}));
    EXPECT_EQ(probe.events.size(), 4u);

    EXPECT_FLOAT_EQ(AchievementMgr::Instance().GetProfit(101), 0.0f);
    EXPECT_FLOAT_EQ(AchievementMgr::Instance().GetProfit(104), 0.0f);  // world without achievements
}

TEST_F(AchievementGame, AchievementMgrClaimIsRefusedUnlessDoingAndReached) {
    Load({
        {101, 100, 0, 5, 1.5f, 1.0f},  // unfinished
        {102, 100, 0, 1, 1.5f, 1.0f},  // skipped after reaching its target
        {103, 100, 0, 1, 1.5f, 1.0f},  // claimed already
    });
    Produce(31);
    Data(102)->Skip();
    Data(103)->Complete();
    probe.clear();

    for (int index : {101, 102, 103}) Data(index)->Complete();
    EXPECT_EQ(Data(101)->State(), AchievementState::Doing);
    EXPECT_EQ(Data(102)->State(), AchievementState::Skip);
    // A refused claim writes nothing, and 101 never changed state before, so its key does not
    // exist.
    EXPECT_FALSE(Saved("AchievementState_101"));
    // The 1.5 comes from the first claim of 103; claiming it again must not add it twice.
    EXPECT_FLOAT_EQ(AchievementMgr::Instance().GetProfit(100), 1.5f);
    EXPECT_TRUE(probe.events.empty());
}

TEST_F(AchievementGame, AchievementMgrClaimThatLeavesTheSumUnchangedOnlyRefreshesTheFloors) {
    // With a profit of 0 the sum stays 0 after the claim, so no ProfitChange goes out, but the
    // floors are still refreshed.
    Load({{101, 100, 0, 1, 0.0f, 1.0f}});
    Produce(31);
    probe.clear();
    Data(101)->Complete();
    EXPECT_EQ(probe.events, (std::vector<std::string>{"RefreshAllFloorGain"}));
}

TEST_F(AchievementGame, AchievementMgrCanCompleteCountIsTheCurrentWorldsClaimableOnes) {
    Load({
        {101, 100, 0, 1, 1.5f, 1.0f},
        {102, 100, 0, 1, 1.5f, 1.0f},
        {103, 100, 0, 9, 1.5f, 1.0f},
        {201, 101, 0, 1, 1.5f, 0.1f},  // target 0: claimable, but not in the current world
    });
    Produce(31);
    EXPECT_EQ(AchievementMgr::Instance().GetCanCompleteCount(), 2);
    Data(101)->Complete();
    EXPECT_EQ(AchievementMgr::Instance().GetCanCompleteCount(), 1);
    SetWorld(101);
    // Row 201 was never reported to, yet it counts here: its target is 1 x 0.1, cut to 0.
    EXPECT_EQ(AchievementMgr::Instance().GetCanCompleteCount(), 1);
    SetWorld(103);
    EXPECT_EQ(AchievementMgr::Instance().GetCanCompleteCount(), 0);
}

// --- the list ---

struct ListCase {
    int curWorld;
    std::vector<int> indexes;
};

TEST_F(AchievementGame, AchievementMgrDataListShowsTheWorldsAheadOnlyBelow103) {
    // Worlds interleave in the table: each world keeps its rows in table order, worlds in first-seen order.
    Load({
        {101, 100, 0, 5, 1.5f, 1.0f},
        {201, 101, 0, 5, 1.5f, 1.0f},
        {102, 100, 0, 5, 1.5f, 1.0f},
        {301, 102, 0, 5, 1.5f, 1.0f},
        {401, 103, 0, 5, 1.5f, 1.0f},
        {501, 104, 0, 5, 1.5f, 1.0f},
    });
    // Below 103 the list runs from the current world up to 102; at 103 and 104 it holds the
    // current world alone. With 101 current, rows 101 and 102 are behind and drop out, while 401
    // and 501 stay hidden.
    const ListCase cases[] = {
        {100, {101, 102, 201, 301}}, {101, {201, 301}}, {102, {301}}, {103, {401}}, {104, {501}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.curWorld);
        SetWorld(c.curWorld);
        std::vector<int> got;
        for (auto* d : AchievementMgr::Instance().GetDataList()) got.push_back(d->refAchievement->Index);
        EXPECT_EQ(got, c.indexes);
    }
}

TEST_F(AchievementGame, AchievementMgrListedWorldsAheadDoNotCountYet) {
    Load({{101, 100, 0, 5, 1.5f, 1.0f}, {201, 101, 0, 5, 1.5f, 1.0f}});
    ASSERT_EQ(AchievementMgr::Instance().GetDataList().size(), 2u);
    Produce(31);
    EXPECT_EQ(Data(101)->CurValue(), 1);
    EXPECT_EQ(Data(201)->CurValue(), 0);
    SetWorld(101);
    Produce(31);
    // The count is 1, not 2: the report made while world 100 was current is not credited later.
    EXPECT_EQ(Data(201)->CurValue(), 1);
}

// --- the save ---

TEST_F(AchievementGame, AchievementMgrCountsAreWrittenOnlyOnSaveGame) {
    Load({{101, 100, 0, 10, 1.5f, 1.0f}, {102, 100, 0, 2, 2.0f, 1.0f}, {201, 101, 0, 10, 1.5f, 1.0f}});
    Produce(31, 3);
    EXPECT_FALSE(Saved("AchievementCurValue_101"));
    Data(102)->Complete();  // the state is written at once
    EXPECT_EQ(SavedInt("AchievementState_102"), 3);

    Send::SendMsg(SendType::SaveGame);
    EXPECT_EQ(SavedInt("AchievementCurValue_101"), 3);
    EXPECT_EQ(SavedInt("AchievementCurValue_102"), 3);  // the one report overshot the target of 2
    EXPECT_EQ(SavedInt("AchievementCurValue_201"), 0);  // every world writes

    // Memory now holds 3 + 4 = 7 for row 101 while the store keeps 3, and the restart below reads
    // the 3.
    Produce(31, 4);  // lost: no save follows
    EXPECT_EQ(SavedInt("AchievementCurValue_101"), 3);

    probe.clear();
    Restart();
    EXPECT_EQ(Data(101)->CurValue(), 3);
    EXPECT_EQ(Data(102)->State(), AchievementState::Complete);
    EXPECT_EQ(Data(101)->State(), AchievementState::Doing);
    EXPECT_FLOAT_EQ(AchievementMgr::Instance().GetProfit(100), 2.0f);  // the claimed bonus comes back
    EXPECT_TRUE(probe.events.empty());                                 // start-up sends nothing
}

TEST_F(AchievementGame, AchievementMgrResetClearsCountsStatesAndBonusesSilently) {
    Load({{101, 100, 0, 2, 1.5f, 1.0f}, {102, 100, 0, 9, 1.5f, 1.0f}, {201, 101, 0, 9, 1.5f, 1.0f}});
    Produce(31, 2);
    Data(101)->Complete();
    Data(201)->Skip();
    probe.clear();

    // Unlike counting, Reset writes to the store itself, with no SaveGame needed. The keys
    // therefore read 0 and 1 below and not the -1 of a missing key. Row 201 shows that it reaches
    // beyond the current world.
    AchievementMgr::Instance().Reset();
    for (int index : {101, 102, 201}) {
        SCOPED_TRACE(index);
        EXPECT_EQ(Data(index)->CurValue(), 0);
        EXPECT_EQ(Data(index)->State(), AchievementState::Doing);
        EXPECT_EQ(SavedInt("AchievementCurValue_" + std::to_string(index)), 0);
        EXPECT_EQ(SavedInt("AchievementState_" + std::to_string(index)), 1);
    }
    EXPECT_FLOAT_EQ(AchievementMgr::Instance().GetProfit(100), 0.0f);
    EXPECT_TRUE(probe.events.empty());
}

TEST_F(AchievementGame, AchievementMgrClearStopsListening) {
    Load({{101, 100, 0, 9, 1.5f, 1.0f}});
    // Drops the AddAchievement and SaveGame handling but keeps the achievement data, which is
    // still read below.
    AchievementMgr::Instance().Clear();
    Produce(31);
    Send::SendMsg(SendType::SaveGame);
    EXPECT_EQ(Data(101)->CurValue(), 0);
    EXPECT_FALSE(Saved("AchievementCurValue_101"));
    EXPECT_EQ(Send::Instance().ListenerCount(SendType::AddAchievement), 0u);
}

// --- with the shipped tables and the factories ---

class AchievementWorlds : public testing_support::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        game::RefDataMgr::LoadAllNow();
    }
    // Called by each test and not by SetUp, so that a test can replace table rows between loading
    // and Init.
    void Start() {
        game::FactoryMgr::Instance().Init();
        AchievementMgr::Instance().Init();
        probe.listen();
    }
    static int StartFactory(int worldID) { return game::RefWorld::GetRef(worldID)->StartFactory; }
    // An unknown world gives an empty list and not a failure, so check the size before indexing
    // into it.
    static std::vector<AchievementData*> World(int worldID) {
        std::vector<AchievementData*> list;
        if (auto* info = AchievementMgr::Instance().GetInfo(worldID))
            for (auto& d : info->DataList()) list.push_back(d.get());
        return list;
    }
    // Brings the achievement to its target and claims it.
    static void Claim(AchievementData* d) {
        // Goes straight to one achievement, past the messages and the current-world check, so the
        // others keep their counts. Passing the row's own product and full target fills it in one
        // step.
        d->AddValue(AchievementType::Product, d->refAchievement->ProductID, d->GetCondition());
        d->Complete();
        // A failed ASSERT leaves only this helper; the calling test carries on.
        ASSERT_EQ(d->State(), AchievementState::Complete);
    }

    AchievementProbe probe;
};

// WorldChange carries the new world's start factory; the achievements map it to its world.
TEST_F(AchievementWorlds, C1104aWorldChangeSkipsOlderWorldsFromTheStartFactory) {
    Start();
    // One row gets claimed and at least one more has to remain to be skipped.
    ASSERT_GE(World(100).size(), 2u);
    Claim(World(100)[0]);
    float bonus100 = AchievementMgr::Instance().GetProfit(100);
    ASSERT_GT(bonus100, 0.0f);

    Send::SendMsg(SendType::WorldChange, game::MakeArgs(StartFactory(101)));
    EXPECT_EQ(World(100)[0]->State(), AchievementState::Complete);  // claimed bonus stays with its floors
    for (size_t i = 1; i < World(100).size(); ++i) {
        EXPECT_EQ(World(100)[i]->State(), AchievementState::Skip);
        EXPECT_EQ(game::LocalSave::GetInt(AchievementData::StateKey(World(100)[i]->refAchievement->Index), 0), 2);
    }
    for (auto* d : World(101)) EXPECT_EQ(d->State(), AchievementState::Doing);
    EXPECT_FLOAT_EQ(AchievementMgr::Instance().GetProfit(100), bonus100);

    // Jumping two worlds ahead skips both; re-entering the same world skips nothing more.
    Send::SendMsg(SendType::WorldChange, game::MakeArgs(StartFactory(103)));
    for (int w : {101, 102})
        for (auto* d : World(w)) EXPECT_EQ(d->State(), AchievementState::Skip);
    Send::SendMsg(SendType::WorldChange, game::MakeArgs(StartFactory(103)));
    for (auto* d : World(103)) EXPECT_EQ(d->State(), AchievementState::Doing);
}

TEST_F(AchievementWorlds, AchievementMgrEnteringTheNextWorldSkipsTheOldOne) {
    Start();
    // The test sends no WorldChange itself; the factory manager's own step has to reach the
    // achievements.
    game::FactoryMgr::Instance().EnterNextWorld();
    ASSERT_EQ(game::FactoryMgr::Instance().CurWorldID(), 101);
    for (auto* d : World(100)) EXPECT_EQ(d->State(), AchievementState::Skip);
    for (auto* d : World(101)) EXPECT_EQ(d->State(), AchievementState::Doing);
}

TEST_F(AchievementWorlds, AchievementMgrFloorsReportTheirTableProductAndAntiquesNeverMatchAProduct) {
    Start();
    game::FloorInfo* floor = game::FactoryMgr::Instance().GetFloorInfoFromID(1, 1);
    ASSERT_NE(floor, nullptr);
    int product = floor->RefFloor->ProductID;
    ASSERT_EQ(floor->GetProductID(), product);

    floor->Produce();
    for (auto* d : World(100)) {
        SCOPED_TRACE(d->refAchievement->Index);
        int pid = d->refAchievement->ProductID;
        EXPECT_EQ(d->CurValue(), (pid == 0 || pid == product) ? 1 : 0);
    }
    for (auto* d : World(101)) EXPECT_EQ(d->CurValue(), 0);

    // An antique on the floor reports the antique's index, which only the any-product rows count.
    floor->SetAntique(3);
    ASSERT_EQ(floor->GetProductID(), 3);
    floor->Produce();
    for (auto* d : World(100)) {
        SCOPED_TRACE(d->refAchievement->Index);
        int pid = d->refAchievement->ProductID;
        // Any-product rows go from 1 to 2. Rows for the floor's table product keep the 1 from
        // before the antique, and the others stay at 0.
        EXPECT_EQ(d->CurValue(), pid == 0 ? 2 : (pid == product ? 1 : 0));
    }
}

// The floors use max(1, sum of claimed profits) as their factor.
TEST_F(AchievementWorlds, C4106aFloorFactorIsTheClaimedSumButAtLeastOne) {
    // Replace world 100's first two rows (same keys, same places) with small targets and chosen profits.
    game::RefAchievement::cacheMap().put(101, MakeRow({101, 100, 0, 1, 0.5f, 1.0f}));
    game::RefAchievement::cacheMap().put(102, MakeRow({102, 100, 0, 1, 2.5f, 1.0f}));
    Start();
    game::FloorInfo* floor = game::FactoryMgr::Instance().GetFloorInfoFromID(1, 1);
    ASSERT_NE(floor, nullptr);
    EXPECT_FLOAT_EQ(floor->AchieveProfit(), 1.0f);

    Claim(World(100)[0]);
    EXPECT_FLOAT_EQ(AchievementMgr::Instance().GetProfit(100), 0.5f);
    EXPECT_FLOAT_EQ(floor->AchieveProfit(), 1.0f);  // a sum below 1 does nothing

    Claim(World(100)[1]);
    // 0.5 + 2.5 = 3.0: the minimum of 1 applies to the finished sum, so the first claim's 0.5
    // still counts in full once the sum passes 1.
    EXPECT_FLOAT_EQ(AchievementMgr::Instance().GetProfit(100), 3.0f);
    EXPECT_FLOAT_EQ(floor->AchieveProfit(), 3.0f);
}

}  // namespace

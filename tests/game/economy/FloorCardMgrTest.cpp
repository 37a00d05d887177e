/*
 * Builds small world, floor and map tables by hand and checks which four product cards a floor is
 * offered, how they are picked and how the chosen one is stored. The tables have to be filled
 * before FloorCardMgr::Init, because Init builds its card infos from them. A test then goes
 * through an info in a fixed order: CheckCanUseCardID lays out the closed cards, RandomCard opens
 * them one at a time and Use stores the choice in LocalSave. The tables belong to the game
 * context, so a test that replaces the context fills them again, while the saved choice carries
 * over.
 */
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "game/config/RefEnums.h"
#include "game/config/RefFloor.h"
#include "game/config/RefMap.h"
#include "game/config/RefWorld.h"
#include "game/core/GameContext.h"
#include "game/core/LocalSave.h"
#include "game/economy/FloorCardInfo.h"
#include "game/economy/FloorCardMgr.h"
#include "tests/support/GameFixture.h"

namespace {

using game::FloorCardData;
using game::FloorCardInfo;
using game::FloorCardMgr;
using game::ProductType;
using game::RefFloor;

// Hand-made tables: world 100 holds factories 1-2, world 101 factories 3-4; ten floors per factory, each
// with its own product id 100 x factory + place, so a borrowed card shows where it came from. Factory 4 has no
// map row.
class FloorCardMgrTest : public testing_support::GameFixture {
protected:
    // StartFactory and EndFactory are both inclusive, so AddWorld(100, 1, 2) covers floors 1 to
    // 20. The cache takes ownership of the row.
    static void AddWorld(int id, int start, int end) {
        auto row = std::make_unique<game::RefWorld>();
        row->Index = row->WorldID = id;
        row->StartFactory = start;
        row->EndFactory = end;
        game::RefWorld::cacheMap().put(id, std::move(row));
    }

    // Factory and place come from the id alone. Floor 17 gives place (17 - 1) % 10 + 1 = 7 in
    // factory (17 - 1) / 10 + 1 = 2, so its product is 207 and its type Mineral2. Subtracting 1
    // first keeps floor 20 as place 10 of factory 2, not place 0 of factory 3.
    static void AddFloor(int id) {
        auto row = std::make_unique<RefFloor>();
        const int place = (id - 1) % 10 + 1;
        row->FloorID = id;
        row->Factory = (id - 1) / 10 + 1;
        row->GrindRate = place;
        row->ProductID = 100 * row->Factory + place;
        row->ProductType = place <= 4   ? ProductType::Mineral
                           : place <= 7 ? ProductType::Mineral2
                                        : ProductType::Mineral3;
        RefFloor::cacheMap().put(id, std::move(row));
    }

    static void AddMap(int factory) {
        auto row = std::make_unique<game::RefMap>();
        row->Index = factory;
        game::RefMap::cacheMap().put(factory, std::move(row));
    }

    static void StandardTables() {
        AddWorld(100, 1, 2);
        AddWorld(101, 3, 4);
        for (int id = 1; id <= 40; ++id) AddFloor(id);
        for (int factory = 1; factory <= 3; ++factory) AddMap(factory);
    }

    // A new game on the same preferences.
    void NewGame() {
        // The old context is destroyed before the new one is built. With the assignment alone,
        // both would exist for a moment, because make_unique runs first. The new context starts
        // with empty tables.
        ctx.reset();
        ctx = std::make_unique<game::GameContext>();
    }

    // Returns a reference so that tests can chain calls. A missing info is recorded as a failure
    // and answered with a shared dummy, which lets the test run on instead of dereferencing null.
    static FloorCardInfo& Info(int floorID) {
        FloorCardInfo* info = FloorCardMgr::Instance().GetInfo(floorID);
        if (!info) {
            ADD_FAILURE() << "no card info for floor " << floorID;
            static FloorCardInfo none;
            return none;
        }
        return *info;
    }

    // Keeps the order of the list, since the position of a card decides its bonus.
    static std::vector<int> CardIDs(const FloorCardInfo& info) {
        std::vector<int> ids;
        for (const auto& c : info.cardList) ids.push_back(c.cardID);
        return ids;
    }
};

// For floor 6 the expected ids are 7 (one up in the same factory), 16 (same place in the
// neighbouring factory) and 17 (one up from there).
struct NeighbourCase {
    int floor;
    int next;
    int nextFactoryCur;
    int nextFactoryNext;
};

TEST_F(FloorCardMgrTest, NeighbourIds) {
    StandardTables();
    FloorCardMgr::Instance().Init();
    const std::vector<NeighbourCase> cases = {
        {10, 1, 20, 11},                     // the top floor wraps to the ground floor
        {6, 7, 16, 17},   {16, 17, 6, 7},    // last factory of world 100: floor 26 lies in world 101
        {20, 11, 10, 1},  {27, 28, 37, 38},  // first factory of world 101
        {40, 31, 30, 21},                    // floor 50 has no row
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.floor);
        const FloorCardInfo& info = Info(c.floor);
        EXPECT_EQ(info.floorID, c.floor);
        EXPECT_EQ(info.nextFloorID, c.next);
        EXPECT_EQ(info.nextFactoryCurFloorID, c.nextFactoryCur);
        EXPECT_EQ(info.nextFactoryNextFloorID, c.nextFactoryNext);
    }
}

// Id 0 stands for no neighbour. World 100 has only factory 1 here, so there is nothing ten ids
// above or below inside the world.
TEST_F(FloorCardMgrTest, LoneFactoryHasNoNeighbourCards) {
    AddWorld(100, 1, 1);
    for (int id = 1; id <= 10; ++id) AddFloor(id);
    AddMap(1);
    FloorCardMgr::Instance().Init();
    FloorCardInfo& info = Info(7);
    EXPECT_EQ(info.nextFactoryCurFloorID, 0);
    EXPECT_EQ(info.nextFactoryNextFloorID, 0);

    // The two missing neighbours are still looked up, under id 0, which logs the error checked
    // below. Their cards stay in the list with id 0, so it keeps its four places.
    info.CheckCanUseCardID();
    EXPECT_EQ(CardIDs(info), (std::vector<int>{107, 108, 0, 0}));
    EXPECT_TRUE(logs.contains(engine::LogLevel::Error, "error RefFloor key:0"));
}

// The +10 neighbour also needs the table to hold at least FloorID + 10 rows: with floor 3 missing, floor 20 is
// the 19th row, so floor 10 takes no neighbour (floor 0 does not exist either).
TEST_F(FloorCardMgrTest, GapInTheFloorTableHidesTheNextFactory) {
    AddWorld(100, 1, 2);
    for (int id = 1; id <= 20; ++id)
        if (id != 3) AddFloor(id);
    FloorCardMgr::Instance().Init();
    EXPECT_EQ(Info(10).nextFactoryCurFloorID, 0);
    EXPECT_EQ(Info(10).nextFactoryNextFloorID, 0);
    EXPECT_EQ(Info(20).nextFactoryCurFloorID, 10);  // the -10 neighbour needs only its row
}

// The cards are listed in the order own, above, neighbour's, above the neighbour's.
struct CandidateCase {
    const char* name;
    int floor;
    int belowChoice;  // card chosen on the floor below, 0 = none
    std::vector<int> cards;
};

// All cases share one manager, so a choice made on floor 6 stays until the next case that
// overwrites it; the first case passes 0 to start with none. In the last case floor 6 still holds
// 208 from the case before, which does not change its own candidates.
TEST_F(FloorCardMgrTest, CandidatesBorrowNeighbourProducts) {
    StandardTables();
    FloorCardMgr::Instance().Init();
    const std::vector<CandidateCase> cases = {
        {"own, above, next factory's, above it", 7, 0, {107, 108, 207, 208}},
        {"the top floor borrows the ground floor", 10, 0, {110, 101, 210, 201}},
        {"last factory of a world borrows from the one before", 16, 0, {206, 207, 106, 107}},
        {"below chose this floor's product: below's own product instead", 7, 107, {106, 108, 207, 208}},
        {"below chose a neighbour's product: that card is replaced too", 7, 208, {107, 108, 207, 106}},
        {"place 6 has no card below it", 6, 0, {106, 107, 206, 207}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Places 1 to 5 have no card info, so asking for the floor below place 6 would record a
        // failure.
        if (c.floor % 10 != 6) Info(c.floor - 1).Use({c.belowChoice, 0.2f, true});
        FloorCardInfo& info = Info(c.floor);
        info.CheckCanUseCardID();
        EXPECT_EQ(CardIDs(info), c.cards);
        ASSERT_EQ(info.cardList.size(), 4u);
        // The bonus belongs to the position, not to the product: a card swapped for the lower
        // floor's product keeps the profit of the place it fills.
        const float profits[] = {0.0f, 0.2f, 0.4f, 0.6f};
        for (size_t i = 0; i < 4; ++i) {
            EXPECT_EQ(info.cardList[i].profit, profits[i]);
            EXPECT_FALSE(info.cardList[i].open);
        }
    }
}

// One window: the free pick, then one pick per ad until every card is open.
std::vector<int> PlayWindow(FloorCardInfo& info) {
    // Lays out four closed cards again, which is what lets the same info be played window after
    // window.
    info.CheckCanUseCardID();
    std::vector<int> order;
    for (int chooseCount = 1; chooseCount <= 4; ++chooseCount) {
        EXPECT_TRUE(info.CanPickAgain());
        FloorCardData* card = info.RandomCard(chooseCount);
        if (!card) {
            ADD_FAILURE() << "no card at pick " << chooseCount;
            return order;
        }
        EXPECT_TRUE(card->open);
        // The subtraction gives an index only because RandomCard returns a pointer into cardList
        // itself, not to a copy.
        order.push_back(static_cast<int>(card - info.cardList.data()));
    }
    EXPECT_FALSE(info.CanPickAgain());
    EXPECT_EQ(info.RandomCard(5), nullptr);
    return order;
}

// The seeds are fixed, so the outcome is the same on each run. Forty windows are enough for the
// second pick to land on each of the three remaining cards.
TEST_F(FloorCardMgrTest, PicksTurnUpTheFreeCardThenRandomClosedOnes) {
    StandardTables();
    FloorCardMgr::Instance().Init();
    FloorCardInfo& info = Info(8);
    std::set<int> secondPicks;
    for (uint64_t seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE(seed);
        engine::Engine::current().random().seed(seed);
        const std::vector<int> order = PlayWindow(info);
        ASSERT_EQ(order.size(), 4u);
        EXPECT_EQ(order[0], 0);  // the floor's own product, +0 %, always first
        EXPECT_EQ(std::set<int>(order.begin(), order.end()), (std::set<int>{0, 1, 2, 3}));  // no repeats
        secondPicks.insert(order[1]);

        // The same seed deals the same order again.
        engine::Engine::current().random().seed(seed);
        EXPECT_EQ(PlayWindow(info), order);
    }
    EXPECT_EQ(secondPicks, (std::set<int>{1, 2, 3}));
}

// Init alone leaves the card list empty. Until CheckCanUseCardID has run there is nothing to pick,
// and the pick returns null.
TEST_F(FloorCardMgrTest, NoCandidatesNoCard) {
    StandardTables();
    FloorCardMgr::Instance().Init();
    EXPECT_EQ(Info(8).RandomCard(1), nullptr);
    EXPECT_FALSE(Info(8).CanPickAgain());
}

TEST_F(FloorCardMgrTest, ChoiceIsSavedAtOnceAndSurvivesARestart) {
    StandardTables();
    FloorCardMgr::Instance().Init();
    FloorCardInfo& info = Info(17);
    info.CheckCanUseCardID();
    info.Use(info.cardList[2]);  // +40 %: the same place in factory 1
    EXPECT_EQ(info.m_floorCardID, 107);
    EXPECT_FLOAT_EQ(info.m_floorCardProfit, 0.4f);
    // The default of -1 tells a missing key apart from a stored 0.
    EXPECT_EQ(game::LocalSave::GetInt("17_FloorCardID", -1), 107);
    EXPECT_EQ(game::LocalSave::GetFloat("17_FloorCardProfit", -1.0f), 0.4f);

    NewGame();
    StandardTables();
    FloorCardMgr::Instance().Init();
    EXPECT_EQ(Info(17).FloorCardID(), 107);
    EXPECT_EQ(Info(17).FloorCardProfit(), 0.4f);
    EXPECT_EQ(Info(18).FloorCardID(), 0);
    EXPECT_EQ(Info(18).FloorCardProfit(), 0.0f);

    // Reset writes zeros under both keys and does not remove them; a removed key would read back
    // as -1 here.
    Info(17).Reset();
    EXPECT_EQ(game::LocalSave::GetInt("17_FloorCardID", -1), 0);
    EXPECT_EQ(game::LocalSave::GetFloat("17_FloorCardProfit", -1.0f), 0.0f);

    // ResetAll loads the stored choice again and does not clear it: values written straight to the
    // save, past the manager, show up in the info afterwards.
    game::LocalSave::SetInt("17_FloorCardID", 208);
    game::LocalSave::SetFloat("17_FloorCardProfit", 0.6f);
    FloorCardMgr::Instance().ResetAll();
    EXPECT_EQ(Info(17).FloorCardID(), 208);
    EXPECT_EQ(Info(17).FloorCardProfit(), 0.6f);
}

TEST_F(FloorCardMgrTest, InitCoversPlacesSixToTenOnce) {
    StandardTables();
    auto& mgr = FloorCardMgr::Instance();
    mgr.Init();
    for (int id = 1; id <= 40; ++id) {
        SCOPED_TRACE(id);
        const int place = (id - 1) % 10 + 1;
        // Floors 36 to 40 get an info too, although their factory has no map row. Five places in
        // each of four factories make the 20 entries counted below.
        EXPECT_EQ(mgr.GetInfo(id) != nullptr, place >= 6);
    }
    EXPECT_EQ(mgr.GetInfo(41), nullptr);
    // A second Init keeps the existing objects, so pointers handed out earlier stay valid.
    FloorCardInfo* before = mgr.GetInfo(7);
    mgr.Init();
    EXPECT_EQ(mgr.GetInfo(7), before);
    EXPECT_EQ(mgr.infoDic.size(), 20u);

    EXPECT_EQ(mgr.GetInfo(7)->productType, ProductType::Mineral2);
    EXPECT_EQ(mgr.GetInfo(28)->productType, ProductType::Mineral3);
    EXPECT_EQ(mgr.GetInfo(37)->productType, ProductType{});  // factory 4 has no map row
}

}  // namespace

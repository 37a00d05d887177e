/*
 * Loads small hand-written tables into the row classes and checks what comes back through GetRef()
 * and cacheMap(). Each test passes its text to load(), which parses it and fills the map of the
 * given row class; the lookups then read that map. The map belongs to the current game context,
 * and the fixture's log capture shows which cells or ids were complained about. Tests that expect
 * silence after loading clear the capture between the load and the lookup.
 */
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/config/D2TableMgr.h"
#include "game/config/RefCEOSkill.h"
#include "game/config/RefFloor.h"
#include "game/config/RefLanguage.h"
#include "game/config/RefMap.h"
#include "game/config/RefSign.h"
#include "game/config/RefSoldier.h"
#include "game/config/RefTask.h"
#include "game/config/RefUnits.h"
#include "game/config/RefWorld.h"
#include "game/core/GameContext.h"
#include "tests/support/GameFixture.h"

namespace {

using game::D2TableMgr;

// Loads `text` (comment line, header, rows) into Row's table, the way the start-up load does.
template <class Row>
void load(const std::string& text) {
    // The 2 and 3 fit the shape of the text, with the header on its second line and the first row
    // on its third. The row numbers in the expected log lines count the same way.
    D2TableMgr::LoadByTable(Row::cacheMap(),
                            D2TableMgr::LoadTableByText(D2TableMgr::TableName(Row::kClassName), text, 2, 3));
}

// Shared by the floor tests. A row appended to it needs eight tab-separated cells in this order.
const char* kFloorHeader =
    "c\nFloorID\tFactory\tGrindRate\tUnlockTime\tFactoryType\tProductID\tProductType\tTipModel\n";

class ConfigRows : public testing_support::GameFixture {};

TEST_F(ConfigRows, MissedLookupLogsTheClassAndIdAndGivesNull) {
    // Each GetRef returns a pointer to its own row type; `const void*` lets one list hold them
    // all.
    struct Miss {
        std::function<const void*()> lookup;
        const char* text;
    };
    const std::vector<Miss> misses = {
        {[] { return game::RefFloor::GetRef(7); }, "error RefFloor key:7"},
        {[] { return game::RefCEOSkill::GetRef(-3); }, "error RefCEOSkill key:-3"},
        {[] { return game::RefSoldier::GetRef(1001); }, "error RefSoldier key:1001"},
        {[] { return game::RefSign::GetRef(1); }, "error RefSign key:1"},
        {[] { return game::RefTask::GetRef(0); }, "error RefTask key:0"},
    };
    // Nothing has been loaded, so each id is a miss, be it negative, zero or positive. The capture
    // is cleared per lookup so that exactly one line can be demanded.
    for (auto& m : misses) {
        logs.clear();
        EXPECT_EQ(m.lookup(), nullptr) << m.text;
        auto lines = logs.lines();
        ASSERT_EQ(lines.size(), 1u) << m.text;
        EXPECT_EQ(lines[0].text, m.text);
        EXPECT_EQ(lines[0].level, engine::LogLevel::Error);
    }
}

TEST_F(ConfigRows, HitReturnsTheSharedRowSilently) {
    load<game::RefFloor>(std::string(kFloorHeader) + "11\t2\t1\t30\tMining\t3\tMineral2\t0\n");
    // Drops whatever the load logged, so the last check speaks for the lookups alone.
    logs.clear();
    game::RefFloor* a = game::RefFloor::GetRef(11);
    ASSERT_NE(a, nullptr);
    // The same address twice: callers share one row and do not get copies.
    EXPECT_EQ(a, game::RefFloor::GetRef(11));
    EXPECT_EQ(a->Factory, 2);
    EXPECT_EQ(a->FactoryType, game::FactoryType::Mining);
    EXPECT_EQ(a->ProductType, game::ProductType::Mineral2);
    EXPECT_TRUE(logs.lines().empty());
}

TEST_F(ConfigRows, FloorUnlockTimeIsReadAsAWholeNumber) {
    // "1.5" is not a whole number and gives 0, neither 1.5 nor 1, while "45" gives 45. The
    // comparison is against floats because the field is compared as one, even though its text is
    // read as an integer.
    load<game::RefFloor>(std::string(kFloorHeader) +
                         "1\t1\t1\t1.5\tMining\t1\tMineral\t0\n2\t1\t2\t45\tCow\t1\tMineral\t0\n");
    EXPECT_EQ(game::RefFloor::GetRef(1)->UnlockTime, 0.0f);
    EXPECT_EQ(game::RefFloor::GetRef(2)->UnlockTime, 45.0f);
}

// An empty cell gives the value 0 and does not log the 枚举不存在 ("enum does not exist") line.
TEST_F(ConfigRows, FloorWithEmptyFactoryTypeHasNoMember) {
    load<game::RefFloor>(std::string(kFloorHeader) + "1\t1\t1\t0\t\t1\tMineral\t0\n");
    EXPECT_EQ(static_cast<int>(game::RefFloor::GetRef(1)->FactoryType), 0);
    EXPECT_EQ(logs.count("枚举不存在"), 0);
}

TEST_F(ConfigRows, WorldNameComesFromTheMapNameColumn) {
    // The header says MapName while the field is called WorldName, so renaming the column to match
    // the field would lose the name.
    load<game::RefWorld>("c\nIndex\tWorldID\tMapName\tStartFactory\tEndFactory\n100\t100\tCopper Hills\t1\t4\n");
    ASSERT_NE(game::RefWorld::GetRef(100), nullptr);
    EXPECT_EQ(game::RefWorld::GetRef(100)->WorldName, "Copper Hills");
    EXPECT_EQ(game::RefWorld::GetRef(100)->EndFactory, 4);
}

TEST_F(ConfigRows, WorldTableWithoutMapNameLogsAndHasNoName) {
    load<game::RefWorld>("c\nIndex\tWorldID\tWorldName\tStartFactory\tEndFactory\n100\t100\tCopper Hills\t1\t4\n");
    ASSERT_NE(game::RefWorld::GetRef(100), nullptr);
    EXPECT_EQ(game::RefWorld::GetRef(100)->WorldName, "");
    EXPECT_EQ(logs.count("表\"RefWorld\"：第3行第MapName列数据填写错误: "), 1);
}

TEST_F(ConfigRows, MapShowZooAcceptsTheWordsInAnyCase) {
    load<game::RefMap>(
        "c\nIndex\tMapName\tShowZoo\tFactoryType\tFloorName\n"
        "1\ta\ttrue\tMining\tf\n2\tb\tTrue\tCow\tf\n3\tc\tFALSE\tMC\tf\n4\td\t1\tMining\tf\n");
    EXPECT_TRUE(game::RefMap::GetRef(1)->ShowZoo);
    EXPECT_TRUE(game::RefMap::GetRef(2)->ShowZoo);
    EXPECT_FALSE(game::RefMap::GetRef(3)->ShowZoo);
    EXPECT_FALSE(game::RefMap::GetRef(4)->ShowZoo);
    EXPECT_EQ(game::RefMap::GetRef(3)->FactoryType, game::FactoryType::MC);
    EXPECT_EQ(logs.count("表\"RefMap\"：第6行第ShowZoo列数据填写错误: 1"), 1);
}

TEST_F(ConfigRows, CacheMapWalksInFileOrder) {
    load<game::RefFloor>(std::string(kFloorHeader) + "30\t3\t1\t0\tMC\t1\tMineral\t0\n" +
                         "10\t1\t1\t0\tMining\t1\tMineral\t0\n" + "20\t2\t1\t0\tCow\t1\tMineral\t0\n");
    std::vector<int> ids;
    for (auto [id, floor] : game::RefFloor::cacheMap()) {
        EXPECT_EQ(floor.FloorID, id);
        ids.push_back(id);
    }
    // A map sorted by id would give 10, 20, 30. Code that walks the table depends on the order of
    // the rows in the file.
    EXPECT_EQ(ids, (std::vector<int>{30, 10, 20}));
    // at() takes a position and not an id: position 2 is the third row, whose id is 20.
    EXPECT_EQ(game::RefFloor::cacheMap().at(2).first, 20);
}

TEST_F(ConfigRows, EveryGameHasItsOwnTables) {
    load<game::RefUnits>("c\nUnitsID\tPart\n0\tK\n1\tM\n");
    game::RefUnits* outer = game::RefUnits::GetRef(0);
    {
        // A restart builds a new game: it starts with empty tables.
        game::GameContext restarted;
        // While the inner context lives, the static calls reach its tables. Once it is gone they
        // reach the outer ones again, which kept both rows and the same row address.
        EXPECT_TRUE(game::RefUnits::cacheMap().empty());
        load<game::RefUnits>("c\nUnitsID\tPart\n0\tX\n");
        EXPECT_EQ(game::RefUnits::GetRef(0)->Part, "X");
    }
    EXPECT_EQ(game::RefUnits::cacheMap().size(), 2u);
    EXPECT_EQ(game::RefUnits::GetRef(0), outer);
    EXPECT_EQ(outer->Part, "K");
}

// Loading an id again swaps in a new row object and does not overwrite the old one. A pointer
// taken earlier therefore keeps showing K while new lookups give Z, and the map still counts one
// entry.
TEST_F(ConfigRows, ReplacedRowKeepsTheEarlierHolderValid) {
    load<game::RefUnits>("c\nUnitsID\tPart\n0\tK\n");
    game::RefUnits* early = game::RefUnits::GetRef(0);
    load<game::RefUnits>("c\nUnitsID\tPart\n0\tZ\n");
    EXPECT_EQ(game::RefUnits::cacheMap().size(), 1u);
    EXPECT_EQ(game::RefUnits::GetRef(0)->Part, "Z");
    EXPECT_EQ(early->Part, "K");  // still readable, not freed
}

}  // namespace

/*
 * Loads the whole set of config tables under three conditions: no table files at all, one
 * generated row per table, and the shipped data. Loading goes either through the RefDataMgr Init
 * coroutine, which the tests drive frame by frame, or through LoadAllNow in a single call. Either
 * way the rows end up in the static cacheMap of each row class, and the tests judge the load by
 * those sizes and by the log. kLoadOrder and tableSizes list the tables in the same order, so an
 * index means the same table in both.
 */
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/log/Log.h"
#include "game/config/D2TableMgr.h"
#include "game/config/RefAchievement.h"
#include "game/config/RefAntique.h"
#include "game/config/RefAttack.h"
#include "game/config/RefBoost.h"
#include "game/config/RefCEO.h"
#include "game/config/RefCEOSkill.h"
#include "game/config/RefDataMgr.h"
#include "game/config/RefFarmAnimal.h"
#include "game/config/RefFarmUpgrade.h"
#include "game/config/RefFloor.h"
#include "game/config/RefGiftCard.h"
#include "game/config/RefLanguage.h"
#include "game/config/RefMap.h"
#include "game/config/RefMission.h"
#include "game/config/RefProduct.h"
#include "game/config/RefShop.h"
#include "game/config/RefSign.h"
#include "game/config/RefSoldier.h"
#include "game/config/RefSpin.h"
#include "game/config/RefTask.h"
#include "game/config/RefTipGift.h"
#include "game/config/RefTipGuide.h"
#include "game/config/RefTipNews.h"
#include "game/config/RefUnits.h"
#include "game/config/RefUpgrade.h"
#include "game/config/RefWorld.h"
#include "game/core/CoDelegator.h"
#include "tests/game/config/TempRefData.h"
#include "tests/support/GameFixture.h"

namespace {

using game::RefDataMgr;

// The tables in the order the game loads them.
const std::vector<std::string> kLoadOrder = {"attack",  "floor",       "product",  "units",    "world",   "map",
                                             "ceo",     "ceoskill",    "boost",    "shop",     "mission", "spin",
                                             "upgrade", "achievement", "tipgift",  "tipguide", "tipnews", "farmanimal",
                                             "soldier", "farmupgrade", "giftcard", "antique",  "language"};

// Row counts of the 23 loaded tables, in load order.
std::vector<size_t> tableSizes() {
    using namespace game;
    // Keep this in the order of kLoadOrder. The shipped data test uses the index of a size to name
    // the table that failed.
    return {RefAttack::cacheMap().size(),   RefFloor::cacheMap().size(),       RefProduct::cacheMap().size(),
            RefUnits::cacheMap().size(),    RefWorld::cacheMap().size(),       RefMap::cacheMap().size(),
            RefCEO::cacheMap().size(),      RefCEOSkill::cacheMap().size(),    RefBoost::cacheMap().size(),
            RefShop::cacheMap().size(),     RefMission::cacheMap().size(),     RefSpin::cacheMap().size(),
            RefUpgrade::cacheMap().size(),  RefAchievement::cacheMap().size(), RefTipGift::cacheMap().size(),
            RefTipGuide::cacheMap().size(), RefTipNews::cacheMap().size(),     RefFarmAnimal::cacheMap().size(),
            RefSoldier::cacheMap().size(),  RefFarmUpgrade::cacheMap().size(), RefGiftCard::cacheMap().size(),
            RefAntique::cacheMap().size(),  RefLanguage::cacheMap().size()};
}

int errorLines(const engine::LogCapture& logs) {
    int n = 0;
    // The comparison adds 1 for an error line and 0 for any other level.
    for (auto& l : logs.lines()) n += l.level == engine::LogLevel::Error;
    return n;
}

// A game whose assets hold no table at all.
class NoTables : protected testing_support::TempRefData, public testing_support::GameFixture {
protected:
    // Base classes are built in the order they are declared, so TempRefData has its folder ready
    // before GameFixture is given assetsRoot(). Teardown runs the other way round, and the game
    // goes before its assets do. Swapping the two bases would break both.
    NoTables() : TempRefData(), GameFixture(assetsRoot()) {}
};

class ConfigLoaderMissing : public NoTables {};

TEST_F(ConfigLoaderMissing, EveryTableFailsInOrderOverSeveralFramesAndTheLoadStillEnds) {
    // The coroutine runs up to its first wait inside this call, so the attack table is already
    // finished before any frame has run.
    auto handle = game::CoDelegator::Coroutine(RefDataMgr::Instance().Init());
    EXPECT_TRUE(logs.contains("RefDataMgr Init Start!!!"));
    // The first table is read inside the first step; the next one only after the wait.
    EXPECT_TRUE(logs.contains("LoadTable:<attack> end !!! cnt:0"));
    EXPECT_FALSE(logs.contains("LoadTable:<floor>"));
    int frameCount = 0;
    // The limit of 200 frames turns a load that never ends into a failed assertion below instead
    // of a hanging test.
    while (!handle->done && frameCount < 200) {
        frames(1);
        ++frameCount;
        // A failed read must not leave a pending count behind. It is checked after every frame,
        // not just at the end.
        EXPECT_EQ(RefDataMgr::Instance().pendings, 0);
    }
    ASSERT_TRUE(handle->done);
    EXPECT_GE(frameCount, 23);

    std::vector<std::string> expected;
    // A missing file gives two lines in a fixed order, the failure and then an end line with count
    // 0. With the closing line that makes 23 * 2 + 1 = 47 lines.
    for (auto& name : kLoadOrder) {
        expected.push_back("Failed Load_RefData from refdata/" + name);
        expected.push_back("LoadTable:<" + name + "> end !!! cnt:0");
    }
    expected.push_back("RefDataMgr Init End!!!");

    std::vector<std::string> seen;
    std::vector<long long> endFrames;
    for (auto& l : logs.lines()) {
        // rfind with position 0 tests whether the line starts with the prefix. Keeping just these
        // lines allows an exact comparison of the order, whatever else the game logs in between.
        if (l.text.rfind("Failed Load_RefData", 0) == 0 || l.text.rfind("LoadTable:<", 0) == 0 ||
            l.text == "RefDataMgr Init End!!!")
            seen.push_back(l.text);
        if (l.text.rfind("LoadTable:<", 0) == 0) endFrames.push_back(l.frame);
        if (l.text.rfind("Failed Load_RefData", 0) == 0) {
            EXPECT_EQ(l.level, engine::LogLevel::Error);
        }
    }
    EXPECT_EQ(seen, expected);
    // One table per frame, strictly one after another. (The first was read before any frame ran, checked
    // above; the log's frame stamp is only meaningful from the first frame on.)
    ASSERT_EQ(endFrames.size(), 23u);
    // Starting at 2 compares product with floor first and leaves out the pair of attack and floor.
    for (size_t i = 2; i < endFrames.size(); ++i) EXPECT_GT(endFrames[i], endFrames[i - 1]) << kLoadOrder[i];
    EXPECT_EQ(tableSizes(), std::vector<size_t>(23, 0));
}

TEST_F(ConfigLoaderMissing, LookupsInMissingTablesMissAndLog) {
    RefDataMgr::LoadAllNow();
    // A missing int key gives null and an error line, while a missing language key just gives the
    // key back.
    EXPECT_EQ(game::RefFloor::GetRef(1), nullptr);
    EXPECT_TRUE(logs.contains("error RefFloor key:1"));
    EXPECT_EQ(game::RefLanguage::GetValue("Start"), "Start");
}

// One empty-celled row per table, written from the documented column lists: every column the row classes
// read must exist under exactly this name, or the load logs a column error.
std::map<std::string, std::string> documentedTables() {
    // Holds 25 tables: the 23 that are loaded, plus sign and task. Spellings such as Abillity1 or
    // TipGuildShowType have to stay as they are, because columns are matched by their exact name.
    const std::map<std::string, std::string> headers = {
        {"attack", "AttackID\tIndex\tLevel\tTurnStart\tExpBonus"},
        {"floor", "FloorID\tFactory\tGrindRate\tUnlockTime\tFactoryType\tProductID\tProductType\tTipModel"},
        {"product", "Lv\tSpeed"},
        {"units", "UnitsID\tPart"},
        {"world", "Index\tWorldID\tMapName\tStartFactory\tEndFactory"},
        {"map", "Index\tMapName\tShowZoo\tFactoryType\tFloorName"},
        {"ceo", "Index\tName\tSkills\tProbability\tCost\tIcon\tDesc\tBuildingID\tBuildingName"},
        {"ceoskill", "Index\tCEOSkillType\tDesc\tAdd"},
        {"boost", "Index\tBoostType\tMultiple\tTime\tIconStr"},
        {"shop", "ItemId\tUnLockType\tItemType\tParam\tValue\tDesc"},
        {"mission", "MissionId\tMissionType\tMissionMethod\tFactorId\tCondition\tDesc\tRewardType\tRewardValue"},
        {"spin", "Index\tRewardType\tValue\tProbability"},
        {"upgrade", "Index\tWorldID\tUpgradeType\tName\tIcon\tDesc\tBaseCost\tProfit\tProfitType\tMax\tGrindRate"},
        {"achievement", "Index\tWorldID\tAchievementType\tDesc\tProductID\tCondition\tProfit\tDifficulty"},
        {"tipgift", "Index\tTipGiftType\tDesc"},
        {"tipguide", "Index\tTipGuideType\tIconStr\tDesc\tTipGuildShowType\tTime"},
        {"tipnews", "Index\tTitle\tDesc"},
        {"farmanimal",
         "Index\tFarmID\tGrindRate\tFactoryType\tMaxFactoryLevel\tMaxCarLevel\tMaxDrillLv\tIconStr\tDesc\tIconName\t"
         "TotalTime"},
        {"soldier",
         "SoldierID\tStarLevel\tMaxLevel\tTotalValue\tControl\tAbillity1\tAbillity2\tBaseAbillity1Value\t"
         "AddAbillity1Value\tBaseAbillity2Value\tAddAbillity2Value\tSoldierQuality\tWeight\tName"},
        {"farmupgrade", "FarmUpgradeID\tName\tDes\tIconName\tFactoryUpgradeType"},
        {"giftcard", "GiftCardIndex\tGiftCardType\tProb\tIconName\tIconCount"},
        {"antique", "AntiqueIndex\tProductMul"},
        {"language", "Key\tCN\tDE\tES\tFR\tID\tIT\tJA\tKO\tPT\tRU\tTH\tTR\tVI\tZH_TW"},
        {"sign", "Day\tRewardType\tRewardNum"},
        {"task", "TaskId\tTaskType\tCondition"},
    };
    std::map<std::string, std::string> tables;
    for (auto& [name, header] : headers) {
        // A header has one column more than it has tabs. Day, RewardType and RewardNum have two
        // tabs between them, which gives 3 columns and the row "1" followed by two tabs.
        size_t columns = 1;
        for (char c : header) columns += c == '\t';
        // Just the first cell is filled, and language needs a text there. The empty cells are
        // deliberate: an empty cell reads silently, but a column that is not found logs an error,
        // so any error points at a column name.
        std::string row = name == "language" ? "Hello" : "1";
        row += std::string(columns - 1, '\t');
        tables[name] = "# " + name + "\n" + header + "\n" + row + "\n";
    }
    return tables;
}

class DocumentedTables : protected testing_support::TempRefData, public testing_support::GameFixture {
protected:
    // The generated files must exist before the fixture starts the game on their folder, so
    // TempRefData has to stay the first base here too.
    DocumentedTables() : TempRefData(documentedTables()), GameFixture(assetsRoot()) {}
};

class ConfigLoaderColumns : public DocumentedTables {};

TEST_F(ConfigLoaderColumns, EveryRowClassReadsTheDocumentedColumns) {
    RefDataMgr::LoadAllNow();
    EXPECT_EQ(tableSizes(), std::vector<size_t>(23, 1));
    for (auto& name : kLoadOrder) EXPECT_TRUE(logs.contains("LoadTable:<" + name + "> end !!! cnt:1")) << name;
    EXPECT_EQ(errorLines(logs), 0);
    // The two tables the game never loads still read their columns.
    auto tables = documentedTables();
    // LoadAllNow leaves out sign and task, so they are loaded by hand here, from the same
    // generated texts.
    game::D2TableMgr::LoadByTable(game::RefSign::cacheMap(),
                                  game::D2TableMgr::LoadTableByText("sign", tables["sign"], 2, 3));
    game::D2TableMgr::LoadByTable(game::RefTask::cacheMap(),
                                  game::D2TableMgr::LoadTableByText("task", tables["task"], 2, 3));
    EXPECT_NE(game::RefSign::GetRef(1), nullptr);
    EXPECT_NE(game::RefTask::GetRef(1), nullptr);
    // The log has not been cleared since the start, so this count covers the 23 tables and these
    // two together.
    EXPECT_EQ(errorLines(logs), 0);
}

TEST_F(ConfigLoaderColumns, SignAndTaskAreNeverLoaded) {
    auto handle = game::CoDelegator::Coroutine(RefDataMgr::Instance().Init());
    // One table is read per frame, so 100 frames leave ample room for 23 tables.
    for (int i = 0; i < 100 && !handle->done; ++i) frames(1);
    ASSERT_TRUE(handle->done);
    // The temporary assets do hold a sign and a task table. The empty lookups below therefore mean
    // that the load never asks for them, not that the files are missing.
    EXPECT_FALSE(logs.contains("refdata/sign"));
    EXPECT_FALSE(logs.contains("<sign>"));
    EXPECT_EQ(game::RefSign::GetRef(1), nullptr);
    EXPECT_TRUE(logs.contains("error RefSign key:1"));
    EXPECT_EQ(game::RefTask::GetRef(1), nullptr);
    EXPECT_TRUE(logs.contains("error RefTask key:1"));
}

// The shipped game data: every table has rows and loads without a single parse or cell error.
class ConfigLoaderShipped : public testing_support::GameFixture {};

TEST_F(ConfigLoaderShipped, EveryShippedTableHasRowsAndLoadsCleanly) {
    namespace fs = std::filesystem;
    for (auto& name : kLoadOrder) {
        if (!fs::exists(fs::path(STRATA_ASSETS_DIR) / "refdata" / (name + ".txt"))) {
            // One missing file skips the whole test. GTEST_SKIP returns from the test body, so a
            // partial set of tables is never loaded and judged.
            GTEST_SKIP() << "the shipped tables are not there yet (refdata/" << name << ".txt)";
        }
    }
    RefDataMgr::LoadAllNow();
    auto sizes = tableSizes();
    for (size_t i = 0; i < sizes.size(); ++i) EXPECT_GT(sizes[i], 0u) << kLoadOrder[i];
    // Looks at each line rather than at a count, so that a failure prints the text of the
    // offending error.
    for (auto& l : logs.lines()) EXPECT_NE(l.level, engine::LogLevel::Error) << l.text;
}

}  // namespace

/*
 * Follows table text through its two stages: LoadTableByText splits it into raw rows filed under
 * their first cell, and LoadByTable turns those into typed rows filed under the key column. The
 * two treat repeats differently: the raw stage keeps the first line, while the typed stage keeps
 * the first place but takes the later values. A list of named cases drives one parameterised test
 * that compares keys, log lines, error count and, where given, single fields. Separate tests cover
 * a null resource, a missing string key column, shuffled columns and table names. The 2 and 3
 * passed to the parser are the header line and the first data line.
 */
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/log/Log.h"
#include "game/config/D2TableMgr.h"
#include "game/config/RefEnums.h"
#include "game/config/RefLanguage.h"
#include "game/config/RefRow.h"
#include "tests/support/GameFixture.h"

namespace {

using game::D2TableMgr;
using game::RawTable;
using game::RefTable;
using game::RewardType;

// A row class reading one column of every cell type; its first column `Tag` is not the key, so first cells and
// keys can differ.
class RefProbe : public game::RefRow<RefProbe> {
public:
    static constexpr std::string_view kClassName = "RefProbe";
    int Id = 0;
    int Count = 0;
    float Rate = 0.0f;
    std::string Name;
    bool Flag = false;
    game::RewardType Reward{};

    // Names the key column. Tag stands first in the usual header and becomes the raw key, while
    // the typed table is keyed by Id.
    std::string GetFirstKeyName() const override { return "Id"; }
    void LoadByLine(const game::RawRow& _value, int _line) override {
        // Six reads follow, and a column that the header lacks logs one error per row. The error
        // totals in the cases depend on this, so a new read here changes them.
        RefBase::LoadByLine(_value, _line);
        Id = GetInt("Id");
        Count = GetInt("Count");
        Rate = GetFloat("Rate");
        Name = GetString("Name");
        Flag = GetBool("Flag");
        Reward = GetEnum<game::RewardType>("Reward");
    }
};

using Rows = RefTable<int, RefProbe>;

constexpr const char* kHeader = "Tag\tId\tCount\tRate\tName\tFlag\tReward";

std::string table(std::initializer_list<std::string> lines, const std::string& eol = "\n") {
    std::string text = "comment line" + eol + kHeader + eol;
    for (auto& l : lines) text += l + eol;
    return text;
}

struct ParseCase {
    const char* name;
    std::string text;
    // Order counts here: a repeated key stands where it first appeared.
    std::vector<int> keys;  // the typed table in walk order
    int errors;             // error lines logged
    // Log texts and how many lines contain each.
    std::vector<std::pair<std::string, int>> logs;
    // May be null when keys and log counts already say enough.
    std::function<void(const RawTable&, const Rows&)> check;
};

const RefProbe& row(const Rows& rows, int id) {
    // Stands in for a row that was not found. The failure is recorded, and the check that called
    // can go on comparing fields without following a null pointer.
    static const RefProbe none;
    const RefProbe* r = rows.find(id);
    EXPECT_NE(r, nullptr) << "no row " << id;
    return r ? *r : none;
}

const std::vector<ParseCase>& cases() {
    static const std::vector<ParseCase> all = {
        {"WellFormedRowReadsEveryType",
         table({"a\t1\t12\t2.5\tCopper Hills\tTrue\tItem"}),
         {1},
         0,
         {{"数据填写错误", 0}, {"枚举不存在", 0}, {"LoadTable:<probe> end !!! cnt:1", 1}},
         [](const RawTable& raw, const Rows& rows) {
             // Stops the check early if the raw stage already lost or split the row.
             ASSERT_EQ(raw.size(), 1u);
             auto& r = row(rows, 1);
             EXPECT_EQ(r.Count, 12);
             EXPECT_FLOAT_EQ(r.Rate, 2.5f);
             EXPECT_EQ(r.Name, "Copper Hills");
             EXPECT_TRUE(r.Flag);
             EXPECT_EQ(r.Reward, RewardType::Item);
             EXPECT_EQ(r.line, 3);
         }},
        {"EmptyTextHasNoRows", "", {}, 0, {{"LoadTable:<probe> end !!! cnt:0", 1}, {"ParseTable", 0}}, nullptr},
        {"LfBlankLineAfterCommentIsNotNumbered",
         "comment\n\n" + std::string(kHeader) + "\n\na\t1\n\n\nb\t2\n",
         {1, 2},
         0,
         {{"ParseTable", 0}},
         nullptr},
        {"CrlfBlankLineAfterCommentLosesTheTable",
         "comment\r\n\r\n" + std::string(kHeader) + "\r\na\t1\r\nb\t2\r\n",
         {},
         1,
         {{"ParseTable fieldCnt null(fieldLine: 2), name: probe", 1}, {"LoadTable:<probe> end !!! cnt:0", 1}},
         nullptr},
        {"CrlfWithoutBlankLineTrimsTheCarriageReturn",
         table({"a\t1\t0\t0\tLast\tfalse\tcoin"}, "\r\n"),
         {1},
         0,
         {{"数据填写错误", 0}, {"枚举不存在", 0}},
         [](const RawTable&, const Rows& rows) {
             // Reward is the last column, so its cell is split off as coin plus a carriage return.
             // Without trimming it would match no member of the enumeration.
             EXPECT_EQ(row(rows, 1).Reward, RewardType::Coin);
             EXPECT_EQ(row(rows, 1).Name, "Last");
         }},
        {"WhiteSpaceLineInPlaceOfTheHeader",
         "comment\n \t \n" + std::string(kHeader) + "\na\t1\n",
         {},
         1,
         {{"ParseTable fieldCnt null(fieldLine: 2), name: probe", 1}},
         nullptr},
        {"SingleCellLineInAWideTableIsAnEmptyRow",
         table({"lonely", "a\t1\t0\t0\tx\tmaybe"}),
         {1},
         2,
         {{"这是一个空行,表:probe , 行:3", 1}, {"表\"RefProbe\"：第3行第Flag列数据填写错误: maybe", 1}},
         // The typed loader counts rows, not file lines: the row on line 4 is counted as line 3.
         [](const RawTable&, const Rows& rows) { EXPECT_EQ(row(rows, 1).line, 3); }},
        {"SingleCellLineInAOneColumnTableIsARow",
         "comment\nId\n7\n8\r\n",
         {7, 8},
         10,
         {{"空行", 0}, {"表\"RefProbe\"：第3行第Count列数据填写错误: ", 1}},
         [](const RawTable& raw, const Rows&) {
             // The first cell is kept exactly as split, carriage return included; the key cell is trimmed.
             EXPECT_TRUE(raw.contains("7"));
             // The 10 errors of this case are two rows times the five columns that RefProbe reads
             // and the header lacks: Count, Rate, Name, Flag and Reward.
             EXPECT_TRUE(raw.contains("8\r"));
         }},
        {"RepeatedFirstCellSkipsTheLaterLine",
         table({"a\t1\t0\t0\tfirst", "a\t2\t0\t0\tsecond", "b\t3"}),
         {1, 3},
         1,
         {{"the first cell is already used, name:probe, cell:a, line:4", 1}},
         [](const RawTable& raw, const Rows& rows) {
             // The line with Id 2 begins with a again and is dropped in the raw stage. Key 2
             // therefore never reaches the typed table, although it was not in use there.
             EXPECT_EQ(raw.size(), 2u);
             EXPECT_EQ(row(rows, 1).Name, "first");
         }},
        {"RepeatedKeyKeepsFirstPlaceWithLaterValues",
         table({"a\t5\t0\t0\tfrom a", "b\t7\t0\t0\tfrom b", "c\t5\t0\t0\tfrom c"}),
         {5, 7},
         0,
         {{"LoadTable:<probe> end !!! cnt:2", 1}},
         [](const RawTable&, const Rows& rows) { EXPECT_EQ(row(rows, 5).Name, "from c"); }},
        {"IntWithDecimalPointAndFloatWithCommaAreReportedAndReadAsZero",
         table({"a\t1\t2.5\t2,5", "b\t2\t-3\t-0.25", "c\tx\t+4\t1e2"}),
         {1, 2, 0},
         3,
         {{"表\"RefProbe\"：第3行第Count列数据填写错误: 2.5", 1},
          {"表\"RefProbe\"：第3行第Rate列数据填写错误: 2,5", 1},
          {"表\"RefProbe\"：第5行第Id列数据填写错误: x", 1}},
         [](const RawTable&, const Rows& rows) {
             // 2.5 is refused as a whole, not cut to 2. The same goes for 2,5 in the float column,
             // which does not become 2.
             EXPECT_EQ(row(rows, 1).Count, 0);
             EXPECT_EQ(row(rows, 1).Rate, 0.0f);
             EXPECT_EQ(row(rows, 2).Count, -3);
             EXPECT_FLOAT_EQ(row(rows, 2).Rate, -0.25f);
             // A key that is not a number is key 0.
             EXPECT_EQ(row(rows, 0).Count, 4);
             // The rest of the row is still read after its key has failed: "+4" gives 4 and "1e2"
             // gives 100.
             EXPECT_FLOAT_EQ(row(rows, 0).Rate, 100.0f);
         }},
        {"EnumByNameIgnoringCaseAndBadNameGivesMemberZero",
         table({"a\t1\t0\t0\tx\tTRUE\tdiamond", "b\t2\t0\t0\tx\tfalse\tGem", "c\t3\t0\t0\tx\tfalse\t2"}),
         {1, 2, 3},
         2,
         {{"字段名Reward:填写错误 RewardType枚举不存在Gem这个值, 将返回一个默认值", 1},
          {"字段名Reward:填写错误 RewardType枚举不存在2这个值, 将返回一个默认值", 1},
          // The enumeration's text is followed by the row it was read from.
          {"字段名Reward:填写错误 RewardType枚举不存在Gem这个值, 将返回一个默认值 表\"RefProbe\"：第4行", 1}},
         [](const RawTable&, const Rows& rows) {
             // The cell says diamond in lower case. Flag accepts TRUE in the same way.
             EXPECT_EQ(row(rows, 1).Reward, RewardType::Diamond);
             EXPECT_TRUE(row(rows, 1).Flag);
             // Coin is member zero, the value a name falls back to when the enumeration does not
             // have it.
             EXPECT_EQ(row(rows, 2).Reward, RewardType::Coin);
             // A cell holds the member's name, not its number.
             EXPECT_EQ(row(rows, 3).Reward, RewardType::Coin);
         }},
        {"BoolOneIsAnErrorAndFalse",
         table({"a\t1\t0\t0\tx\t1", "b\t2\t0\t0\tx\ttrue"}),
         {1, 2},
         1,
         {{"表\"RefProbe\"：第3行第Flag列数据填写错误: 1", 1}, {"数据填写错误", 1}},
         [](const RawTable&, const Rows& rows) {
             // False alone would prove little, since it is also the field's start value. The error
             // line the case expects shows that 1 was refused.
             EXPECT_FALSE(row(rows, 1).Flag);
             EXPECT_TRUE(row(rows, 2).Flag);
         }},
        {"MissingColumnIsLoggedAndDefaults",
         "comment\nTag\tId\tCount\tName\tFlag\tReward\na\t1\t5\tx\tTrue\tItem\nb\t2\t6\n",
         {1, 2},
         2,
         {{"表\"RefProbe\"：第3行第Rate列数据填写错误: ", 1}, {"表\"RefProbe\"：第4行第Rate列数据填写错误: ", 1}},
         [](const RawTable&, const Rows& rows) {
             // The header has no Rate, so both rows log an error for it and keep 0. That accounts
             // for the 2 errors of this case.
             EXPECT_EQ(row(rows, 1).Rate, 0.0f);
             EXPECT_EQ(row(rows, 1).Count, 5);
             // A short line's missing cells are empty, not missing columns.
             EXPECT_EQ(row(rows, 2).Name, "");
             // An empty enumeration cell also gives member zero, but without an error, unlike an
             // unknown name.
             EXPECT_EQ(row(rows, 2).Reward, RewardType::Coin);
         }},
        {"ExtraCellsAreIgnored",
         table({"a\t1\t3\t0.5\tx\tTrue\tItem\tspare\tmore"}),
         {1},
         0,
         {},
         [](const RawTable& raw, const Rows& rows) {
             // The row has 9 cells under 7 column names, and the raw stage already drops the last
             // two. at(0) goes by position, and second is the row behind the first cell.
             EXPECT_EQ(raw.at(0).second.cells.size(), 7u);
             EXPECT_EQ(row(rows, 1).Reward, RewardType::Item);
         }},
        {"RepeatedHeaderNameKeepsTheLaterCell",
         "comment\nTag\tId\tName\tName\na\t1\tfirst\tsecond\n",
         {1},
         4,
         {},
         [](const RawTable&, const Rows& rows) { EXPECT_EQ(row(rows, 1).Name, "second"); }},
        {"CellsAreTrimmed",
         table({"a\t 4 \t 9\t 1.5 \t  two words  \t True \t Item "}),
         {4},
         0,
         {},
         [](const RawTable&, const Rows& rows) {
             EXPECT_EQ(row(rows, 4).Count, 9);
             // Only the outer blanks go, and the space between the two words stays.
             EXPECT_EQ(row(rows, 4).Name, "two words");
             EXPECT_EQ(row(rows, 4).Reward, RewardType::Item);
         }},
    };
    return all;
}

class ConfigParser : public testing_support::GameFixture, public ::testing::WithParamInterface<ParseCase> {};

TEST_P(ConfigParser, ParsesTable) {
    const ParseCase& c = GetParam();
    RawTable raw = D2TableMgr::LoadTableByText("probe", c.text, 2, 3);
    Rows rows;
    // The answer is true in every case of the list, even when the table is lost or cells are bad.
    // The outcome has to be read from the rows and the log.
    EXPECT_TRUE(D2TableMgr::LoadByTable(rows, raw));

    // Collects the keys in walk order. For the Ids 5, 7 and 5 this gives 5, 7, and key 5 then
    // holds the values of the third row.
    std::vector<int> keys;
    for (auto [key, r] : rows) {
        keys.push_back(key);
        // The key and the Id field come from the same cell and must agree, also when that cell is
        // bad: x gives 0 in both.
        EXPECT_EQ(r.Id, key);
    }
    EXPECT_EQ(keys, c.keys);
    // An entry with count 0 demands that the text does not appear at all.
    for (auto& [text, n] : c.logs) EXPECT_EQ(logs.count(text), n) << text;
    int errors = 0;
    for (auto& l : logs.lines()) errors += l.level == engine::LogLevel::Error;
    // The total catches any error that the case did not list.
    EXPECT_EQ(errors, c.errors);
    if (c.check) c.check(raw, rows);
}

// The case name becomes part of the test name, so it has to be unique and may hold just letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(ConfigTables, ConfigParser, ::testing::ValuesIn(cases()),
                         [](const ::testing::TestParamInfo<ParseCase>& info) { return info.param.name; });

class ConfigParserErrors : public testing_support::GameFixture {};

TEST_F(ConfigParserErrors, MissingResourceGivesAnEmptyTableSilently) {
    // A null resource is allowed and gives a table that can be used like an empty one.
    RawTable raw = D2TableMgr::LoadTable(nullptr, 2, 3);
    EXPECT_TRUE(raw.empty());
    EXPECT_TRUE(logs.lines().empty());
}

TEST_F(ConfigParserErrors, StringKeyedRowWithoutItsKeyColumnIsReportedAndSkipped) {
    // The header has CN and DE but no Key. An int key that cannot be read becomes 0 and its row
    // still loads, as the case list shows. Here each row is left out instead, with one error line
    // naming the table and the row.
    RawTable raw = D2TableMgr::LoadTableByText("language", "c\nCN\tDE\n你好\tHallo\nb\tc\n", 2, 3);
    RefTable<std::string, game::RefLanguage> rows;
    D2TableMgr::LoadByTable(rows, raw);
    EXPECT_TRUE(rows.empty());
    EXPECT_EQ(logs.count("language表第3行解析错误 字段填写错误或是枚举不存在或是存在空行"), 1);
    EXPECT_EQ(logs.count("language表第4行解析错误 字段填写错误或是枚举不存在或是存在空行"), 1);
    EXPECT_TRUE(logs.contains("LoadTable:<language> end !!! cnt:0"));
}

// Columns in another order than the row class reads them, one repeated (the later cell holds) and one missing:
// every read finds its own column wherever it stands.
TEST_F(ConfigParserErrors, ColumnsAreFoundInAnyOrder) {
    // Item is now the first cell and so the raw key, while the typed key is still the 3 under Id.
    // Name stands twice, and second wins over first.
    RawTable raw = D2TableMgr::LoadTableByText(
        "probe", "c\nReward\tName\tCount\tId\tRate\tName\tTag\nItem\tfirst\t7\t3\t0.5\tsecond\tx\n", 2, 3);
    Rows rows;
    D2TableMgr::LoadByTable(rows, raw);
    const RefProbe* r = rows.find(3);
    // Stops the test here if key 3 is missing, because the checks below follow the pointer.
    ASSERT_TRUE(r);
    EXPECT_EQ(r->Count, 7);
    EXPECT_FLOAT_EQ(r->Rate, 0.5f);
    EXPECT_EQ(r->Name, "second");
    EXPECT_EQ(r->Reward, RewardType::Item);
    EXPECT_FALSE(r->Flag);
    // The missing Flag column is the single one reported by this text, and the field keeps false.
    EXPECT_EQ(logs.count("表\"RefProbe\"：第3行第Flag列数据填写错误: "), 1);
}

TEST_F(ConfigParserErrors, TableNameDropsThePrefixAndLowersTheCase) {
    // Just the leading Ref goes, and the rest turns to lower case as a whole, so CEOSkill gives
    // ceoskill. The results are also the names under refdata/ that the loader asks for, so a
    // change here would miss the files.
    EXPECT_EQ(D2TableMgr::TableName("RefFloor"), "floor");
    EXPECT_EQ(D2TableMgr::TableName("RefCEOSkill"), "ceoskill");
    EXPECT_EQ(D2TableMgr::TableName("RefFarmUpgrade"), "farmupgrade");
}

}  // namespace

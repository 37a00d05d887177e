// Seeded fuzzing of the table parser and the typed loader: the shipped tables, mutated, through the same entry
// point as the libFuzzer target. Each input must load without a crash, and every line, row and cell the load
// rejects must have its own log line naming it. What counts as rejected is worked out here, from the text and
// the documented column types, not taken from the code under test.
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Enum.h"
#include "engine/log/Log.h"
#include "engine/text/Text.h"
#include "game/config/D2TableMgr.h"
#include "game/config/RefEnums.h"
#include "tests/fuzz/FuzzEntries.h"
#include "tests/fuzz/TableFuzz.h"
#include "tests/support/Mutator.h"

namespace {

enum class Kind { Int, Float, Bool, String, Enum };

struct Column {
    std::string name;
    Kind kind;
    std::string enumName;                          // Enum only
    bool (*isMember)(std::string_view) = nullptr;  // Enum only
};

Column i(const char* name) { return {name, Kind::Int, "", nullptr}; }
Column f(const char* name) { return {name, Kind::Float, "", nullptr}; }
Column b(const char* name) { return {name, Kind::Bool, "", nullptr}; }
Column s(const char* name) { return {name, Kind::String, "", nullptr}; }
template <class E>
Column e(const char* name) {
    return {name, Kind::Enum, std::string(engine::enumTypeName<E>()),
            [](std::string_view text) { return engine::enumParse<E>(text).has_value(); }};
}

struct Schema {
    std::string className;
    std::string keyColumn;
    std::vector<Column> columns;  // every column the row class reads
};

// The row classes' columns and cell types as documented for the table format.
const std::map<std::string, Schema>& schemas() {
    using namespace game;
    static const std::map<std::string, Schema> all = {
        {"attack", {"RefAttack", "AttackID", {i("AttackID"), i("Index"), i("Level"), i("TurnStart"), f("ExpBonus")}}},
        {"floor",
         {"RefFloor",
          "FloorID",
          {i("FloorID"), i("Factory"), i("GrindRate"), i("UnlockTime"), e<FactoryType>("FactoryType"), i("ProductID"),
           e<ProductType>("ProductType"), i("TipModel")}}},
        {"product", {"RefProduct", "Lv", {i("Lv"), f("Speed")}}},
        {"units", {"RefUnits", "UnitsID", {i("UnitsID"), s("Part")}}},
        {"world", {"RefWorld", "Index", {i("Index"), i("WorldID"), s("MapName"), i("StartFactory"), i("EndFactory")}}},
        {"map",
         {"RefMap", "Index", {i("Index"), s("MapName"), b("ShowZoo"), e<FactoryType>("FactoryType"), s("FloorName")}}},
        {"ceo",
         {"RefCEO",
          "Index",
          {i("Index"), s("Name"), s("Skills"), i("Probability"), i("Cost"), s("Icon"), s("Desc"), i("BuildingID"),
           s("BuildingName")}}},
        {"ceoskill", {"RefCEOSkill", "Index", {i("Index"), e<CEOSkillType>("CEOSkillType"), s("Desc"), f("Add")}}},
        {"boost",
         {"RefBoost", "Index", {i("Index"), e<BoostType>("BoostType"), f("Multiple"), i("Time"), s("IconStr")}}},
        {"shop",
         {"RefShop",
          "ItemId",
          {i("ItemId"), e<UnLockType>("UnLockType"), e<ItemType>("ItemType"), i("Param"), i("Value"), s("Desc")}}},
        {"mission",
         {"RefMission",
          "MissionId",
          {i("MissionId"), e<MissionType>("MissionType"), e<MissionMethod>("MissionMethod"), i("FactorId"),
           i("Condition"), s("Desc"), e<RewardType>("RewardType"), i("RewardValue")}}},
        {"spin", {"RefSpin", "Index", {i("Index"), e<RewardType>("RewardType"), i("Value"), i("Probability")}}},
        {"upgrade",
         {"RefUpgrade",
          "Index",
          {i("Index"), i("WorldID"), e<UpgradeType>("UpgradeType"), s("Name"), s("Icon"), s("Desc"), i("BaseCost"),
           f("Profit"), e<ProfitType>("ProfitType"), i("Max"), f("GrindRate")}}},
        {"achievement",
         {"RefAchievement",
          "Index",
          {i("Index"), i("WorldID"), e<AchievementType>("AchievementType"), s("Desc"), i("ProductID"), i("Condition"),
           f("Profit"), f("Difficulty")}}},
        {"tipgift", {"RefTipGift", "Index", {i("Index"), e<TipGiftType>("TipGiftType"), s("Desc")}}},
        {"tipguide",
         {"RefTipGuide",
          "Index",
          {i("Index"), e<TipGuideType>("TipGuideType"), s("IconStr"), s("Desc"),
           e<TipGuildShowType>("TipGuildShowType"), f("Time")}}},
        {"tipnews", {"RefTipNews", "Index", {i("Index"), s("Title"), s("Desc")}}},
        {"farmanimal",
         {"RefFarmAnimal",
          "Index",
          {i("Index"), i("FarmID"), f("GrindRate"), e<FactoryType>("FactoryType"), i("MaxFactoryLevel"),
           i("MaxCarLevel"), i("MaxDrillLv"), s("IconStr"), s("Desc"), s("IconName"), f("TotalTime")}}},
        {"soldier",
         {"RefSoldier",
          "SoldierID",
          {i("SoldierID"), i("StarLevel"), i("MaxLevel"), f("TotalValue"), i("Control"),
           e<SoldierAbillity>("Abillity1"), e<SoldierAbillity>("Abillity2"), f("BaseAbillity1Value"),
           f("AddAbillity1Value"), f("BaseAbillity2Value"), f("AddAbillity2Value"), e<SoldierQuality>("SoldierQuality"),
           i("Weight"), s("Name")}}},
        {"farmupgrade",
         {"RefFarmUpgrade",
          "FarmUpgradeID",
          {i("FarmUpgradeID"), s("Name"), s("Des"), s("IconName"), e<FactoryUpgradeType>("FactoryUpgradeType")}}},
        {"giftcard",
         {"RefGiftCard",
          "GiftCardIndex",
          {i("GiftCardIndex"), e<GiftCardType>("GiftCardType"), i("Prob"), s("IconName"), s("IconCount")}}},
        {"antique", {"RefAntique", "AntiqueIndex", {i("AntiqueIndex"), f("ProductMul")}}},
        {"language",
         {"RefLanguage",
          "Key",
          {s("Key"), s("CN"), s("DE"), s("ES"), s("FR"), s("ID"), s("IT"), s("JA"), s("KO"), s("PT"), s("RU"), s("TH"),
           s("TR"), s("VI"), s("ZH_TW")}}},
        {"sign", {"RefSign", "Day", {i("Day"), e<RewardType>("RewardType"), i("RewardNum")}}},
        {"task", {"RefTask", "TaskId", {i("TaskId"), e<TaskType>("TaskType"), i("Condition")}}},
    };
    return all;
}

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// An int cell: an optional sign and digits, within the 32-bit range.
bool goodInt(const std::string& cell) {
    size_t at = cell[0] == '+' || cell[0] == '-' ? 1 : 0;
    if (at == cell.size()) return false;
    for (size_t k = at; k < cell.size(); ++k)
        if (!isDigit(cell[k])) return false;
    while (at + 1 < cell.size() && cell[at] == '0') ++at;
    if (cell.size() - at > 10) return false;
    const long long v = std::stoll(cell.substr(at));
    return cell[0] == '-' ? v <= 2147483648LL : v <= 2147483647LL;
}

// A float cell: decimal digits with an optional point and exponent, finite as a float (too small is zero).
bool goodFloat(const std::string& cell) {
    size_t k = cell[0] == '+' || cell[0] == '-' ? 1 : 0;
    size_t digits = 0;
    while (k < cell.size() && isDigit(cell[k])) ++k, ++digits;
    if (k < cell.size() && cell[k] == '.') {
        ++k;
        while (k < cell.size() && isDigit(cell[k])) ++k, ++digits;
    }
    if (digits == 0) return false;
    if (k < cell.size() && (cell[k] == 'e' || cell[k] == 'E')) {
        ++k;
        if (k < cell.size() && (cell[k] == '+' || cell[k] == '-')) ++k;
        size_t expDigits = 0;
        while (k < cell.size() && isDigit(cell[k])) ++k, ++expDigits;
        if (expDigits == 0) return false;
    }
    if (k != cell.size()) return false;
    errno = 0;
    return !std::isinf(std::strtof(cell.c_str(), nullptr));
}

bool goodCell(const Column& c, const std::string& cell) {
    if (cell.empty()) return true;  // the silent default
    switch (c.kind) {
    case Kind::Int: return goodInt(cell);
    case Kind::Float: return goodFloat(cell);
    case Kind::Bool:
        return engine::text::equalsIgnoreCase(cell, "true") || engine::text::equalsIgnoreCase(cell, "false");
    case Kind::Enum: return c.isMember(cell);
    case Kind::String: return true;
    }
    return true;
}

std::string cellLine(const Schema& t, int line, const std::string& column, const std::string& text) {
    return "表\"" + t.className + "\"：第" + std::to_string(line) + "行第" + column + "列数据填写错误: " + text;
}

std::string enumLine(const Schema& t, int line, const Column& c, const std::string& text) {
    return "字段名" + c.name + ":填写错误 " + c.enumName + "枚举不存在" + text + "这个值, 将返回一个默认值 表\"" +
           t.className + "\"：第" + std::to_string(line) + "行";
}

// The data lines of a table text as the format numbers them: pieces between line feeds, empty pieces dropped,
// numbered from 1; white-space pieces keep their number but hold nothing.
struct Lines {
    bool header = false;    // line 2 holds something
    std::vector<int> data;  // numbers of the non-blank lines from 3 on
};

Lines numberLines(std::string_view text) {
    Lines out;
    int number = 0;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t nl = text.find('\n', pos);
        if (nl == std::string_view::npos) nl = text.size();
        std::string_view piece = text.substr(pos, nl - pos);
        pos = nl + 1;
        if (piece.empty()) continue;
        ++number;
        const bool blank = std::all_of(piece.begin(), piece.end(), isSpace);
        if (number == 2) out.header = !blank;
        if (number >= 3 && !blank) out.data.push_back(number);
    }
    return out;
}

bool startsWith(const std::string& text, const std::string& prefix) { return text.rfind(prefix, 0) == 0; }

// The number that follows `marker` in `text`, or -1.
int numberAfter(const std::string& text, const std::string& marker) {
    size_t at = text.rfind(marker);
    if (at == std::string::npos) return -1;
    at += marker.size();
    int n = 0;
    bool any = false;
    while (at < text.size() && isDigit(text[at])) n = n * 10 + (text[at++] - '0'), any = true;
    return any ? n : -1;
}

// Checks one input's log against what the text and the column types call for; returns what disagrees.
std::string checkInput(const std::string& name, std::string_view text, const std::vector<engine::CapturedLine>& log) {
    const Schema& t = schemas().at(name);
    std::ostringstream faults;

    // The rows as the parser gives them, walked as the typed loader counts them.
    const game::RawTable raw = game::D2TableMgr::LoadTableByText(name, text, 2, 3);

    std::vector<std::string> expectedCells;
    int expectedRowErrors = 0;
    int counter = 3;
    for (auto [firstCell, row] : raw) {
        (void)firstCell;
        if (t.keyColumn == "Key" && !row.find("Key")) ++expectedRowErrors;  // a string key must be there
        for (const Column& c : t.columns) {
            const std::string* cell = row.find(c.name);
            if (!cell) {
                expectedCells.push_back(cellLine(t, counter, c.name, ""));
            } else if (!goodCell(c, *cell)) {
                expectedCells.push_back(c.kind == Kind::Enum ? enumLine(t, counter, c, *cell)
                                                             : cellLine(t, counter, c.name, *cell));
            }
        }
        ++counter;
    }

    const Lines lines = numberLines(text);
    const std::string emptyRow = "这是一个空行,表:" + name + " , 行:";
    const std::string repeated = "ParseTable error: the first cell is already used, name:" + name + ",";
    const std::string noHeader = "ParseTable fieldCnt null(fieldLine: 2), name: " + name;
    const std::string rowError = name + "表第";
    const std::string noKey = "error D2TableMgr.LoadGenericLineBySelf: no key in column " + t.keyColumn + ",";
    std::vector<std::string> cells;
    std::vector<int> rejectedLines;
    int headerErrors = 0, rowErrors = 0, noKeys = 0, ends = 0;
    for (auto& l : log) {
        if (startsWith(l.text, "LoadTable:<" + name + "> end !!! cnt:")) ++ends;
        if (l.level != engine::LogLevel::Error) continue;
        if (startsWith(l.text, "表\"") || startsWith(l.text, "字段名")) {
            cells.push_back(l.text);
        } else if (startsWith(l.text, emptyRow)) {
            rejectedLines.push_back(numberAfter(l.text, emptyRow));
        } else if (startsWith(l.text, repeated)) {
            rejectedLines.push_back(numberAfter(l.text, ", line:"));
        } else if (l.text == noHeader) {
            ++headerErrors;
        } else if (startsWith(l.text, rowError)) {
            ++rowErrors;
        } else if (startsWith(l.text, noKey)) {
            ++noKeys;
        } else {
            faults << "unexpected error line: " << l.text << "\n";
        }
    }

    if (ends != 1) faults << ends << " end lines\n";
    if (!lines.header && !lines.data.empty()) {
        // No header: the first data line ends the table, and says so.
        if (headerErrors != 1 || !raw.empty() || !rejectedLines.empty())
            faults << "no header: " << headerErrors << " header errors, " << raw.size() << " rows\n";
    } else {
        if (headerErrors != 0) faults << "a header error with a header\n";
        // Every data line is either a row or has its own rejection line naming it.
        if (raw.size() + rejectedLines.size() != lines.data.size())
            faults << lines.data.size() << " data lines but " << raw.size() << " rows and " << rejectedLines.size()
                   << " rejections\n";
        for (int n : rejectedLines)
            if (!std::binary_search(lines.data.begin(), lines.data.end(), n))
                faults << "a rejection names line " << n << ", which is no data line\n";
        std::vector<int> sorted = rejectedLines;
        std::sort(sorted.begin(), sorted.end());
        if (std::adjacent_find(sorted.begin(), sorted.end()) != sorted.end()) faults << "a line rejected twice\n";
    }
    if (rowErrors != expectedRowErrors || noKeys != expectedRowErrors)
        faults << rowErrors << " row errors and " << noKeys << " missing keys, expected " << expectedRowErrors << "\n";

    std::sort(cells.begin(), cells.end());
    std::sort(expectedCells.begin(), expectedCells.end());
    if (cells != expectedCells) {
        std::vector<std::string> missing, extra;
        std::set_difference(expectedCells.begin(), expectedCells.end(), cells.begin(), cells.end(),
                            std::back_inserter(missing));
        std::set_difference(cells.begin(), cells.end(), expectedCells.begin(), expectedCells.end(),
                            std::back_inserter(extra));
        for (auto& m : missing) faults << "no line for a bad cell: " << m << "\n";
        for (auto& x : extra) faults << "a cell line for no bad cell: " << x << "\n";
    }
    return faults.str();
}

// The shipped text of a table (the head of a long one), or a small one written here for the tables the game
// does not ship.
std::string seedText(const std::string& name) {
    if (name == "sign") return "# sign\nDay\tRewardType\tRewardNum\n1\tCoin\t100\n2\tDiamond\t5\n3\tItem\t1\n";
    if (name == "task") return "# task\nTaskId\tTaskType\tCondition\n1\tSignInDay\t1\n2\tGameTimes\t10\n";
    std::ifstream in(std::filesystem::path(STRATA_ASSETS_DIR) / "refdata" / (name + ".txt"), std::ios::binary);
    std::string text, line;
    for (int n = 0; n < 40 && std::getline(in, line); ++n) text += line + "\n";
    return text;
}

struct Input {
    std::string table;
    std::string text;
};

// Inputs of one seed: mutations of every table's seed text, with the mutator's bad tokens also spliced into
// single cells so that each column type meets wrong kinds.
std::vector<Input> inputs(uint64_t seed, int perTable) {
    testing_support::Mutator m(seed);
    const auto& tokens = testing_support::Mutator::nastyTokens();
    std::vector<Input> out;
    for (std::string_view name : fuzz::TableFuzzTables()) {
        const std::string text = seedText(std::string(name));
        for (int k = 0; k < perTable; ++k) {
            std::string mutated;
            if (k % 3 == 0) {
                // One cell of one data line becomes a token.
                mutated = text;
                std::vector<size_t> cellStarts;
                size_t second = mutated.find('\n', mutated.find('\n') + 1);
                for (size_t p = second; p != std::string::npos && p + 1 < mutated.size();
                     p = mutated.find_first_of("\t\n", p + 1))
                    cellStarts.push_back(p + 1);
                if (!cellStarts.empty()) {
                    const size_t at = cellStarts[static_cast<size_t>(m.below(static_cast<int>(cellStarts.size())))];
                    const size_t end = std::min(mutated.find_first_of("\t\n", at), mutated.size());
                    mutated.replace(at, end - at,
                                    tokens[static_cast<size_t>(m.below(static_cast<int>(tokens.size())))]);
                }
            } else {
                mutated = m.mutate(text, 1 + k % 6);
            }
            out.push_back({std::string(name), std::move(mutated)});
        }
    }
    return out;
}

char selector(const std::string& table) {
    auto names = fuzz::TableFuzzTables();
    return static_cast<char>(std::find(names.begin(), names.end(), table) - names.begin());
}

TEST(TableFuzz, EveryTableKnowsItsColumns) {
    for (std::string_view name : fuzz::TableFuzzTables()) EXPECT_EQ(schemas().count(std::string(name)), 1u) << name;
    EXPECT_EQ(fuzz::TableFuzzTables().size(), schemas().size());
}

TEST(TableFuzz, TheUnchangedSeedsLoadWithoutASingleError) {
    for (std::string_view name : fuzz::TableFuzzTables()) {
        const std::string text = seedText(std::string(name));
        ASSERT_FALSE(text.empty()) << name;
        engine::LogCapture logs;
        fuzz::TableText(std::string(1, selector(std::string(name))) + text);
        for (auto& l : logs.lines()) EXPECT_NE(l.level, engine::LogLevel::Error) << name << ": " << l.text;
        EXPECT_EQ(checkInput(std::string(name), text, logs.lines()), "") << name;
    }
}

// Tens of thousands of mutated tables, the same ones on every run: no crash, and every rejected line and cell
// is reported, each with its own line.
TEST(TableFuzz, MutatedTablesLoadAndEveryRejectionIsReported) {
    int checked = 0, failures = 0, rejecting = 0;
    for (uint64_t seed : {1u, 2u, 3u, 4u}) {
        for (const Input& in : inputs(seed, 300)) {
            std::vector<engine::CapturedLine> log;
            {
                engine::LogCapture capture;
                fuzz::TableText(std::string(1, selector(in.table)) + in.text);
                log = capture.lines();
            }
            const std::string faults = checkInput(in.table, in.text, log);
            ++checked;
            rejecting += std::any_of(log.begin(), log.end(),
                                     [](const engine::CapturedLine& l) { return l.level == engine::LogLevel::Error; });
            if (!faults.empty() && ++failures <= 5) {
                ADD_FAILURE() << "seed " << seed << ", table " << in.table << ":\n" << faults << "input:\n" << in.text;
            }
        }
    }
    EXPECT_EQ(failures, 0) << "of " << checked << " inputs";
    // The mutations do reach the checks: many inputs are rejected somewhere, and some load cleanly.
    EXPECT_GT(rejecting, checked / 4);
    EXPECT_LT(rejecting, checked);
}

// Arbitrary bytes, not only near-tables, with any first byte: the entry point must take them all.
TEST(TableFuzz, RandomBytesNeverCrashTheEntryPoint) {
    testing_support::Mutator m(99);
    for (int k = 0; k < 5000; ++k) {
        std::string bytes(static_cast<size_t>(m.below(200)), '\0');
        for (char& c : bytes) c = static_cast<char>(m.rng()() & 0xff);
        // Bias towards the characters the format cares about.
        for (char& c : bytes)
            if ((m.rng()() & 3) == 0) c = "\t\n\r 1a-."[m.below(8)];
        engine::LogCapture capture;
        fuzz::TableText(bytes);
    }
    SUCCEED();
}

}  // namespace

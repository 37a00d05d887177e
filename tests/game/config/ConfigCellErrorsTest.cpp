/*
 * Feeds table cells to the typed getters and checks what comes back and what is logged. A probe
 * row with one int and one float column is loaded straight from hand-made raw rows, so no table
 * parser touches the cells first. The last test takes the long way instead, from table text
 * through LoadTableByText and LoadByTable into the floor table, to show that bad cells cost error
 * lines and zeros but not the row. Results are read from the row's fields and from the fixture's
 * log capture, which the loops clear before each case so that messages cannot carry over.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/log/Log.h"
#include "game/config/D2TableMgr.h"
#include "game/config/RefFloor.h"
#include "game/config/RefRow.h"
#include "tests/support/GameFixture.h"

namespace {

// Reads one int and one float column, so each cell can be put to the getters as written (untrimmed, too).
class RefCellProbe : public game::RefRow<RefCellProbe> {
public:
    static constexpr std::string_view kClassName = "RefCellProbe";
    // Both fields start at -1, a value no case expects, so a field that was never written cannot
    // pass for a zero or for a good reading.
    int Count = -1;
    float Rate = -1.0f;

    std::string GetFirstKeyName() const override { return "Count"; }
    void LoadByLine(const game::RawRow& _value, int _line) override {
        // GetInt and GetFloat take just a column name, so the base call has to come first to
        // supply the row and the line number they use.
        RefBase::LoadByLine(_value, _line);
        Count = GetInt("Count");
        Rate = GetFloat("Rate");
    }
};

// Cells match columns by position: count is cell 0 and rate is cell 1.
game::RawRow rawRow(const std::string& count, const std::string& rate) {
    game::RawRow row;
    row.columns = std::make_shared<std::vector<std::string>>(std::vector<std::string>{"Count", "Rate"});
    row.cells = {count, rate};
    return row;
}

std::vector<std::string> errorLines(const engine::LogCapture& logs) {
    std::vector<std::string> out;
    for (auto& l : logs.lines())
        if (l.level == engine::LogLevel::Error) out.push_back(l.text);
    return out;
}

class ConfigCellErrors : public testing_support::GameFixture {};

TEST_F(ConfigCellErrors, EveryCellThatIsNotItsColumnsTypeIsReportedWithTableRowColumnAndTextAndReadsAsZero) {
    struct Bad {
        const char* column;
        std::string text;
    };
    // 2147483648 and -2147483649 lie one step outside the int range. 1e39 is past the largest
    // float, about 3.4e38, and 1e308 would fit a double but not a float. " 7" and "0.5 " fail
    // because the getters do not trim.
    const std::vector<Bad> bad = {
        {"Count", "abc"}, {"Count", "NaN"}, {"Count", "1e308"}, {"Count", "2147483648"}, {"Count", "-2147483649"},
        {"Count", " 7"},  {"Count", "7x"},  {"Count", "2.5"},   {"Count", "1,000"},      {"Count", "+"},
        {"Rate", "NaN"},  {"Rate", "inf"},  {"Rate", "-inf"},   {"Rate", "1e308"},       {"Rate", "1e39"},
        {"Rate", "abc"},  {"Rate", "2,5"},  {"Rate", "1.2.3"},  {"Rate", "0.5 "},
    };
    for (auto& b : bad) {
        logs.clear();
        // The column not under test gets a good cell, 1 or 1.5. Exactly one error is then due, and
        // the neighbour's value shows that a bad cell does not disturb the rest of the row.
        const bool isCount = std::string(b.column) == "Count";
        game::RawRow row = rawRow(isCount ? b.text : "1", isCount ? "1.5" : b.text);
        RefCellProbe probe;
        probe.LoadByLine(row, 9);
        probe.ClearData();
        const std::string expected =
            "表\"RefCellProbe\"：第9行第" + std::string(b.column) + "列数据填写错误: " + b.text;
        // Comparing the whole list catches a missing report, a doubled one and a wrong text in one
        // check.
        EXPECT_EQ(errorLines(logs), std::vector<std::string>{expected}) << b.column << " '" << b.text << "'";
        if (isCount) {
            EXPECT_EQ(probe.Count, 0) << b.text;
            EXPECT_EQ(probe.Rate, 1.5f);
        } else {
            EXPECT_EQ(probe.Rate, 0.0f) << b.text;
            EXPECT_EQ(probe.Count, 1);
        }
    }
}

TEST_F(ConfigCellErrors, GoodAndEmptyCellsReadSilently) {
    struct Good {
        std::string count;
        int countValue;
        std::string rate;
        float rateValue;
    };
    // The int limits themselves must read without error. The lowest is written as -2147483647 - 1
    // because 2147483648 is not an int literal, so negating it would give a wider type.
    const std::vector<Good> good = {
        {"7", 7, "2.5", 2.5f},
        {"-7", -7, "-0.25", -0.25f},
        {"+4", 4, "1e2", 100.0f},
        {"2147483647", 2147483647, "3.4e38", 3.4e38f},
        {"-2147483648", -2147483647 - 1, ".5", 0.5f},
        // Too small for a float is zero, not an error; an empty cell is the default without a word.
        {"0", 0, "1e-50", 0.0f},
        {"", 0, "", 0.0f},
    };
    for (auto& g : good) {
        logs.clear();
        game::RawRow row = rawRow(g.count, g.rate);
        RefCellProbe probe;
        probe.LoadByLine(row, 3);
        probe.ClearData();
        EXPECT_TRUE(errorLines(logs).empty()) << "'" << g.count << "' '" << g.rate << "'";
        EXPECT_EQ(probe.Count, g.countValue) << g.count;
        EXPECT_FLOAT_EQ(probe.Rate, g.rateValue) << g.rate;
    }
}

TEST_F(ConfigCellErrors, ABadCellInAShippedRowClassNamesItsLineAndTheRowStillLoads) {
    const std::string text =
        "# floor\nFloorID\tFactory\tGrindRate\tUnlockTime\tFactoryType\tProductID\tProductType\tTipModel\n"
        "1\t1\t10\t0\tMining\t1\tMineral\t0\n"
        "2\t1\tabc\t9999999999\tMinign\t1\tMineral\t0\n";
    // This is the table that GetRef searches, so the rows loaded here are found again by key
    // below.
    auto& floors = game::RefFloor::cacheMap();
    game::D2TableMgr::LoadByTable(floors, game::D2TableMgr::LoadTableByText("floor", text, 2, 3));
    EXPECT_EQ(errorLines(logs), (std::vector<std::string>{
                                    "表\"RefFloor\"：第4行第GrindRate列数据填写错误: abc",
                                    "表\"RefFloor\"：第4行第UnlockTime列数据填写错误: 9999999999",
                                    "字段名FactoryType:填写错误 FactoryType枚举不存在Minign这个值, 将返回一个默认值 "
                                    "表\"RefFloor\"：第4行",
                                }));
    ASSERT_EQ(floors.size(), 2u);
    const game::RefFloor* second = game::RefFloor::GetRef(2);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->GrindRate, 0);
    EXPECT_EQ(second->UnlockTime, 0.0f);
    EXPECT_EQ(static_cast<int>(second->FactoryType), 0);
    // ProductType stands after the bad cells and still reads correctly, so an error does not stop
    // the reading of the row.
    EXPECT_EQ(second->ProductType, game::ProductType::Mineral);
    EXPECT_TRUE(logs.contains("LoadTable:<floor> end !!! cnt:2"));
}

}  // namespace

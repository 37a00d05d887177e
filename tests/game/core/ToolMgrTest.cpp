/*
 * Checks the shared helpers for shortening numbers, formatting times, picking at random,
 * interpolating, reading colours and rotating points. Most tests are tables of an input and its
 * exact result, with the log checked as well, because some bad inputs must be reported and others
 * handled silently. The random tests copy the engine's generator before a call and replay it,
 * which shows both the element picked and the number of draws taken.
 */
#include <cmath>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/random/Random.h"
#include "game/config/D2TableMgr.h"
#include "game/config/RefUnits.h"
#include "game/core/ToolMgr.h"
#include "tests/support/GameFixture.h"

namespace {

using game::ToolMgr;

// Units K (one division by 1000), M, B; the last row (T) is never shown.
class ToolMgrTest : public testing_support::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        game::D2TableMgr::LoadByTable(
            game::RefUnits::cacheMap(),
            game::D2TableMgr::LoadTableByText("units", "c\nUnitsID\tPart\n0\tK\n1\tM\n2\tB\n3\tT\n", 2, 3));
        // Drops what start-up and loading logged, so the tests that expect an empty log see only
        // their own calls.
        logs.clear();
    }
    ToolMgr& tools() { return ToolMgr::Instance(); }
    // This is the generator the helpers draw from. It is returned by reference, so drawing from it
    // directly would shift their results; the tests draw from copies.
    engine::Random& random() { return eng->random(); }
};

class ToolMgrNumbers : public ToolMgrTest {};

// With a unit count of 3 the number is divided by 1000 while it is at least 1000, and the number
// of divisions picks the unit: 1234567 becomes 1234.567 and then 1.234567, shown as 1.23M. A
// negative number is below the threshold from the start, so -5000 stays whole. 12.25 is exact in
// binary, so it really tests how a tie is rounded.
TEST_F(ToolMgrNumbers, ACNumTable) {
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        double num;
        bool getFloat;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {0, false, "0"},
        {999, false, "999"},
        {999.5, false, "1000"},  // rounded, below the threshold: no division
        {999.4, false, "999"},
        {1000, false, "1.00K"},
        {1234567, false, "1.23M"},
        {999999, false, "1000.00K"},  // the quotient 999.999 rounds up in the format only
        {2.5e9, false, "2.50B"},
        {1e12, false, "1.00"},  // beyond the units: no suffix
        {12.34, true, "12.3"},
        {12.25, true, "12.3"},  // half away from zero
        {1500, true, "1.50K"},
        {-5000, false, "-5000"},
        {inf, false, "∞"},
        {-inf, false, "-∞"},
        {std::nan(""), false, "NaN"},
    };
    for (auto& c : cases) EXPECT_EQ(tools().ACNum(c.num, c.getFloat, 3), c.expected) << c.num;
    EXPECT_TRUE(logs.lines().empty());
}

TEST_F(ToolMgrNumbers, ACNumOfHugeNumbersEndsWithoutSuffix) {
    const std::string text = tools().ACNum(1e300, false, 3);
    // Reducing 1e300 takes about a hundred divisions, far past the last unit, so the text must end
    // in a digit.
    ASSERT_FALSE(text.empty());
    EXPECT_TRUE(text.back() >= '0' && text.back() <= '9') << text;
    EXPECT_EQ(tools().ACNum(std::numeric_limits<double>::max(), false, 3).find_first_of("KMBT"), std::string::npos);
}

TEST_F(ToolMgrNumbers, OtherUnitCountsMoveTheThreshold) {
    // The unit count is a power of ten: 5 moves the threshold to 100000, though each division is
    // still by 1000.
    EXPECT_EQ(tools().ACNum(99999, false, 5), "99999");
    EXPECT_EQ(tools().ACNum(100000, false, 5), "100.00K");
    // A threshold of zero or less never loops forever.
    EXPECT_FALSE(tools().ACNum(5, false, -400).empty());
}

// Rounds to whole units after dividing: 1.5 gives 2K. Rounding up does not move on to the next
// unit, so 999999 reads 1000K and not 1M.
TEST_F(ToolMgrNumbers, ACNumToRoundTable) {
    struct Case {
        double num;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {0, "0"},        {999.5, "1000"},   {1000, "1K"}, {1500, "2K"},
        {1234567, "1M"}, {999999, "1000K"}, {1e12, "1"},  {std::numeric_limits<double>::infinity(), "∞"},
    };
    for (auto& c : cases) EXPECT_EQ(tools().ACNumToRound(c.num, 3), c.expected) << c.num;
}

// The argument counts divisions, so 1 is the table's first row and 0 means no unit. Counts outside
// the shown rows give an empty text and log nothing.
TEST_F(ToolMgrNumbers, GetUnitCoversOnlyTheShownRows) {
    EXPECT_EQ(tools().GetUnit(0), "");
    EXPECT_EQ(tools().GetUnit(1), "K");
    EXPECT_EQ(tools().GetUnit(3), "B");
    EXPECT_EQ(tools().GetUnit(4), "");  // the last row is never shown
    EXPECT_EQ(tools().GetUnit(-1), "");
    EXPECT_TRUE(logs.lines().empty());
}

// Seconds are cut and not rounded, so 9.9 reads 00:09. Minutes run past 59 because there is no
// hour part: 3725 s is 62 minutes and 5 seconds. The flag decides only how zero looks.
TEST_F(ToolMgrNumbers, GetTimeDescTable) {
    struct Case {
        float seconds;
        bool containZero;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {0, false, "--:--"},    {0, true, "00:00"},     {9.9f, true, "00:09"},
        {9.9f, false, "00:09"}, {65, false, "01:05"},   {599, false, "09:59"},
        {600, false, "10:00"},  {3725, false, "62:05"}, {std::nanf(""), true, "00:00"},
    };
    for (auto& c : cases) EXPECT_EQ(tools().GetTimeDesc(c.seconds, c.containZero), c.expected) << c.seconds;
}

class ToolMgrRandom : public ToolMgrTest {};

TEST_F(ToolMgrRandom, WeightedPickFollowsTheDraw) {
    const std::vector<char> list = {'a', 'b', 'c'};
    const std::vector<int> weights = {0, 5, 5};
    std::set<char> seen;
    for (int i = 0; i < 300; ++i) {
        engine::Random copy = random();
        // The upper end is excluded, so this draws 0 to 9 to match the total weight of 10. The
        // copy starts in the same state as the live generator and so foretells the draw of the
        // next call.
        const int r = copy.range(0, 10);
        const char got = tools().RandomWithWeight(list, weights);
        // Draws 0 to 4 give the second element, 5 to 9 the third; the zero weight never wins.
        EXPECT_EQ(got, r < 5 ? 'b' : 'c') << r;
        // After one draw each, both must continue alike. The live generator is copied again so
        // that the check does not advance it.
        EXPECT_EQ(copy.next(), engine::Random(random()).next());  // exactly one draw taken
        seen.insert(got);
    }
    EXPECT_EQ(seen, (std::set<char>{'b', 'c'}));
    EXPECT_TRUE(logs.lines().empty());
}

TEST_F(ToolMgrRandom, WeightedPickEdgeCases) {
    struct Case {
        const char* name;
        std::vector<int> list;
        std::vector<int> weights;
        bool ignoreUnique;
        int expected;
        int draws;
        const char* log;  // null: nothing logged
    };
    // A fallback does not always come from the list: when no weight can win, the result is the
    // type's default, 0, yet one draw is still taken. With the mismatch ignored, weights {0, 3}
    // leave the third element out of reach, and {0, 0, 5} puts all the weight on a position the
    // list lacks.
    const std::vector<Case> cases = {
        {"empty list", {}, {}, false, 0, 0, "getrandom list is null"},
        {"one element", {7}, {0}, false, 7, 0, nullptr},
        {"length mismatch", {7, 8, 9}, {1, 1}, false, 7, 0, "list and weight count is unique"},
        {"all weights zero", {7, 8}, {0, 0}, false, 0, 1, nullptr},
        {"mismatch ignored, all weight on the second", {7, 8, 9}, {0, 3}, true, 8, 1, nullptr},
        {"weights beyond the list", {7, 8}, {0, 0, 5}, true, 0, 1, nullptr},
    };
    for (auto& c : cases) {
        logs.clear();
        engine::Random before = random();
        EXPECT_EQ(tools().RandomWithWeight(c.list, c.weights, c.ignoreUnique), c.expected) << c.name;
        // Replays the expected number of draws on the copy taken before the call; the two
        // generators agree afterwards only if the helper took exactly that many.
        for (int i = 0; i < c.draws; ++i) before.next();
        EXPECT_EQ(before.next(), engine::Random(random()).next()) << c.name << ": draws taken";
        if (c.log) {
            EXPECT_EQ(logs.count(c.log), 1) << c.name;
        } else {
            EXPECT_TRUE(logs.lines().empty()) << c.name;
        }
    }
}

TEST_F(ToolMgrRandom, RangeWithMaxIncludesBothEnds) {
    std::set<int> seen;
    for (int i = 0; i < 300; ++i) {
        const int v = tools().RangeWithMax(1, 3);
        EXPECT_TRUE(v >= 1 && v <= 3) << v;
        seen.insert(v);
    }
    EXPECT_EQ(seen, (std::set<int>{1, 2, 3}));
    EXPECT_EQ(tools().RangeWithMax(4, 4), 4);
    // Including the largest int must not be done by adding one to it, which would overflow. A
    // result that wrapped round would fall below the lower end.
    const int top = tools().RangeWithMax(std::numeric_limits<int>::max() - 1, std::numeric_limits<int>::max());
    EXPECT_GE(top, std::numeric_limits<int>::max() - 1);
}

TEST_F(ToolMgrRandom, RandomAndRemoveTakesEachElementOnce) {
    std::vector<int> list = {1, 2, 3, 4};
    std::set<int> taken;
    // Each call shortens the list it is given. Four calls that fill a set of four show that no
    // element came twice.
    for (int i = 0; i < 4; ++i) taken.insert(tools().RandomAndRemove(list));
    EXPECT_EQ(taken, (std::set<int>{1, 2, 3, 4}));
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(tools().RandomAndRemove(list), 0);
    EXPECT_EQ(logs.count("getrandom list is null"), 1);
}

class ToolMgrMaths : public ToolMgrTest {};

TEST_F(ToolMgrMaths, LerpBoundsAndTruncation) {
    EXPECT_EQ(ToolMgr::Lerp(10, 20, -1.0f), 10);
    EXPECT_EQ(ToolMgr::Lerp(10, 20, 0.0f), 10);
    EXPECT_EQ(ToolMgr::Lerp(10, 20, 0.55f), 15);  // 5.5 truncated
    // The step is truncated, not the sum: -5.5 becomes -5 and gives 15, while cutting 14.5 would
    // give 14.
    EXPECT_EQ(ToolMgr::Lerp(20, 10, 0.55f), 15);  // -5.5 truncated toward zero
    EXPECT_EQ(ToolMgr::Lerp(10, 20, 0.999f), 19);
    EXPECT_EQ(ToolMgr::Lerp(10, 20, 1.0f), 20);
    EXPECT_EQ(ToolMgr::Lerp(10, 20, 3.0f), 20);
    EXPECT_EQ(ToolMgr::Lerp(10, 20, std::nanf("")), 10);
    EXPECT_EQ(ToolMgr::Lerp(0L, 10000000000L, 0.5f), 5000000000L);
    // A float cannot hold the span 9999999995 exactly, so the end value has to be returned as it
    // is and not computed.
    EXPECT_EQ(ToolMgr::Lerp(5L, 10000000000L, 1.0f), 10000000000L);
}

// In the short forms each digit is doubled, so the 8 in #0F08 becomes 0x88. Forms without alpha
// are opaque, and small letters are accepted.
TEST_F(ToolMgrMaths, HexToColorParsesTheFourForms) {
    struct Case {
        const char* hex;
        glm::vec4 expected;
    };
    const std::vector<Case> cases = {
        {"#5ED918FF", {0x5E / 255.0f, 0xD9 / 255.0f, 0x18 / 255.0f, 1.0f}},
        {"#c6c6c680", {0xC6 / 255.0f, 0xC6 / 255.0f, 0xC6 / 255.0f, 0x80 / 255.0f}},
        {"#123456", {0x12 / 255.0f, 0x34 / 255.0f, 0x56 / 255.0f, 1.0f}},
        {"#FFF", {1.0f, 1.0f, 1.0f, 1.0f}},
        {"#0F08", {0.0f, 1.0f, 0.0f, 0x88 / 255.0f}},
    };
    for (auto& c : cases) {
        const glm::vec4 got = tools().HexToColor(c.hex);
        for (int i = 0; i < 4; ++i) EXPECT_NEAR(got[i], c.expected[i], 1e-6f) << c.hex << " channel " << i;
    }
    EXPECT_TRUE(logs.lines().empty());
    // The way back writes six capital digits, with neither the hash sign nor the alpha.
    EXPECT_EQ(tools().ColorToHex(tools().HexToColor("#5ED918")), "5ED918");
}

TEST_F(ToolMgrMaths, BadHexIsTransparentAndLogged) {
    // Covers a missing hash sign, lengths other than 3, 4, 6 or 8 digits, and letters that are not
    // hexadecimal.
    for (const char* hex : {"", "5ED918", "#", "#12", "#12345", "#GGGGGG", "#5ED918FF00", "red"}) {
        logs.clear();
        EXPECT_EQ(tools().HexToColor(hex), glm::vec4(0.0f)) << hex;
        EXPECT_EQ(logs.count("Hex " + std::string(hex) + " To Color Failed!"), 1) << hex;
    }
}

// The point lies one unit along x from the centre, so a quarter turn moves it one unit along y, or
// along z for the ground plane: (2, 2) goes to (1, 3). The third coordinate is the point's own and
// is compared exactly, while the turned ones need a tolerance for the rounding of sine and cosine.
TEST_F(ToolMgrMaths, GetRotPosTurnsCounterClockwiseInThePlaneAsked) {
    const glm::vec3 centre(1.0f, 2.0f, 3.0f);
    const glm::vec3 flat = ToolMgr::GetRotPos({2.0f, 2.0f, 7.0f}, centre, 90.0f, false);
    EXPECT_NEAR(flat.x, 1.0f, 1e-5f);
    EXPECT_NEAR(flat.y, 3.0f, 1e-5f);
    EXPECT_EQ(flat.z, 7.0f);
    const glm::vec3 ground = ToolMgr::GetRotPos({2.0f, 9.0f, 3.0f}, centre, 90.0f, true);
    EXPECT_NEAR(ground.x, 1.0f, 1e-5f);
    EXPECT_EQ(ground.y, 9.0f);
    EXPECT_NEAR(ground.z, 4.0f, 1e-5f);
    const glm::vec3 half = ToolMgr::GetRotPos({2.0f, 2.0f, 3.0f}, centre, 180.0f, false);
    EXPECT_NEAR(half.x, 0.0f, 1e-5f);
    EXPECT_NEAR(half.y, 2.0f, 1e-5f);
}

}  // namespace

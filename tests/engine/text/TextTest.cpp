/*
 * Pins how numbers, bools and templates become text and how text is read back, all in one fixed
 * English style. Tables of exact strings cover custom numeric patterns, the shortest default texts
 * and numbered placeholders, while the parser tests list what is accepted and what yields nullopt.
 * Several tests send default texts back through the parsers and expect the identical value. The
 * last one repeats a sample under a German process locale, where C library number routines would
 * use a decimal comma.
 */
#include "engine/text/Text.h"

#include <clocale>
#include <cmath>
#include <cstdint>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

using namespace engine::text;

namespace {

const double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// ---- custom numeric patterns ----

struct NumberCase {
    double value;
    const char* pattern;
    const char* expected;
};

// GoogleTest prints the parameter of a failing case through this operator; without it the struct
// would appear as raw bytes.
std::ostream& operator<<(std::ostream& os, const NumberCase& c) {
    return os << '(' << c.value << ", \"" << c.pattern << "\")";
}

// Holds no state of its own. It ties the three groups of values below to the single test body that
// follows.
class TextFormatNumber : public ::testing::TestWithParam<NumberCase> {};

TEST_P(TextFormatNumber, MatchesEnUsCustomPattern) {
    const NumberCase& c = GetParam();
    EXPECT_EQ(formatNumber(c.value, c.pattern), c.expected) << c.value << " with \"" << c.pattern << "\"";
}

// A percent pattern multiplies by 100 before rounding: 0.125 becomes 12.5, a tie, and prints 13%.
// The sign is settled after rounding, so -0.001 becomes -0.1%, rounds to zero and loses its minus.
// 2.675 is stored slightly below its decimal value and so gives 2.67, not 2.68.
INSTANTIATE_TEST_SUITE_P(
    TextRounding, TextFormatNumber,
    ::testing::Values(
        // Exact ties round away from zero (ties-to-even would give "2", "0", "-2", "12.2").
        NumberCase{2.5, "0", "3"}, NumberCase{0.5, "0", "1"}, NumberCase{-2.5, "0", "-3"},
        NumberCase{12.25, "#0.0", "12.3"}, NumberCase{0.125, "0%", "13%"},
        // The carry adds an integer digit.
        NumberCase{999.5, "#0", "1000"}, NumberCase{999.999, "#0.00", "1000.00"}, NumberCase{59.96, "0.0", "60.0"},
        // The binary value decides, with no pre-rounding to 15 digits: these sit just below the decimal half.
        NumberCase{1.005, "0.00", "1.00"}, NumberCase{2.675, "0.00", "2.67"}, NumberCase{4.35, "0.0", "4.3"},
        NumberCase{0.15, "0.0", "0.1"},
        // ...and these just above it.
        NumberCase{0.05, "0.0", "0.1"}, NumberCase{1.234567, "#0.00", "1.23"}, NumberCase{1.235, "#0.00", "1.24"},
        // Never "-0".
        NumberCase{-0.4, "0", "0"}, NumberCase{-0.004, "#0.00", "0.00"}, NumberCase{-0.0, "0", "0"},
        NumberCase{-0.001, "0%", "0%"}, NumberCase{-1e-300, "0.0", "0.0"}));

// A 0 forces a digit and a # shows one only where the value has it, so 0.5 gives ".5" with "#.##".
// Too few placeholders never cut the integer part: 123 with "00" stays 123. Text between
// placeholders keeps its place counted from the right, so 1234 with "0-0" gives 123-4. Quoted text
// is copied as it is, and an escaped percent sign prints without multiplying, so 3 gives 3%.
INSTANTIATE_TEST_SUITE_P(
    TextLayout, TextFormatNumber,
    ::testing::Values(NumberCase{7, "0000", "0007"}, NumberCase{7, "000", "007"}, NumberCase{7, "00", "07"},
                      NumberCase{123, "00", "123"}, NumberCase{12345, "0000", "12345"}, NumberCase{-7, "00", "-07"},
                      NumberCase{0, "#0", "0"}, NumberCase{0, "0", "0"}, NumberCase{0.4, "#0", "0"},
                      NumberCase{12, "#", "12"}, NumberCase{1, "#0.0", "1.0"}, NumberCase{1, "#0.##", "1"},
                      NumberCase{1.5, "#0.##", "1.5"}, NumberCase{0.5, "#.##", ".5"}, NumberCase{12.5, ".00", "12.50"},
                      NumberCase{1234567, "#0", "1234567"}, NumberCase{0.25, "0%", "25%"},
                      NumberCase{-0.25, "0%", "-25%"}, NumberCase{2, "0%", "200%"}, NumberCase{0.1234, "0.0%", "12.3%"},
                      NumberCase{0.2, "+0%", "+20%"}, NumberCase{5, "Lv 0", "Lv 5"}, NumberCase{1234, "0-0", "123-4"},
                      NumberCase{3, "0 'x.0'", "3 x.0"}, NumberCase{3, "0\\%", "3%"}));

// A large value prints the exact decimal expansion of its binary form, not 1 followed by zeros.
// Infinity and NaN ignore the pattern, so no decimals or percent sign are added; negative infinity
// keeps its minus.
INSTANTIATE_TEST_SUITE_P(
    TextExtremes, TextFormatNumber,
    ::testing::Values(
        NumberCase{1e206, "0",
                   "100000000000000003889357755108838843130737249295202013334302382007691294289384896763079965607877"
                   "701387326460311941213291353170611409437561654018367221268940354434586262616943544566455807655946"
                   "219322240663552"},
        NumberCase{5e-324, "0.00", "0.00"}, NumberCase{kInf, "0", "\u221E"}, NumberCase{-kInf, "#0.00", "-\u221E"},
        NumberCase{kNaN, "0%", "NaN"}));

TEST(TextFormatNumberLimits, LargestDoublePrintsAllDigits) {
    const std::string s = formatNumber(std::numeric_limits<double>::max(), "#0.00");
    // 309 integer digits plus ".00". This has to be an ASSERT, because substr(309) below throws on
    // a shorter string.
    ASSERT_EQ(s.size(), 309u + 3u);
    EXPECT_EQ(s.substr(0, 17), "17976931348623157");
    EXPECT_EQ(s.substr(309), ".00");
    EXPECT_EQ(s.find('E'), std::string::npos);
}

// ---- default texts ----

TEST(TextDefault, DoubleIsShortestRoundTripWithExponentOutsidePlainRange) {
    // Plain notation ends on both sides of these rows: 1e14 and 0.0001 are written out, 1e15 and
    // 1e-5 take an exponent. The exponent carries a sign and at least two digits, as in 1E-05.
    // Negative zero loses its sign.
    const std::vector<std::pair<double, const char*>> cases = {
        {0.1, "0.1"},
        {0.30000000000000004, "0.30000000000000004"},
        {100, "100"},
        {-60, "-60"},
        {1234567.5, "1234567.5"},
        {123456789012345.0, "123456789012345"},
        {1e14, "100000000000000"},
        {1e15, "1E+15"},
        {1.5e15, "1.5E+15"},
        {2.5e20, "2.5E+20"},
        {1234567890123456.0, "1234567890123456"},  // more digits than the plain range: still no exponent
        {0.0001, "0.0001"},
        {0.00012345, "0.00012345"},
        {1e-5, "1E-05"},
        {1.5e-5, "1.5E-05"},
        {-1.5e-5, "-1.5E-05"},
        {std::numeric_limits<double>::max(), "1.7976931348623157E+308"},
        {5e-324, "5E-324"},
        {0.0, "0"},
        {-0.0, "0"},
        {kInf, "\u221E"},
        {-kInf, "-\u221E"},
        {kNaN, "NaN"},
    };
    for (const auto& [v, expected] : cases) EXPECT_EQ(toText(v), expected) << v;
}

TEST(TextDefault, FloatIsShortestRoundTripFloat) {
    // Floats switch to an exponent earlier than doubles, at 1E+07. As with doubles, a value with
    // more significant digits than that range stays plain, so 16777216 is written out.
    const std::vector<std::pair<float, const char*>> cases = {
        {2.0f, "2"},
        {0.1f, "0.1"},  // not the widened double 0.10000000149011612
        {0.3f, "0.3"},
        {1.5f, "1.5"},
        {-2.25f, "-2.25"},
        {16777216.0f, "16777216"},
        {1e7f, "1E+07"},
        {1e-5f, "1E-05"},
        {std::numeric_limits<float>::max(), "3.4028235E+38"},
    };
    for (const auto& [v, expected] : cases) EXPECT_EQ(toText(v), expected) << v;
}

TEST(TextDefault, IntegersAndBools) {
    EXPECT_EQ(toText(int64_t{0}), "0");
    EXPECT_EQ(toText(-5), "-5");
    // This value has no positive counterpart in int64_t, so code that negates first and prints a
    // minus would overflow.
    EXPECT_EQ(toText(std::numeric_limits<int64_t>::min()), "-9223372036854775808");
    EXPECT_EQ(toText(int64_t{1736035200}), "1736035200");
    EXPECT_EQ(toText(true), "True");
    EXPECT_EQ(toText(false), "False");
    // Overload resolution prefers the built-in pointer-to-bool conversion to a user-defined one
    // such as to std::string, so without an overload for C strings this would print True.
    EXPECT_EQ(toText("abc"), "abc");  // a literal must not pick the bool overload
}

// ---- composite formatting ----

struct CompositeCase {
    const char* pattern;
    std::vector<Arg> args;
    const char* expected;
    // Whether the pattern was well formed and each placeholder had an argument. The output is
    // produced either way.
    bool ok;
};

TEST(TextComposite, PlaceholdersEscapesAndMalformedText) {
    // Doubled braces stand for one literal brace, so "{{0}} {{" gives "{0} {" and uses no
    // argument. A brace that starts no valid placeholder is copied and scanning goes on behind it:
    // "{x{0}" keeps "{x", still fills in {0}, and reports false. An index too long for an integer
    // is likewise left as text.
    const std::vector<CompositeCase> cases = {
        {"Lv {0}", {Arg{5}}, "Lv 5", true},
        {"{0} {1}/{2}", {Arg{std::string("Gold")}, Arg{3}, Arg{10}}, "Gold 3/10", true},
        {"<color=#00FF00>{0}</color>/{1}", {Arg{1}, Arg{2}}, "<color=#00FF00>1</color>/2", true},
        {"{1}{0}{1}", {Arg{std::string("a")}, Arg{std::string("b")}}, "bab", true},
        {"+{0}%", {Arg{0.25}}, "+0.25%", true},
        {"{0} {1} {2}", {Arg{2.0f}, Arg{true}, Arg{int64_t{9000000000}}}, "2 True 9000000000", true},
        {"{00}", {Arg{7}}, "7", true},
        {"{{0}} {{", {Arg{1}}, "{0} {", true},
        {"{{}}", {}, "{}", true},
        {"no placeholders", {}, "no placeholders", true},
        // Authored mistakes stay visible and are reported, never thrown.
        {"{0} and {1}", {Arg{std::string("x")}}, "x and {1}", false},
        {"{0}", {}, "{0}", false},
        {"{", {}, "{", false},
        {"}", {}, "}", false},
        {"a } b", {}, "a } b", false},
        {"{0", {Arg{1}}, "{0", false},
        {"{0:00}", {Arg{1}}, "{0:00}", false},
        {"{name}", {Arg{1}}, "{name}", false},
        {"{ 0}", {Arg{1}}, "{ 0}", false},
        {"{x{0}", {Arg{1}}, "{x1", false},
        {"{99999999999999999999}", {Arg{1}}, "{99999999999999999999}", false},
    };
    for (const CompositeCase& c : cases) {
        // Starts as the opposite of the expected value, so a call that leaves the flag untouched
        // fails.
        bool ok = !c.ok;
        EXPECT_EQ(format(c.pattern, c.args, &ok), c.expected) << c.pattern;
        EXPECT_EQ(ok, c.ok) << c.pattern;
    }
    EXPECT_EQ(format("{0}", std::vector<Arg>{Arg{1}}), "1");  // the report is optional
}

// ---- parsing ----

TEST(TextParse, Integers) {
    // Surrounding whitespace and one sign are allowed, and the remainder must be decimal digits.
    // Both ends of the 64-bit range are read exactly, while one past the top gives nullopt and
    // neither wraps nor clamps.
    const std::vector<std::pair<const char*, std::optional<int64_t>>> longs = {
        {"0", 0},
        {"42", 42},
        {"-42", -42},
        {"+42", 42},
        {" 7\t", 7},
        {"007", 7},
        {"9223372036854775807", std::numeric_limits<int64_t>::max()},
        {"-9223372036854775808", std::numeric_limits<int64_t>::min()},
        {"9223372036854775808", std::nullopt},
        {"2.5", std::nullopt},
        {"1e3", std::nullopt},
        {"1,000", std::nullopt},
        {"", std::nullopt},
        {"  ", std::nullopt},
        {"-", std::nullopt},
        {"+", std::nullopt},
        {"+-1", std::nullopt},
        {"--1", std::nullopt},
        {"1 2", std::nullopt},
        {"0x10", std::nullopt},
        {"12abc", std::nullopt},
    };
    for (const auto& [s, expected] : longs) EXPECT_EQ(parseLong(s), expected) << '"' << s << '"';

    // The same rules with 32-bit limits: a number that parseLong would accept is refused once it
    // leaves the int range.
    EXPECT_EQ(parseInt("2147483647"), 2147483647);
    EXPECT_EQ(parseInt("-2147483648"), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(parseInt("2147483648"), std::nullopt);
    EXPECT_EQ(parseInt("-2147483649"), std::nullopt);
    EXPECT_EQ(parseInt("2.5"), std::nullopt);
}

TEST(TextParse, Doubles) {
    // The two ends of the range differ: a value too small for a double reads as zero, but one too
    // large is refused, so the parser never returns infinity. The words for infinity and NaN are
    // refused as well. Digits are needed on at least one side of the point, and an exponent must
    // have digits of its own.
    const std::vector<std::pair<const char*, std::optional<double>>> cases = {
        {"2.5", 2.5},
        {"-2.5", -2.5},
        {"+2.5", 2.5},
        {"  0.1 \r\n", 0.1},
        {"1e3", 1000.0},
        {"1E-3", 0.001},
        {"1.5e+2", 150.0},
        {".5", 0.5},
        {"5.", 5.0},
        {"007", 7.0},
        {"123456789012345678901", 123456789012345678901.0},
        {"1.7976931348623157e308", std::numeric_limits<double>::max()},
        {"1e-400", 0.0},  // below the smallest double: reads as zero
        {"2,5", std::nullopt},
        {"1,000.5", std::nullopt},
        {"", std::nullopt},
        {" ", std::nullopt},
        {".", std::nullopt},
        {"-", std::nullopt},
        {"e5", std::nullopt},
        {"1e", std::nullopt},
        {"1e+", std::nullopt},
        {"1.2.3", std::nullopt},
        {"0x1p3", std::nullopt},
        {"inf", std::nullopt},
        {"-Infinity", std::nullopt},
        {"nan", std::nullopt},
        {"1e309", std::nullopt},
        {"-1e309", std::nullopt},
        {"1 000", std::nullopt},
        {"++1", std::nullopt},
    };
    for (const auto& [s, expected] : cases) EXPECT_EQ(parseDouble(s), expected) << '"' << s << '"';
    // The parsed value round-trips the default text.
    for (double v : {0.1, 1.0 / 3.0, 1e-5, 2.5e20, 123456789.125, -7e-300})
        EXPECT_EQ(parseDouble(toText(v)), v) << toText(v);
}

TEST(TextParse, Floats) {
    EXPECT_EQ(parseFloat("0.1"), 0.1f);  // rounded once, to float, not via double
    EXPECT_EQ(parseFloat("2"), 2.0f);
    EXPECT_EQ(parseFloat("-1.5e2"), -150.0f);
    EXPECT_EQ(parseFloat("3.4028235e38"), std::numeric_limits<float>::max());
    EXPECT_EQ(parseFloat("1e39"), std::nullopt);  // fine as a double, too large for a float
    EXPECT_EQ(parseFloat("2,5"), std::nullopt);
    EXPECT_EQ(parseFloat("nan"), std::nullopt);
    EXPECT_EQ(parseFloat(""), std::nullopt);
    // Compared as floats: the short text need only identify the nearest float, and 1e-5f also
    // takes the route through exponent notation.
    for (float v : {0.1f, 0.3f, 16777216.0f, 1e-5f, 3.14159274f}) EXPECT_EQ(parseFloat(toText(v)), v) << toText(v);
}

TEST(TextParse, Bools) {
    // Only the two words count, in any letter case and with outer whitespace ignored. Numbers,
    // synonyms and shortened words give nullopt, which a caller can tell apart from false.
    EXPECT_EQ(parseBool("True"), true);
    EXPECT_EQ(parseBool("FALSE"), false);
    EXPECT_EQ(parseBool("tRuE"), true);
    EXPECT_EQ(parseBool(" false "), false);
    EXPECT_EQ(parseBool("1"), std::nullopt);
    EXPECT_EQ(parseBool("yes"), std::nullopt);
    EXPECT_EQ(parseBool("Tru"), std::nullopt);
    EXPECT_EQ(parseBool(""), std::nullopt);
}

TEST(TextHelpers, TrimCaseAndReplace) {
    // Strips the six ASCII whitespace characters from both ends and leaves the space inside alone.
    EXPECT_EQ(trim(" \t\r\n\v\fab c \n"), "ab c");
    EXPECT_EQ(trim("   "), "");
    EXPECT_TRUE(equalsIgnoreCase("GoldMine", "goldmine"));
    EXPECT_FALSE(equalsIgnoreCase("Gold", "Golds"));
    EXPECT_FALSE(equalsIgnoreCase("a", "b"));
    // The input holds a backslash followed by an n, two characters, which turn into one real line
    // break.
    EXPECT_EQ(replaceAll("a\\nb\\n", "\\n", "\n"), "a\nb\n");
    EXPECT_EQ(replaceAll("aaa", "a", "aa"), "aaaaaa");  // replaced text is not scanned again
    // An empty search text would match at every position, so it is treated as matching nothing.
    EXPECT_EQ(replaceAll("abc", "", "x"), "abc");
    EXPECT_EQ(replaceAll("abc", "z", "x"), "abc");
}

// ---- locale independence ----

class TextLocale : public ::testing::Test {
protected:
    // The locale may be absent on a machine, and then the test is skipped, since it would prove
    // nothing under the default one.
    void SetUp() override {
        if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr) GTEST_SKIP() << "de_DE.UTF-8 is not installed";
    }
    // setlocale acts on the whole process, so the C locale is put back or later tests would run
    // with German settings.
    void TearDown() override { std::setlocale(LC_ALL, "C"); }
};

TEST_F(TextLocale, GermanProcessLocaleChangesNothing) {
    ASSERT_EQ(std::localeconv()->decimal_point[0], ',');  // the locale really is active
    EXPECT_EQ(formatNumber(1234.5, "#0.00"), "1234.50");
    EXPECT_EQ(formatNumber(0.25, "0%"), "25%");
    EXPECT_EQ(toText(0.1), "0.1");
    EXPECT_EQ(toText(1.5e-5), "1.5E-05");
    EXPECT_EQ(toText(2.5f), "2.5");
    EXPECT_EQ(format("{0} {1}", std::vector<Arg>{Arg{1.5}, Arg{int64_t{1234567}}}), "1.5 1234567");
    // Reading matters as much as writing: under this locale strtod would stop at the point and
    // take "2,5" as two and a half.
    EXPECT_EQ(parseDouble("2.5"), 2.5);
    EXPECT_EQ(parseDouble("2,5"), std::nullopt);
    EXPECT_EQ(parseFloat("0.5"), 0.5f);
}

}  // namespace

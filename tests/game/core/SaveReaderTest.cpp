/*
 * Checks what the game does with saved values that are out of range, of the wrong kind or unknown.
 * The first tests call the readers Count, Id and Money directly on values put into the
 * preferences; the last one starts a whole game for each stored value and asks the managers what
 * they took. In both, a rejected value is replaced by a usable one and reported in exactly one log
 * line, while the stored row is left as it was. A value must be stored before the code that reads
 * it runs, so the start test sets it before the first frame.
 */
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/log/Log.h"
#include "engine/prefs/Prefs.h"
#include "game/core/CurrencyMgr.h"
#include "game/core/GameApp.h"
#include "game/core/GameStateMgr.h"
#include "game/core/SaveReader.h"
#include "game/core/SettingsMgr.h"
#include "game/economy/FactoryMgr.h"
#include "tests/support/GameFixture.h"
#include "tests/support/ShippedGame.h"

using game::SaveReader;
using Value = engine::Prefs::Value;

namespace {

// The log line of a rejected saved value starts like this, whichever reader rejected it.
std::string rejectedPrefix(const std::string& key) { return "saved \"" + key + "\" holds "; }

// ---------------------------------------------------------------------------------------------------------------
// The readers on their own

class SaveReaderTest : public testing_support::GameFixture {};

// The arguments are the default 4 and the range 0..25. A number outside the range goes to the
// nearer end, so -1 gives 0, while a value of another kind gives the default, even the text "3".
// The comparison has to be made in 64 bits: 1 << 40 cut down to 32 bits would be 0 and pass as a
// valid count.
TEST_F(SaveReaderTest, CountsAreClampedToTheirRange) {
    struct Case {
        const char* name;
        Value stored;
        int expected;
        const char* logged;  // nullptr: no log line
    };
    const std::vector<Case> cases = {
        {"inside", int64_t{7}, 7, nullptr},
        {"lowest", int64_t{0}, 0, nullptr},
        {"highest", int64_t{25}, 25, nullptr},
        {"below", int64_t{-1}, 0, "saved \"k\" holds -1, outside 0..25; using 0"},
        {"above", int64_t{2147483647}, 25, "saved \"k\" holds 2147483647, outside 0..25; using 25"},
        {"beyond int", int64_t{1} << 40, 25, "holds 1099511627776, outside 0..25; using 25"},
        {"text", std::string("3"), 4, "saved \"k\" holds \"3\", a text, not an int; using 4"},
        {"float", 3.0f, 4, "saved \"k\" holds 3 (float), a float, not an int; using 4"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        logs.clear();
        prefs().deleteAll();
        prefs().set("k", c.stored);
        // Committing clears the dirty flag, so if it is set after the read, the read itself wrote
        // something.
        prefs().commit();
        EXPECT_EQ(SaveReader::Count("k", 4, 0, 25), c.expected);
        // Counting the prefix catches a value that is reported twice, as well as one reported when
        // it was fine.
        EXPECT_EQ(logs.count(rejectedPrefix("k")), c.logged ? 1 : 0);
        if (c.logged) {
            EXPECT_TRUE(logs.contains(engine::LogLevel::Error, c.logged));
        }
        EXPECT_FALSE(prefs().dirty()) << "a read must not write";
    }
    logs.clear();
    // An absent key is normal for a new player: it gives the default and logs nothing.
    EXPECT_EQ(SaveReader::Count("missing", 4, 0, 25), 4);
    EXPECT_EQ(logs.count("saved"), 0);
}

TEST_F(SaveReaderTest, IdsTakeTheNearestRowOrTheDefault) {
    // The gaps matter: 9 is 1 away from 10 but 6 away from 3, so it becomes 10, while 15 is 5 away
    // from both 10 and 20 and takes the lower.
    const std::vector<int> ids = {1, 2, 3, 10, 20};
    using Unknown = SaveReader::UnknownId;
    struct Case {
        const char* name;
        int64_t stored;
        Unknown unknown;
        // For ids that may go on past the table's end: 105 is kept although the last row is 20.
        // Values below the first row are still corrected, and one too large for an int is cut to
        // the largest int and logged.
        bool aboveLastValid;
        int expected;
        bool logged;
    };
    const std::vector<Case> cases = {
        {"a row", 10, Unknown::Nearest, false, 10, false},
        {"below the first", -1, Unknown::Nearest, false, 1, true},
        {"between, nearer the upper", 9, Unknown::Nearest, false, 10, true},
        {"between, a tie takes the lower", 15, Unknown::Nearest, false, 10, true},
        {"above the last", 99, Unknown::Nearest, false, 20, true},
        {"beyond int", int64_t{1} << 40, Unknown::Nearest, false, 20, true},
        {"unknown gives the default", 7, Unknown::Default, false, 5, true},
        {"above the last, kept", 105, Unknown::Nearest, true, 105, false},
        {"below the first is still not kept", 0, Unknown::Nearest, true, 1, true},
        {"far above the last, clamped to int", int64_t{1} << 40, Unknown::Nearest, true,
         std::numeric_limits<int>::max(), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        logs.clear();
        prefs().setLong("id", c.stored);
        // The default 5 is not among the rows, so the case that returns it shows that the default
        // is handed back without being looked up.
        EXPECT_EQ(SaveReader::Id("id", 5, ids, "a thing", c.unknown, c.aboveLastValid), c.expected);
        EXPECT_EQ(logs.count(rejectedPrefix("id")), c.logged ? 1 : 0);
        if (c.logged) {
            EXPECT_TRUE(logs.contains("; using " + std::to_string(c.expected)));
        }
    }
    // Without a table nothing can be checked but the kind.
    logs.clear();
    prefs().setLong("id", 77);
    EXPECT_EQ(SaveReader::Id("id", 5, {}, "a thing"), 77);
    // The kind is checked before the table, so a text is turned down even though its digits could
    // be read as a number.
    prefs().setString("id", "77");
    EXPECT_EQ(SaveReader::Id("id", 5, ids, "a thing"), 5);
    EXPECT_TRUE(logs.contains("saved \"id\" holds \"77\", a text, not an int; using 5"));
}

// Money has no upper limit to clamp to; whatever cannot be used becomes 0.
TEST_F(SaveReaderTest, MoneyIsReadFromAnyNumericKind) {
    struct Case {
        const char* name;
        Value stored;
        double expected;
        const char* logged;
    };
    // A float cannot hold 1e15 exactly; the nearest is 999999986991104, so that case expects the
    // float's own value, not 1e15. The text "1e400" is beyond the largest double, about 1.8e308.
    // Expected texts that end in "not " accept either reason, "not a number" or "not finite". The
    // line break is logged as \x0a, so one bad value cannot spread over two log lines.
    const std::vector<Case> cases = {
        {"text", std::string("1234"), 1234, nullptr},
        {"text with decimals", std::string("2.5"), 2.5, nullptr},
        {"int row", int64_t{1000000000000000}, 1e15, nullptr},
        {"float row", 1e15f, static_cast<double>(1e15f), nullptr},
        {"zero", std::string("0"), 0, nullptr},
        {"negative text", std::string("-1e30"), 0, "holds \"-1e30\", below 0; using 0"},
        {"negative int", int64_t{-5}, 0, "holds -5, below 0; using 0"},
        {"not a number", std::string("abc"), 0, "holds \"abc\", not a number; using 0"},
        {"empty", std::string(""), 0, "holds \"\", not a number; using 0"},
        {"overflowing text", std::string("1e400"), 0, "holds \"1e400\", not "},
        {"NaN text", std::string("NaN"), 0, "holds \"NaN\", not "},
        {"NaN float", std::numeric_limits<float>::quiet_NaN(), 0, "(float), not finite; using 0"},
        {"infinite float", std::numeric_limits<float>::infinity(), 0, "(float), not finite; using 0"},
        {"control bytes stay on one line", std::string("1\n2"), 0, "holds \"1\\x0a2\", not a number"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        logs.clear();
        prefs().deleteAll();
        prefs().set("Gold", c.stored);
        // Starts the read with a clean dirty flag, so that the check at the end of the loop speaks
        // for Money alone.
        prefs().commit();
        EXPECT_EQ(SaveReader::Money("Gold"), c.expected);
        EXPECT_EQ(logs.count(rejectedPrefix("Gold")), c.logged ? 1 : 0);
        if (c.logged) {
            EXPECT_TRUE(logs.contains(c.logged));
        }
        EXPECT_FALSE(prefs().dirty());
    }
}

// ---------------------------------------------------------------------------------------------------------------
// A whole game start on a hand-edited profile

struct StartCase {
    // One row of the start test: the value to store under a key, and how to ask the running game
    // what it made of it.
    const char* name;
    const char* key;
    Value stored;
    // Called only after the game has reached Main, since the managers have no loaded values before
    // that. It returns double so that counts, ids and money fit in one table; the small ints
    // convert exactly.
    std::function<double()> used;  // what the game took
    double expected;
    const char* logged;  // the tail of the one log line, nullptr: none
};

double gold() { return game::CurrencyMgr::Instance().Gold(); }
double diamond() { return game::CurrencyMgr::Instance().Diamond(); }
// Reads the floor that the keys ending in "_1_1" belong to. The result is used without a null
// check, which relies on that floor existing in the shipped tables.
double level11() { return game::FactoryMgr::Instance().GetFloorInfoFromID(1, 1)->Level(); }
double prestige11() { return game::FactoryMgr::Instance().GetFloorInfoFromID(1, 1)->PrestigeLv(); }
double antique11() { return game::FactoryMgr::Instance().GetFloorInfoFromID(1, 1)->FloorAntique(); }
double language() { return game::SettingsMgr::CurLang(); }
double currentFloor() { return game::FactoryMgr::Instance().CurrentFloor(); }
double world() { return game::FactoryMgr::Instance().CurWorldID(); }
double factory() { return game::FactoryMgr::Instance().CurFactoryID(); }
double coin1() { return game::FactoryMgr::Instance().GetFacotryInfoFromID(1)->Coin(); }

TEST(SavedValuesAtStart, HandEditedValuesAreReadSoundlyAndLoudly) {
    // Differs from the stored 15 and -1, so a result of 22 can only have come from the device's
    // language.
    constexpr int kDeviceLanguage = 22;
    // The fallbacks differ by kind of value. Levels go to the nearer end of their range, but a
    // level stored as text gives 0. An unknown factory goes to the nearest known one: 0 becomes 1
    // and 99 becomes 20. Gold and factory coin stop at 0, whereas Diamond keeps a negative balance
    // and only loses what is not a finite number.
    const std::vector<StartCase> cases = {
        {"Gold as an int row", "Gold", int64_t{1000000000000000}, gold, 1e15, nullptr},
        {"Gold as a float row", "Gold", 1e15f, gold, static_cast<double>(1e15f), nullptr},
        {"Gold -1e30", "Gold", std::string("-1e30"), gold, 0, "holds \"-1e30\", below 0; using 0"},
        {"Gold NaN text", "Gold", std::string("NaN"), gold, 0, "holds \"NaN\", not "},
        {"Gold 1e400 text", "Gold", std::string("1e400"), gold, 0, "holds \"1e400\", not "},
        {"Gold valid", "Gold", std::string("12345"), gold, 12345, nullptr},
        // A diamond debt is the game's own: spending more than the balance saves it negative.
        {"negative Diamond", "Diamond", std::string("-5"), diamond, -5, nullptr},
        {"Diamond not a number", "Diamond", std::string("-inf"), diamond, 0, "holds \"-inf\", not "},
        {"Diamond valid", "Diamond", std::string("42"), diamond, 42, nullptr},
        {"floor level too high", "FLOOR_LEVEL_1_1", int64_t{2147483647}, level11, 25,
         "holds 2147483647, outside 0..25; using 25"},
        {"floor level -1", "FLOOR_LEVEL_1_1", int64_t{-1}, level11, 0, "holds -1, outside 0..25; using 0"},
        {"floor level as text", "FLOOR_LEVEL_1_1", std::string("3"), level11, 0,
         "holds \"3\", a text, not an int; using 0"},
        {"floor level valid", "FLOOR_LEVEL_1_1", int64_t{5}, level11, 5, nullptr},
        // The ground floor can be prestiged once.
        {"prestige beyond the position", "FLOOR_PRESTIGE_LEVEL_1_1", int64_t{9}, prestige11, 1,
         "holds 9, outside 0..1; using 1"},
        {"antique beyond the last", "FLOOR_ANTIQUE_1_1", int64_t{31}, antique11, 30,
         "holds 31, outside 0..30; using 30"},
        {"CurLanguage -1", "CurLanguage", int64_t{-1}, language, kDeviceLanguage, "holds -1, not a language; using 22"},
        {"CurLanguage valid", "CurLanguage", int64_t{15}, language, 15, nullptr},
        {"CURRENT_FLOOR -1", "CURRENT_FLOOR", int64_t{-1}, currentFloor, 1, "holds -1, not a floor; using 1"},
        {"CURRENT_FLOOR valid", "CURRENT_FLOOR", int64_t{3}, currentFloor, 3, nullptr},
        {"unknown world", "CUR_WORLD_ID_KEY", int64_t{7}, world, 100, "holds 7, not a world; using 100"},
        {"world valid", "CUR_WORLD_ID_KEY", int64_t{101}, world, 101, nullptr},
        {"unknown factory", "CURRENT_FACTORY_ID_KEY", int64_t{99}, factory, 20, "holds 99, not a factory; using 20"},
        {"factory 0", "CURRENT_FACTORY_ID_KEY", int64_t{0}, factory, 1, "holds 0, not a factory; using 1"},
        {"factory valid", "CURRENT_FACTORY_ID_KEY", int64_t{2}, factory, 2, nullptr},
        {"negative factory coin", "Factory_FACTORY_COIN_KEY1", std::string("-50"), coin1, 0,
         "holds \"-50\", below 0; using 0"},
        {"factory coin valid", "Factory_FACTORY_COIN_KEY1", std::string("777"), coin1, 777, nullptr},
    };
    engine::LogCapture logs;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        logs.clear();
        // A new game for each case, so that no value taken by one start can leak into the next.
        auto app = testing_support::makeShippedGame(7);
        app->engine().device().setSystemLanguage(kDeviceLanguage);
        auto& p = app->engine().prefs();
        // Stored before the first frame runs; once the managers have loaded their values, a change
        // here would go unnoticed and the case would test nothing.
        p.set(c.key, c.stored);
        // Stops as soon as play starts, with 120 frames as the limit for a start that never gets
        // there.
        for (int i = 0; i < 120 && game::GameStateMgr::Instance().curState != game::GameState::Main; ++i)
            app->frame(1.0 / 60.0);
        // A failure here leaves the whole test, so the remaining cases are not run on a game that
        // did not start.
        ASSERT_EQ(game::GameStateMgr::Instance().curState, game::GameState::Main);

        EXPECT_EQ(c.used(), c.expected);
        // One line, naming the key, the value found and the value used.
        EXPECT_EQ(logs.count(rejectedPrefix(c.key)), c.logged ? 1 : 0);
        if (c.logged) {
            // For the Gold case "-1e30" this builds: saved "Gold" holds "-1e30", below 0; using 0.
            const std::string line = "saved \"" + std::string(c.key) + "\" " + c.logged;
            EXPECT_TRUE(logs.contains(engine::LogLevel::Error, line)) << line;
        }
        // The language is written at every start; no other value read here is written back by the start.
        if (std::string(c.key) != "CurLanguage") {
            // A bad value is corrected in memory alone: the profile must still hold "-1e30" for
            // Gold while the game plays on with 0. The row is asserted to exist first because the
            // next check dereferences it.
            const Value* now = p.find(c.key);
            ASSERT_NE(now, nullptr);
            EXPECT_EQ(engine::Prefs::describe(*now), engine::Prefs::describe(c.stored)) << "rewritten";
        }
    }
}

}  // namespace

// The scenario commands that prepare a player and repeat presses, run through the real program headless.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/app/ProgramRun.h"

namespace {

namespace fs = std::filesystem;

class ScriptCommandsTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("strata-script-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    void write(const std::string& name, const std::string& text) { std::ofstream(dir / name) << text; }

    // Runs script.txt; returns the exit code, with everything the program wrote to stderr in `errors`. Drawn runs
    // (`mode` "--offscreen") write their screenshots into the test's dir.
    int run(const std::string& script, const std::string& mode = "--headless") {
        write("script.txt", script);
        const std::string cmd = "cd " + dir.string() + " && " + std::string(STRATA_BINARY) + " " + mode +
                                " --seed 7 --script " + (dir / "script.txt").string() + " --data-dir " +
                                (dir / "data").string() + " --fresh 2>&1 >/dev/null";
        errors.clear();
        FILE* out = ::popen(cmd.c_str(), "r");
        if (!out) return -1;
        std::array<char, 512> buf{};
        while (std::fgets(buf.data(), buf.size(), out)) errors += buf.data();
        const int status = ::pclose(out);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    fs::path dir;
    std::string errors;
};

TEST_F(ScriptCommandsTest, AProfileRestartsTheGameWithItsKeys) {
    write("player.prefs",
          "# a prepared player\n"
          "CUR_WORLD_ID_KEY int 101\n"
          "CURRENT_FACTORY_ID_KEY int 5\n"
          "Diamond string 50\n"
          "SomeNote string two  words\n"
          "SomeRate float 0.5\n");
    EXPECT_EQ(run("frames 5\n"
                  "profile player.prefs\n"
                  "frames 120\n"
                  "expect-log SwitchState Main\n"
                  // The restarted game started from the prepared wallet.
                  "call add-diamond 1\n"
                  "expect-pref Diamond == 51\n"
                  "expect-pref CUR_WORLD_ID_KEY == 101\n"
                  "expect-pref CURRENT_FACTORY_ID_KEY == 5\n"
                  "expect-pref SomeNote == two  words\n"
                  "expect-pref SomeRate == 0.5\n"
                  // The restarted game plays on from the prepared world, and keeps it over another restart.
                  "restart\n"
                  "expect-pref CUR_WORLD_ID_KEY == 101\n"),
              0)
        << errors;
}

TEST_F(ScriptCommandsTest, ABadProfileWritesNothingAndNamesItsLine) {
    struct Case {
        const char* name;
        const char* profile;
        const char* message;
    };
    const Case cases[] = {
        {"unknown type", "CUR_WORLD_ID_KEY int 101\nOther bool yes\n", "bad.prefs:2: unknown type bool"},
        {"not a whole number", "CUR_WORLD_ID_KEY int 101\nOther int 1.5\n", "bad.prefs:2: expected a whole number"},
        {"not a number", "CUR_WORLD_ID_KEY int 101\nOther float many\n", "bad.prefs:2: expected a number"},
        {"no value", "CUR_WORLD_ID_KEY int\n", "bad.prefs:1: expected KEY int|float|string VALUE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        write("bad.prefs", c.profile);
        // Only the profile line fails; the world key of its good first line was not written.
        EXPECT_EQ(run("frames 5\nprofile bad.prefs\nexpect-pref CUR_WORLD_ID_KEY == 101\n"), 1);
        EXPECT_NE(errors.find(c.message), std::string::npos) << errors;
        EXPECT_NE(errors.find("expect-pref CUR_WORLD_ID_KEY == 101: no such key"), std::string::npos) << errors;
    }
    EXPECT_EQ(run("profile missing.prefs\n"), 1);
    EXPECT_NE(errors.find("cannot read " + (dir / "missing.prefs").string()), std::string::npos) << errors;
}

TEST_F(ScriptCommandsTest, RepeatRunsItsCommandAndStopsAtTheFirstFailure) {
    EXPECT_EQ(run("frames 5\n"
                  "repeat 3 call add-diamond 7\n"
                  "expect-pref Diamond == 21\n"
                  "repeat 0 call add-diamond 7\n"
                  "expect-pref Diamond == 21\n"),
              0)
        << errors;
    EXPECT_EQ(run("frames 5\nrepeat 2 click Nowhere/btn\n"), 1);
    EXPECT_NE(errors.find("time 1 of 2: no active object at Nowhere/btn"), std::string::npos) << errors;
    for (const char* bad : {"repeat 2", "repeat x call add-diamond 1", "repeat 2 repeat 2 frames 1"}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(run(std::string("frames 1\n") + bad + "\n"), 1);
    }
}

TEST_F(ScriptCommandsTest, TapPressesOnlyASceneObjectWithACollider) {
    struct Case {
        const char* line;
        const char* error;
    };
    for (Case c : {Case{"tap Nowhere/robber", "no active object at Nowhere/robber"},
                   Case{"tap Win_MainWindow/Root", "is an interface element: it is pressed with click"},
                   Case{"tap Main Camera", "no interface element and has no collider"}}) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(run(std::string("frames 60\n") + c.line + "\n"), 1);
        EXPECT_NE(errors.find(c.error), std::string::npos) << errors;
    }
}

TEST_F(ScriptCommandsTest, AMalformedLineAnywhereFailsBeforeTheGameStarts) {
    std::string script = "frames 5\ncall add-coin 5\n";
    for (int i = 0; i < 200; ++i) script += "frames 1\n";
    script += "frmes 3\nwait forever\ncall no.such.action\n";
    EXPECT_EQ(run(script), 1);
    EXPECT_NE(errors.find("script.txt:203: frmes 3: unknown command"), std::string::npos) << errors;
    EXPECT_NE(errors.find("script.txt:204: wait forever: expected seconds"), std::string::npos) << errors;
    EXPECT_NE(errors.find("script.txt:205: call no.such.action: unknown action no.such.action"), std::string::npos)
        << errors;
    // No game ran: the data dir was not even made.
    EXPECT_FALSE(fs::exists(dir / "data"));
}

TEST_F(ScriptCommandsTest, AScriptThatCannotBeReadIsOneLineAndExitCodeTwo) {
    fs::create_directories(dir / "folder");
    struct Case {
        fs::path script;
        const char* message;
    };
    const Case cases[] = {
        {dir / "folder", "is a folder, not a script file"},
        {dir / "missing.txt", "cannot read"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script.string());
        const auto result = testing_support::runProgram("--headless --script " + c.script.string() + " --data-dir " +
                                                        (dir / "data").string());
        EXPECT_EQ(result.code, 2);
        ASSERT_EQ(result.errorLines().size(), 1u) << result.errors;
        EXPECT_NE(result.errors.find(c.script.string()), std::string::npos) << result.errors;
        EXPECT_NE(result.errors.find(c.message), std::string::npos) << result.errors;
        EXPECT_FALSE(fs::exists(dir / "data"));
    }
}

TEST_F(ScriptCommandsTest, ScreenExpectationsSayWhatTheyFound) {
    // A new player's main screen: the welcome window is up, the bottom panel waits for the first floor.
    const std::string start =
        "frames 60\n"
        "expect-active Win_WorldTipWindow/Root/NewWorld/BG/btnOK\n"
        "expect-inactive Win_MainWindow/Root/Bottom/btnCollect\n"
        "call add-coin 1234\n"
        "frames 2\n"
        "expect-text Win_TopDataWindow/Root/up/Coin/Text 1.23K\n";
    EXPECT_EQ(run(start), 0) << errors;
    EXPECT_EQ(run(start + "wait-for Win_WorldTipWindow/Root/NewWorld/BG/btnOK 0.5\n"), 0) << errors;

    struct Case {
        const char* line;
        const char* message;
    };
    const Case cases[] = {
        {"expect-active Win_MainWindow/Root/Bottom/btnCollect", "found it, but it is inactive: Bottom above it"},
        {"expect-inactive Win_WorldTipWindow/Root/NewWorld/BG/btnOK", "found it active"},
        // A misspelt path passes neither way.
        {"expect-inactive Win_MainWindow/Root/Botom/btnCollect", "no object at Win_MainWindow/Root/Botom/btnCollect"},
        {"expect-active Win_MainWindow/Root/Botom", "no object at Win_MainWindow/Root/Botom"},
        {"expect-text Win_TopDataWindow/Root/up/Coin/Text 2.5K", "found \"1.23K\""},
        {"expect-text Win_TopDataWindow/Root/up/Coin 1.23K",
         "the object at Win_TopDataWindow/Root/up/Coin has no text"},
        {"expect-text Win_MainWindow/Root/Bottom/btnCollect/txtGold 0", "found \"0\", but it is inactive"},
        // An object of the 3D scene is pressed through its collider; a model without one cannot be pressed.
        {"click Factory_1_1(Clone)", "the object at the path is no interface element and has no collider"},
        // Waiting for a press that never becomes possible says why at the end.
        {"wait-for Win_MainWindow/Root/Bottom/btnCollect 0.5", "not pressable within 0.5 s: no active object at"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(run(start + c.line + "\n"), 1);
        EXPECT_NE(errors.find(std::string(c.line) + ": " + c.message), std::string::npos) << errors;
    }
}

}  // namespace

// A run draws only some of its frames; a picture taken after a command still shows the game as the command left
// it, not an older frame.
TEST_F(ScriptCommandsTest, AScreenshotShowsTheLastCommandsLastFrame) {
    // The language changes at once, so the picture after it differs from the one before, in every frame.
    ASSERT_EQ(
        run("frames 60\nscreenshot before.png\ncall language 15\nframes 2\nscreenshot after.png\n", "--offscreen"), 0)
        << errors;
    auto bytes = [&](const char* name) {
        std::ifstream in(dir / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    ASSERT_FALSE(bytes("before.png").empty());
    ASSERT_FALSE(bytes("after.png").empty());
    EXPECT_FALSE(bytes("before.png") == bytes("after.png"));
}

// The scenario commands that prepare a player and repeat presses, run through the real program headless.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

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

    // Runs script.txt; returns the exit code, with everything the program wrote to stderr in `errors`.
    int run(const std::string& script) {
        write("script.txt", script);
        const std::string cmd = std::string(STRATA_BINARY) + " --headless --script " + (dir / "script.txt").string() +
                                " --data-dir " + (dir / "data").string() + " --fresh 2>&1 >/dev/null";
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

}  // namespace

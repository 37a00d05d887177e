// A game that cannot start (a table it cannot run without is missing) ends the process with status 2 and one
// line naming the table, in a play run and in a scripted one alike.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/app/ProgramRun.h"

namespace {

namespace fs = std::filesystem;
using testing_support::quoted;
using testing_support::runProgram;

class StartFailureTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("strata-start-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        // The shipped assets, linked entry by entry, with the floor table left out.
        const fs::path shipped = STRATA_ASSETS_DIR;
        fs::create_directories(dir / "assets" / "refdata");
        for (const auto& e : fs::directory_iterator(shipped))
            if (e.path().filename() != "refdata") fs::create_symlink(e.path(), dir / "assets" / e.path().filename());
        for (const auto& e : fs::directory_iterator(shipped / "refdata"))
            if (e.path().filename() != "floor.txt")
                fs::create_symlink(e.path(), dir / "assets" / "refdata" / e.path().filename());
        std::ofstream(dir / "script.txt") << "frames 120\nexpect-log SwitchState Main\n";
    }
    void TearDown() override { fs::remove_all(dir); }

    std::string common() const {
        return "--headless --assets " + quoted((dir / "assets").string()) + " --data-dir " +
               quoted((dir / "data").string());
    }

    fs::path dir;
};

TEST_F(StartFailureTest, AMissingFloorTableEndsTheRunWithStatusTwo) {
    const std::string script = "--script " + quoted((dir / "script.txt").string());
    for (const std::string& mode : {std::string("--frames 120"), script}) {
        SCOPED_TRACE(mode);
        const auto run = runProgram(common() + " " + mode);
        EXPECT_EQ(run.code, 2);
        EXPECT_NE(run.errors.find("Cannot start: the floor table is missing"), std::string::npos) << run.errors;
    }
}

TEST_F(StartFailureTest, AMissingAssetsFolderIsNamedBeforeTheDataDirIsMade) {
    const auto run = runProgram("--headless --frames 1 --assets " + quoted((dir / "nowhere").string()) +
                                " --data-dir " + quoted((dir / "data").string()));
    EXPECT_EQ(run.code, 2);
    EXPECT_NE(run.errors.find("no game assets at"), std::string::npos) << run.errors;
    EXPECT_FALSE(fs::exists(dir / "data"));
}

}  // namespace

/*
 * Runs the real start-up against a temp copy of the assets and checks how it reacts to reference
 * tables that are missing, empty or extra. A test builds an AssetsCopy, spoils some tables in it
 * and hands it to start(), which runs frames and returns the outcome as a StartResult. The
 * fixture's log capture is then searched with linesWith(), so the error text and the log are
 * checked against each other. The tables have to be spoiled before the game is built on the
 * folder.
 */
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/log/Log.h"
#include "engine/time/WallClock.h"
#include "game/core/GameApp.h"
#include "game/core/GameStateMgr.h"
#include "game/core/Send.h"

namespace {

namespace fs = std::filesystem;

// A copy of the shipped assets under a fresh temp dir: the tables are real copies a test may change, everything
// else links to the shipped folders. Removed again when the holder goes.
class AssetsCopy {
public:
    AssetsCopy() {
        // The process id keeps parallel test processes apart and the counter keeps copies within
        // one process apart, so no two live holders share a folder.
        static int counter = 0;
        root_ = fs::temp_directory_path() /
                ("strata-assets-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
        // Process ids get reused, so a run that was killed may have left a folder of this name;
        // stale tables in it must not mix with the fresh copy.
        fs::remove_all(root_);
        fs::create_directories(root_);
        for (auto& entry : fs::directory_iterator(STRATA_ASSETS_DIR)) {
            // Only refdata is copied for real. Writing or removing a table through a link would
            // change the shipped file.
            if (entry.path().filename() == "refdata") {
                fs::copy(entry.path(), root_ / "refdata", fs::copy_options::recursive);
            } else {
                // The target is made absolute because a relative link target is resolved from the
                // folder that holds the link, not from the working directory.
                fs::create_directory_symlink(fs::absolute(entry.path()), root_ / entry.path().filename());
            }
        }
    }
    ~AssetsCopy() {
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        // remove_all deletes links without following them, so the shipped folders stay.
        std::error_code ec;
        fs::remove_all(root_, ec);
    }
    // A second holder of the same path would remove the folder while the first still uses it.
    AssetsCopy(const AssetsCopy&) = delete;
    AssetsCopy& operator=(const AssetsCopy&) = delete;

    std::string root() const { return root_.string(); }
    fs::path table(const std::string& name) const { return root_ / "refdata" / (name + ".txt"); }
    // Replaces the whole table, or creates it if there is none. The stream is a temporary, so it
    // is flushed and closed when the statement ends and the text is on disk before the game
    // starts.
    void write(const std::string& name, const std::string& text) const {
        std::ofstream(table(name), std::ios::binary) << text;
    }

private:
    fs::path root_;
};

struct StartResult {
    bool failed = false;
    std::string error;
    bool reachedMain = false;
    int frames = 0;
};

// Starts the game on `assets` with an in-memory profile and runs frames until start-up has either failed or
// reached Main (or a generous frame budget is spent).
StartResult start(const AssetsCopy& assets) {
    game::GameApp::Options o;
    o.assetsRoot = assets.root();
    // A fixed clock and a fixed seed give each run the same starting conditions.
    o.wallClock = std::make_unique<engine::FakeWallClock>(1741608000000LL, 0);
    o.seed = 1;
    game::GameApp app(std::move(o));
    // EXPECT and not ASSERT, because ASSERT macros return without a value and so do not compile in
    // a function that returns a StartResult.
    EXPECT_TRUE(app.ok());
    StartResult r;
    // 300 frames of 1/60 s are 5 seconds of game time. The break on Main skips the increment, so
    // reaching Main in the very first frame leaves frames at 0.
    for (; r.frames < 300 && !app.startFailed(); ++r.frames) {
        app.frame(1.0 / 60.0);
        if (game::GameStateMgr::Instance().curState == game::GameState::Main) {
            r.reachedMain = true;
            break;
        }
    }
    // Taken before the extra frames below, so the result shows the state at the moment the loop
    // ended.
    r.failed = app.startFailed();
    r.error = app.startError();
    // Frames after the failure change nothing: the run stays stopped and never reaches Main.
    for (int i = 0; r.failed && i < 5; ++i) app.frame(1.0 / 60.0);
    // The earlier true is kept, and a Main reached during the extra frames is caught as well.
    r.reachedMain = r.reachedMain || game::GameStateMgr::Instance().curState == game::GameState::Main;
    return r;
}

// Returns the texts in log order, so comparing the whole vector checks both the wording and the
// number of matching lines.
std::vector<std::string> linesWith(const engine::LogCapture& logs, const std::string& text) {
    std::vector<std::string> out;
    for (auto& l : logs.lines())
        if (l.text.find(text) != std::string::npos) out.push_back(l.text);
    return out;
}

// A new fixture object is made for each test, so each test starts with its own log capture.
class ConfigRequiredTables : public ::testing::Test {
protected:
    void SetUp() override { engine::Log::instance().setConsoleLevel(engine::LogLevel::Error); }
    engine::LogCapture logs;
};

TEST_F(ConfigRequiredTables, AMissingOrEmptyRequiredTableStopsStartUpWithOneLine) {
    // `table` serves both for the name in the message and for the path in brackets, so it has to
    // match the table that `spoil` changes.
    struct Case {
        const char* what;
        std::string table;
        std::function<void(const AssetsCopy&)> spoil;
        std::string reason;
    };
    // A removed file gives "is missing". A file that exists but holds nothing, only blank lines,
    // only a comment, or a comment and header gives "has no rows".
    const std::vector<Case> cases = {
        {"floor removed", "floor", [](const AssetsCopy& a) { fs::remove(a.table("floor")); }, "is missing"},
        {"floor emptied", "floor", [](const AssetsCopy& a) { a.write("floor", ""); }, "has no rows"},
        {"floor header only", "floor",
         [](const AssetsCopy& a) {
             a.write("floor",
                     "# floor\nFloorID\tFactory\tGrindRate\tUnlockTime\tFactoryType\tProductID\t"
                     "ProductType\tTipModel\n");
         },
         "has no rows"},
        {"product removed", "product", [](const AssetsCopy& a) { fs::remove(a.table("product")); }, "is missing"},
        {"units emptied", "units", [](const AssetsCopy& a) { a.write("units", "# units\n"); }, "has no rows"},
        {"world removed", "world", [](const AssetsCopy& a) { fs::remove(a.table("world")); }, "is missing"},
        {"map emptied", "map", [](const AssetsCopy& a) { a.write("map", "\n\n"); }, "has no rows"},
        {"language removed", "language", [](const AssetsCopy& a) { fs::remove(a.table("language")); }, "is missing"},
    };
    for (auto& c : cases) {
        // The capture is shared by all cases. Without this the "Cannot start" line of the previous
        // case would still be there and the one-line check below would fail.
        logs.clear();
        AssetsCopy assets;
        c.spoil(assets);
        StartResult r = start(assets);
        // For "floor removed" this gives "Cannot start: the floor table is missing
        // (<root>/refdata/floor.txt)".
        const std::string expected =
            "Cannot start: the " + c.table + " table " + c.reason + " (" + assets.table(c.table).string() + ")";
        EXPECT_TRUE(r.failed) << c.what;
        EXPECT_FALSE(r.reachedMain) << c.what;
        EXPECT_EQ(r.error, expected) << c.what;
        EXPECT_EQ(linesWith(logs, "Cannot start"), std::vector<std::string>{expected}) << c.what;
        // The load itself still ran to its end before start-up stopped.
        EXPECT_TRUE(logs.contains("RefDataMgr Init End!!!")) << c.what;
    }
}

// Counts SaveGame messages, so a save request shows up without looking at any stored data.
struct SaveCounter {
    int saves = 0;
    void OnSaveGame(const game::Args&) { ++saves; }
};

TEST_F(ConfigRequiredTables, ARunThatNeverStartedSavesNothingWhenItLosesFocusOrQuits) {
    AssetsCopy assets;
    fs::remove(assets.table("floor"));
    game::GameApp::Options o;
    o.assetsRoot = assets.root();
    o.wallClock = std::make_unique<engine::FakeWallClock>(1741608000000LL, 0);
    // The app is built here and not through start(), whose app is gone on return; this test has to
    // go on using it after the failure.
    game::GameApp app(std::move(o));
    for (int i = 0; i < 300 && !app.startFailed(); ++i) app.frame(1.0 / 60.0);
    // Without a failed start the rest would prove nothing, so the test ends here.
    ASSERT_TRUE(app.startFailed());
    SaveCounter counter;
    game::Send::RegisterMsg(game::SendType::SaveGame, game::Listener<&SaveCounter::OnSaveGame>(&counter));
    app.setBackground(true);
    // A frame runs while in the background, so a save put off until the next frame would be
    // counted too.
    app.frame(1.0 / 60.0);
    app.setBackground(false);
    app.quit();
    EXPECT_EQ(counter.saves, 0);
    // The listener holds a pointer to counter, which is destroyed before app because it is
    // declared later. Unregistering keeps messages sent during teardown from reaching it.
    game::Send::UnregisterMsg(game::SendType::SaveGame, game::Listener<&SaveCounter::OnSaveGame>(&counter));
}

TEST_F(ConfigRequiredTables, SeveralEmptyRequiredTablesAreNamedOnTheSameLine) {
    AssetsCopy assets;
    fs::remove(assets.table("world"));
    assets.write("floor", "");
    assets.write("language", "# language\n");
    StartResult r = start(assets);
    ASSERT_TRUE(r.failed);
    // The floor table leads with its own reason and path although world was spoiled first, so the
    // order does not follow the order of spoiling. The others are only listed by name, and the
    // removed world is listed in the same way as the emptied language.
    EXPECT_EQ(r.error, "Cannot start: the floor table has no rows (" + assets.table("floor").string() +
                           "); also without rows: world, language");
    EXPECT_EQ(linesWith(logs, "Cannot start").size(), 1u);
}

// Covers the three harmless cases at once: one table gone, one empty and one that is extra. The
// missing one still leaves a load failure in the log, but start-up goes on.
TEST_F(ConfigRequiredTables, OtherTablesMayBeMissingOrUnknownAndTheGameStillStarts) {
    AssetsCopy assets;
    fs::remove(assets.table("tipnews"));
    assets.write("giftcard", "");
    assets.write("nosuchtable", "# nothing reads this\nA\tB\n1\t2\n");
    StartResult r = start(assets);
    EXPECT_FALSE(r.failed) << r.error;
    EXPECT_TRUE(r.reachedMain);
    EXPECT_TRUE(r.error.empty());
    EXPECT_TRUE(linesWith(logs, "Cannot start").empty());
    EXPECT_TRUE(logs.contains("Failed Load_RefData from refdata/tipnews"));
}

// The control for the tests above: an untouched copy reaches Main, so their failures come from the
// spoiled tables and not from the copying.
TEST_F(ConfigRequiredTables, TheShippedTablesStartTheGame) {
    AssetsCopy assets;
    StartResult r = start(assets);
    EXPECT_FALSE(r.failed) << r.error;
    EXPECT_TRUE(r.reachedMain);
}

}  // namespace

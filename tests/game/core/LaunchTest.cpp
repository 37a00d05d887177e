/*
 * Starts whole games on an assets folder, steps them frame by frame and checks what start-up, lost
 * focus, quitting and state switches leave behind. Each test builds its own app with makeApp,
 * advances it with run, and then reads the game's singletons and the captured log. The managers
 * are read while that app is alive, and play counts as started once the state is Main, which 60
 * frames are enough to reach.
 */
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/log/Log.h"
#include "game/core/BattleMgr.h"
#include "game/core/GameApp.h"
#include "game/core/GameStateMgr.h"
#include "game/core/Send.h"
#include "game/progression/OfflineMgr.h"
#include "game/ui/WindowMgr.h"

using namespace game;
namespace fs = std::filesystem;

namespace {

constexpr double kStep = 1.0 / 60.0;

// A fake wall clock and a fixed seed keep the real time and random draws out of the results, so
// frame counts and window lists repeat.
std::unique_ptr<GameApp> makeApp(const std::string& assets) {
    GameApp::Options o;
    o.assetsRoot = assets;
    o.wallClock = std::make_unique<engine::FakeWallClock>(1741608000000LL, 0);
    o.seed = 1;
    return std::make_unique<GameApp>(std::move(o));
}

// Counts SaveGame messages.
struct SaveCounter {
    int saves = 0;
    void OnSaveGame(const Args&) { ++saves; }
};

class LaunchTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Log::instance().setConsoleLevel(engine::LogLevel::Error); }
    void run(GameApp& app, int frames) {
        for (int i = 0; i < frames; ++i) app.frame(kStep);
    }
    engine::LogCapture logs;
};

TEST_F(LaunchTest, StartUpLoadsTablesOverSeveralFramesThenEntersMain) {
    auto app = makeApp(STRATA_ASSETS_DIR);
    run(*app, 1);
    // The table load spans frames: play has not started after the first ones.
    EXPECT_EQ(GameStateMgr::Instance().curState, GameState::Loading);
    EXPECT_EQ(BattleMgr::Instance().state, BattleState::Wait);
    run(*app, 2);
    EXPECT_EQ(GameStateMgr::Instance().curState, GameState::Loading);
    run(*app, 60);
    EXPECT_EQ(GameStateMgr::Instance().curState, GameState::Main);
    EXPECT_EQ(BattleMgr::Instance().state, BattleState::Game);
    EXPECT_EQ(WindowMgr::Instance().opened,
              (std::vector<std::string>{"LoadingWindow", "MainWindow", "TopDataWindow", "WorldTipWindow"}));
    EXPECT_TRUE(logs.contains("RefDataMgr Init Start!!!"));
    EXPECT_TRUE(logs.contains("RefDataMgr Init End!!!"));
    EXPECT_EQ(logs.count("Failed Load_RefData from "), 0);
    // These are substring matches: "cnt:0" would catch a table that loaded no rows but not one
    // with 10, whose line reads "cnt:10".
    EXPECT_EQ(logs.count("end !!! cnt:"), 23);
    EXPECT_EQ(logs.count("end !!! cnt:0"), 0);
}

// A table the game can run without (the floor table is not one: see ConfigRequiredTables).
TEST_F(LaunchTest, MissingTableAndTemplateAreLoggedAndStartUpStillCompletes) {
    // The process id keeps parallel runs apart. Leftovers are removed first because a plain
    // recursive copy fails on files that already exist.
    fs::path dir = fs::temp_directory_path() / ("strata-assets-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::copy(STRATA_ASSETS_DIR, dir, fs::copy_options::recursive);
    fs::remove(dir / "refdata" / "tipnews.txt");
    fs::remove(dir / "Prefab" / "Env" / "TxtProxy.json");
    {
        // The inner block destroys the app before the folder it reads from is deleted.
        auto app = makeApp(dir.string());
        run(*app, 60);
        EXPECT_TRUE(logs.contains(engine::LogLevel::Error, "Failed Load_RefData from refdata/tipnews"));
        EXPECT_TRUE(logs.contains("LoadTable:<tipnews> end !!! cnt:0"));
        EXPECT_TRUE(logs.contains(engine::LogLevel::Error, "Failed Load_UIPrefab from Prefab/Env/TxtProxy"));
        EXPECT_FALSE(BattleMgr::Instance().txt3DProxy);
        EXPECT_EQ(GameStateMgr::Instance().curState, GameState::Main);
    }
    fs::remove_all(dir);
}

TEST_F(LaunchTest, FocusAndQuitSequences) {
    struct Case {
        const char* name;
        std::function<void(GameApp&)> act;
        int pauses, resumes, saves;
    };
    // Resumes include the one at the start of play.
    const std::vector<Case> cases = {
        {"focus lost: offline time stored, then SaveGame", [](GameApp& a) { a.setBackground(true); }, 1, 1, 1},
        {"focus back: only the time away settled",
         [](GameApp& a) {
             a.setBackground(true);
             a.setBackground(false);
         },
         1, 2, 1},
        {"quit: both steps of losing focus", [](GameApp& a) { a.quit(); }, 1, 1, 1},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto app = makeApp(STRATA_ASSETS_DIR);
        run(*app, 60);
        // Registered after start-up, so it counts only the saves that the action causes. The
        // pauses and resumes are totals since the app was built, which is why losing focus alone
        // still expects one resume.
        SaveCounter counter;
        Send::RegisterMsg(SendType::SaveGame, Listener<&SaveCounter::OnSaveGame>(&counter));
        c.act(*app);
        EXPECT_EQ(OfflineMgr::Instance().pauses, c.pauses);
        EXPECT_EQ(OfflineMgr::Instance().resumes, c.resumes);
        EXPECT_EQ(counter.saves, c.saves);
        // The listener holds the counter's address, and the counter dies before the app does. Left
        // registered, a SaveGame sent during the app's teardown would reach a dead object.
        Send::UnregisterMsg(SendType::SaveGame, Listener<&SaveCounter::OnSaveGame>(&counter));
    }
}

TEST_F(LaunchTest, SwitchingToTheCurrentStateLogsAndStillReopens) {
    auto app = makeApp(STRATA_ASSETS_DIR);
    run(*app, 60);
    auto& windows = WindowMgr::Instance();
    // Start-up has already filled these lists; clearing them leaves only what the repeated switch
    // does.
    windows.opened.clear();
    windows.closedGroups.clear();
    GameStateMgr::Instance().SwitchState(GameState::Main);
    EXPECT_TRUE(logs.contains(engine::LogLevel::Error, "The Same State, Please Check Code"));
    EXPECT_EQ(windows.closedGroups, (std::vector<int>{0, 1, 2, 3, 4}));
    // Main starts play again; the new player's world tip flag is still set.
    EXPECT_EQ(windows.opened, (std::vector<std::string>{"MainWindow", "TopDataWindow", "WorldTipWindow"}));

    // The cast makes a value that names no state, and the log must show its number.
    GameStateMgr::Instance().SwitchState(static_cast<GameState>(9));
    EXPECT_TRUE(logs.contains(engine::LogLevel::Error, "Undefined:9"));
}

}  // namespace

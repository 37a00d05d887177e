/*
 * Runs a whole game start and checks the loading window from the first frame until Main takes
 * over. The fixture builds its own GameApp with a fake clock and a fixed seed, then advances it
 * frame by frame so that the state can be read in between. While loading, the window is open and
 * listens for progress; afterwards it is hidden and its listener is gone.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/log/Log.h"
#include "game/config/LangProxy.h"
#include "game/core/GameApp.h"
#include "game/core/GameStateMgr.h"
#include "game/core/Send.h"
#include "game/windows/LoadingWindow.h"

namespace {

using game::GameState;
using game::LoadingWindow;
using game::WindowMgr;

constexpr double kStep = 1.0 / 60.0;

class LoadingWindowStartUp : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::instance().setConsoleLevel(engine::LogLevel::Error);
        game::GameApp::Options o;
        o.assetsRoot = STRATA_ASSETS_DIR;
        o.wallClock = std::make_unique<engine::FakeWallClock>(1741608000000LL, 0);
        o.seed = 1;
        app = std::make_unique<game::GameApp>(std::move(o));
    }
    void TearDown() override { app.reset(); }
    void run(int n) {
        for (int i = 0; i < n; ++i) app->frame(kStep);
    }
    size_t progressListeners() { return game::Send::Instance().ListenerCount(game::SendType::LoadingProgress); }

    // Declared before app, so the capture is in place when the app is built and still there when
    // it goes.
    engine::LogCapture logs;
    std::unique_ptr<game::GameApp> app;
};

TEST_F(LoadingWindowStartUp, ShownWhileLoadingAndGoneOnceMainOpens) {
    run(1);
    ASSERT_EQ(game::GameStateMgr::Instance().curState, GameState::Loading);
    auto* win = WindowMgr::Instance().GetWindow<LoadingWindow>();
    ASSERT_NE(win, nullptr);
    EXPECT_TRUE(WindowMgr::Instance().IsOpen("LoadingWindow"));
    EXPECT_TRUE(win->object()->treeActive());
    EXPECT_EQ(progressListeners(), 1u);
    // Nothing on it waits for the language table, which is loaded after it opens.
    std::vector<game::LangProxy*> localised;
    win->object()->getAllBelow<game::LangProxy>(localised, true);
    EXPECT_TRUE(localised.empty());
    // This message is judged by the last check of the test, which wants no error about
    // LoadingProgress in the log.
    game::Send::SendMsg(game::SendType::LoadingProgress, game::MakeArgs(0.5f));

    run(60);
    ASSERT_EQ(game::GameStateMgr::Instance().curState, GameState::Main);
    EXPECT_FALSE(WindowMgr::Instance().IsOpen("LoadingWindow"));
    EXPECT_TRUE(WindowMgr::Instance().IsOpen("MainWindow"));
    // The closed window's object is hidden, not destroyed, so win can still be read here.
    EXPECT_FALSE(win->object()->selfActive());
    EXPECT_EQ(progressListeners(), 0u);
    EXPECT_FALSE(logs.contains(engine::LogLevel::Error, "LoadingProgress"));
}

}  // namespace

#include <gtest/gtest.h>

#include "engine/log/Log.h"
#include "game/core/GameApp.h"
#include "game/core/GameStateMgr.h"
#include "game/ui/WindowMgr.h"
#include "game/windows/MsgTipWindow.h"

using namespace game;

namespace {

// The desktop's Escape key presses the close button of the window on top; with nothing closable it does nothing.
TEST(WindowEscape, ClosesTheTopWindowThroughItsCloseButton) {
    engine::Log::instance().setConsoleEnabled(false);
    GameApp::Options o;
    o.assetsRoot = STRATA_ASSETS_DIR;
    o.wallClock = std::make_unique<engine::FakeWallClock>(1741608000000LL, 0);
    o.seed = 3;
    GameApp app(std::move(o));
    for (int i = 0; i < 120 && GameStateMgr::Instance().curState != GameState::Main; ++i) app.frame(1.0 / 60);
    ASSERT_EQ(GameStateMgr::Instance().curState, GameState::Main);
    auto& windows = WindowMgr::Instance();

    EXPECT_FALSE(windows.CloseTopClosable());  // the main screen has no close button
    EXPECT_TRUE(windows.IsOpen("MainWindow"));

    MsgTipWindow::ShowTip("Not much cash");
    app.frame(1.0 / 60);
    ASSERT_TRUE(windows.IsOpen("MsgTipWindow"));
    app.engine().input().pushKey("Escape");
    for (int i = 0; i < 60; ++i) app.frame(1.0 / 60);
    EXPECT_FALSE(windows.IsOpen("MsgTipWindow"));
    EXPECT_TRUE(windows.IsOpen("MainWindow"));
}

}  // namespace

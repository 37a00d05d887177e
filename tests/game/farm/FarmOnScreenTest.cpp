#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/ui/Button.h"
#include "game/core/CurrencyMgr.h"
#include "game/core/GameApp.h"
#include "game/core/GameStateMgr.h"
#include "game/core/PlayerActions.h"
#include "game/economy/FactoryMgr.h"
#include "game/factory_windows/WorldTipWindow.h"
#include "game/farm/FarmChainMgr.h"
#include "game/farm/FarmMgr.h"
#include "game/scene/CameraViewMgr.h"
#include "game/ui/MainWindow.h"
#include "game/ui/TopDataWindow.h"
#include "game/ui/WindowMgr.h"
#include "tests/support/ShippedGame.h"

using namespace game;

namespace {

// The real game on the shipped assets, with the first floor built so that the heads-up display is up.
class FarmOnScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        app = testing_support::makeShippedGame(5);
        for (int i = 0; i < 120 && GameStateMgr::Instance().curState != GameState::Main; ++i) frames(1);
        ASSERT_EQ(GameStateMgr::Instance().curState, GameState::Main);
        if (WindowMgr::Instance().IsOpen("WorldTipWindow")) {
            WorldTipWindow::Instance()->btnOK->click();
            frames(30);
        }
        ASSERT_EQ(PlayerActions::Call("floor.unlock", {"1"}), "");
        frames(2);
        win = MainWindow::Instance();
        ASSERT_NE(win, nullptr);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) app->frame(1.0 / 60);
    }
    // The mine and its display are on screen.
    bool mineShown() {
        auto* mine = CameraViewMgr::Instance().mainRoot.get();
        return mine && mine->selfActive() && win->rootPanel->selfActive();
    }

    std::unique_ptr<GameApp> app;
    MainWindow* win = nullptr;
};

TEST_F(FarmOnScreenTest, LeavingTheFarmBringsBackTheMineAndItsDisplay) {
    ASSERT_TRUE(mineShown());
    struct Way {
        const char* name;
        std::function<void()> leave;
    };
    const std::vector<Way> ways = {
        {"the top bar's close button", [] { ASSERT_EQ(PlayerActions::Call("farm.close", {}), ""); }},
        {"Escape", [this] { app->engine().input().pushKey("Escape"); }},
    };
    for (auto& way : ways) {
        SCOPED_TRACE(way.name);
        ASSERT_EQ(PlayerActions::Call("farm.open", {}), "");
        frames(2);
        EXPECT_TRUE(FarmChainMgr::Instance().IsShown());
        EXPECT_FALSE(mineShown());
        way.leave();
        frames(2);
        EXPECT_FALSE(FarmChainMgr::Instance().IsShown());
        EXPECT_TRUE(mineShown());
        // The top bar has its settings button back, and the farm's actions are refused.
        EXPECT_TRUE(TopDataWindow::Instance()->btnSetting->object()->treeActive());
        EXPECT_EQ(PlayerActions::Call("farm.collect", {}), "the farm is not open");
    }
}

TEST_F(FarmOnScreenTest, TheFarmBadgeFollowsWhatTheDiamondsCanBuy) {
    auto* badge = win->topPanelProxy->farmBuildTip;
    ASSERT_NE(badge, nullptr);
    // The first building's CEO is free: the badge is lit from the start; once hired, the badge waits for the
    // diamonds of the first conveyor segment.
    EXPECT_TRUE(badge->selfActive());
    ASSERT_EQ(PlayerActions::Call("farm.open", {}), "");
    ASSERT_EQ(PlayerActions::Call("farm.ceo.hire", {"1"}), "");
    ASSERT_EQ(PlayerActions::Call("farm.close", {}), "");
    frames(2);
    EXPECT_FALSE(badge->selfActive());
    CurrencyMgr::Instance().AddDiamond(2);
    EXPECT_TRUE(badge->selfActive());
}

}  // namespace

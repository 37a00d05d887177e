#include <memory>

#include <gtest/gtest.h>

#include "engine/services/AdNetwork.h"
#include "engine/ui/EventSystem.h"
#include "game/core/GameApp.h"
#include "game/core/GameStateMgr.h"
#include "game/core/PlayerActions.h"
#include "game/economy/FactoryMgr.h"
#include "game/services/AdManager.h"
#include "game/ui/WindowMgr.h"
#include "game/windows/AdOverlayWindow.h"
#include "tests/support/ShippedGame.h"

namespace {

using game::AdOverlayWindow;

// The real game with ads of two seconds, as a window would show them for longer.
class AdOverlayWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        app = testing_support::makeShippedGame(5);
        for (int i = 0; i < 120 && game::GameStateMgr::Instance().curState != game::GameState::Main; ++i) frames(1);
        ASSERT_EQ(game::GameStateMgr::Instance().curState, game::GameState::Main);
        network().rewardedSeconds = 2.0;
        frames(5);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) app->frame(1.0 / 60);
    }
    engine::AdNetworkService& network() { return app->engine().services().ads(); }
    bool isOpen() { return game::WindowMgr::Instance().IsOpen("AdOverlayWindow"); }
    bool boosted() { return game::FactoryMgr::Instance().BoostOpen; }
    // The flying reward's speed boost, behind an ad.
    void askForBoost() {
        ASSERT_EQ(game::PlayerActions::Call("boost.x3", {}), "");
        frames(3);
        ASSERT_TRUE(isOpen());
    }
    bool tap(engine::SceneObject* target) {
        auto report = app->engine().ui().clickObject(target);
        frames(3);
        return report.ok;
    }
    engine::LogCapture logs;
    std::unique_ptr<game::GameApp> app;
};

// The overlay takes every tap meant for the game; Skip closes it before the reward with nothing paid.
TEST_F(AdOverlayWindowTest, TheOverlayTakesTheTapsAndSkipPaysNothing) {
    askForBoost();
    AdOverlayWindow* win = AdOverlayWindow::Instance();
    ASSERT_NE(win, nullptr);
    auto* mainWindow = game::WindowMgr::Instance().GetWindow("MainWindow");
    ASSERT_NE(mainWindow, nullptr);
    engine::SceneObject* collect = mainWindow->object()->find("Root/Bottom/btnCollect");
    ASSERT_NE(collect, nullptr);
    EXPECT_FALSE(tap(collect)) << "the game below is covered";
    EXPECT_TRUE(win->btnSkip->object()->treeActive());
    EXPECT_FALSE(win->btnClose->object()->treeActive());
    ASSERT_TRUE(tap(win->btnSkip->object()));
    frames(30);
    EXPECT_FALSE(isOpen());
    EXPECT_FALSE(boosted());
    EXPECT_FALSE(game::ZarnGames::AdManager::Instance()->IsPlayingAD);
}

// Watched to its end the ad pays while still on screen, then offers Close only.
TEST_F(AdOverlayWindowTest, AfterTheCountdownTheRewardIsPaidAndCloseEndsTheAd) {
    askForBoost();
    AdOverlayWindow* win = AdOverlayWindow::Instance();
    ASSERT_NE(win, nullptr);
    frames(60);
    EXPECT_FALSE(boosted()) << "a second into a two-second ad";
    frames(70);
    EXPECT_TRUE(boosted());
    EXPECT_TRUE(isOpen());
    EXPECT_FALSE(win->btnSkip->object()->treeActive());
    ASSERT_TRUE(win->btnClose->object()->treeActive());
    ASSERT_TRUE(tap(win->btnClose->object()));
    frames(5);
    EXPECT_FALSE(isOpen());
    EXPECT_FALSE(game::ZarnGames::AdManager::Instance()->IsPlayingAD);
}

}  // namespace

/*
 * Launches the game with chosen preferences and checks whether the world tip appears. The stored
 * new-player flag decides: a launch with nothing set shows the tip and leaves the flag at 0, and a
 * launch that starts with 0 goes to Main without it.
 */
#include <algorithm>

#include <gtest/gtest.h>

#include "engine/log/Log.h"
#include "engine/ui/Image.h"
#include "game/core/TimeMgr.h"
#include "game/factory_windows/WorldTipWindow.h"
#include "game/ui/WindowMgr.h"
#include "tests/game/factory_windows/ShippedLaunch.h"

namespace {

using game::WindowMgr;
using game::WorldTipWindow;
using progress_windows_test::launchShipped;
using progress_windows_test::plays;

TEST(WorldTipWindowTest, ANewPlayerSeesTheTipWhenPlayStartsAndOKClosesIt) {
    auto app = launchShipped({});
    ASSERT_TRUE(WindowMgr::Instance().IsOpen("WorldTipWindow"));
    WorldTipWindow* win = WorldTipWindow::Instance();
    ASSERT_NE(win, nullptr);
    EXPECT_TRUE(win->object()->treeActive());
    // The picture and the text are the template's own.
    ASSERT_NE(win->imgIcon, nullptr);
    ASSERT_NE(win->imgIcon->sprite, nullptr);
    EXPECT_EQ(win->imgIcon->sprite->name, "icon_portal");
    ASSERT_NE(win->txtDesc, nullptr);
    EXPECT_EQ(win->txtDesc->text, "Let's discover more treasures!");
    // Only once: the player is no longer new.
    EXPECT_EQ(app->engine().prefs().getInt(game::TimeMgr::IS_NEW_PLAYER_KEY, -1), 0);

    // Counted just before the press, so sounds played during the launch don't matter.
    const int before = plays(*app, "Click");
    win->btnOK->click();
    EXPECT_EQ(plays(*app, "Click"), before + 1);
    EXPECT_FALSE(WindowMgr::Instance().IsOpen("WorldTipWindow"));
    EXPECT_EQ(win->btnOK->listenerCount(), 0u);
    // Forty frames, about 0.67 seconds, let the closing run out; the object is checked for being
    // inactive only after that.
    for (int i = 0; i < 40; ++i) app->frame(1.0 / 60.0);
    EXPECT_FALSE(win->object()->selfActive());
}

TEST(WorldTipWindowTest, AReturningPlayerGetsNoTip) {
    auto app = launchShipped([](engine::Prefs& p) { p.setInt(game::TimeMgr::IS_NEW_PLAYER_KEY, 0); });
    ASSERT_EQ(game::GameStateMgr::Instance().curState, game::GameState::Main);
    EXPECT_FALSE(WindowMgr::Instance().IsOpen("WorldTipWindow"));
    // IsOpen tells only about this moment, so the list of opened windows is searched for the name
    // too.
    const auto& opened = WindowMgr::Instance().opened;
    EXPECT_EQ(std::count(opened.begin(), opened.end(), "WorldTipWindow"), 0);
}

}  // namespace

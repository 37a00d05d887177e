/*
 * Checks that the window ending the last world holds the game there until its go button is
 * pressed, which then enters world 100 at factory 1. One test reaches the window by upgrading the
 * last unfinished floor, the other by launching from a save whose world id is past the last one.
 * Both write their save in the callback given to launchShipped and finish in the same helper,
 * which checks the economy right after the press and the factory view some frames later.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/core/CurrencyMgr.h"
#include "game/core/Send.h"
#include "game/core/TimeMgr.h"
#include "game/economy/FactoryMgr.h"
#include "game/economy/FloorInfo.h"
#include "game/economy/OilMgr.h"
#include "game/economy/ResetWorldMgr.h"
#include "game/factory_windows/GameClearWindow.h"
#include "game/scene/FactoryView.h"
#include "game/scene/FactoryViewMgr.h"
#include "game/ui/WindowMgr.h"
#include "tests/game/factory_windows/ShippedLaunch.h"

namespace {

using game::FactoryMgr;
using game::GameClearWindow;
using game::WindowMgr;
using progress_windows_test::launchShipped;

// Counts NewWorld messages.
struct NewWorldProbe {
    int count = 0;
    void OnNewWorld(const game::Args&) { ++count; }
    NewWorldProbe() {
        // The listener is bound to this object's address, so the destructor has to take the same
        // one off before the probe goes out of scope.
        game::Send::RegisterMsg(game::SendType::NewWorld, game::Listener<&NewWorldProbe::OnNewWorld>(this));
    }
    ~NewWorldProbe() {
        game::Send::UnregisterMsg(game::SendType::NewWorld, game::Listener<&NewWorldProbe::OnNewWorld>(this));
    }
};

// A returning player in the last world with every factory finished, but for floor 161 when `oneLeft`.
void saveLastWorld(engine::Prefs& p, bool oneLeft) {
    p.setInt(game::TimeMgr::IS_NEW_PLAYER_KEY, 0);
    p.setInt("CUR_WORLD_ID_KEY", 104);
    p.setInt("CURRENT_FACTORY_ID_KEY", 17);
    for (int factory = 17; factory <= 20; ++factory)
        for (int floorID = (factory - 1) * 10 + 1; floorID <= factory * 10; ++floorID) {
            const std::string key = std::to_string(floorID) + "_" + std::to_string(factory);
            p.setInt("FLOOR_LEVEL_" + key, 25);
            // The prestige level follows the floor's place in its factory, with 10 standing in for
            // a remainder of 0: floor 161 gets 1, floor 170 gets 10.
            p.setInt("FLOOR_PRESTIGE_LEVEL_" + key, floorID % 10 == 0 ? 10 : floorID % 10);
        }
    // Overwrites the 25 the loop stored under the same key, so a single upgrade finishes the
    // factory.
    if (oneLeft) p.setInt("FLOOR_LEVEL_161_17", 24);
}

// Gives 0 while no view or no factory is set, so a comparison with a real id fails instead of
// crashing.
int shownFactory() {
    game::FactoryView* view = game::FactoryViewMgr::Instance().currentFactoryView;
    return view && view->GetFactoryInfo() ? view->GetFactoryInfo()->FactoryID : 0;
}

// The go button, without a sound, is the one way on: the reset world becomes current only then.
void pressGoAndExpectTheFirstWorld(game::GameApp& app) {
    GameClearWindow* win = GameClearWindow::Instance();
    ASSERT_NE(win, nullptr);
    ASSERT_TRUE(win->object()->treeActive());
    // Escape does not end it, and neither does a group close of the other windows' groups.
    WindowMgr::Instance().CloseTopClosable();
    for (int group = 1; group <= 4; ++group) WindowMgr::Instance().CloseGroupWindow(group);
    ASSERT_TRUE(WindowMgr::Instance().IsOpen("GameClearWindow"));

    NewWorldProbe newWorld;
    const size_t soundsBefore = app.engine().audio().plays().size();
    win->btnGO->click();
    EXPECT_EQ(app.engine().audio().plays().size(), soundsBefore);
    EXPECT_FALSE(WindowMgr::Instance().IsOpen("GameClearWindow"));
    EXPECT_EQ(newWorld.count, 1);
    auto& fm = FactoryMgr::Instance();
    ASSERT_NE(fm.RefWorld, nullptr);
    EXPECT_EQ(fm.RefWorld->Index, 100);
    EXPECT_EQ(fm.CurFactoryID(), 1);
    EXPECT_EQ(fm.CurrentFactoryInfoList().front()->FactoryID, 1);
    ASSERT_FALSE(game::OilMgr::Instance().CurrentOilList().empty());
    EXPECT_EQ(game::OilMgr::Instance().CurrentOilList().front()->FactoryID, 1);
    // The economy has switched within the click itself; the scene gets 120 frames, two seconds, to
    // follow and to put the window away.
    for (int i = 0; i < 120; ++i) app.frame(1.0 / 60.0);
    EXPECT_EQ(shownFactory(), 1);
    EXPECT_FALSE(win->object()->selfActive());
}

TEST(GameClearWindowTest, FinishingTheLastFactoryOpensItAndGoEntersTheResetWorld) {
    auto app = launchShipped([](engine::Prefs& p) { saveLastWorld(p, true); });
    ASSERT_FALSE(WindowMgr::Instance().IsOpen("GameClearWindow"));
    // Enough gold that the price cannot be what stops the upgrade.
    game::CurrencyMgr::Instance().SetGold(1e200);
    game::FloorInfo* last = FactoryMgr::Instance().GetFloorInfoFromID(17, 161);
    ASSERT_NE(last, nullptr);
    ASSERT_TRUE(last->TryUpgrade());
    for (int i = 0; i < 40; ++i) app->frame(1.0 / 60.0);

    ASSERT_TRUE(WindowMgr::Instance().IsOpen("GameClearWindow"));
    EXPECT_EQ(game::ResetWorldMgr::Instance().ResetWorldLevel, 1);
    // Until the button, the old world stays on screen.
    EXPECT_EQ(FactoryMgr::Instance().RefWorld->Index, 104);
    EXPECT_EQ(shownFactory(), 17);
    pressGoAndExpectTheFirstWorld(*app);
}

TEST(GameClearWindowTest, ASaveBeyondTheLastWorldOpensItAtTheFirstGameStart) {
    auto app = launchShipped([](engine::Prefs& p) {
        p.setInt(game::TimeMgr::IS_NEW_PLAYER_KEY, 0);
        // One past 104, the world the other test plays in.
        p.setInt("CUR_WORLD_ID_KEY", 105);
        p.setInt("CURRENT_FACTORY_ID_KEY", 20);
    });
    ASSERT_TRUE(WindowMgr::Instance().IsOpen("GameClearWindow"));
    EXPECT_FALSE(game::ResetWorldMgr::Instance().IsReset);
    pressGoAndExpectTheFirstWorld(*app);
}

}  // namespace

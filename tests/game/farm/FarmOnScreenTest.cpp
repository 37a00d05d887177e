#include <functional>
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
#include "game/farm/FarmFactoryWindow.h"
#include "game/farm/FarmMgr.h"
#include "game/progression/CEOMgr.h"
#include "game/scene/CameraViewMgr.h"
#include "game/ui/MainWindow.h"
#include "game/ui/TopDataWindow.h"
#include "game/ui/WindowMgr.h"
#include "tests/game/farm/FarmTestSupport.h"
#include "tests/support/FarmStep.h"
#include "tests/support/Guide.h"
#include "tests/support/ShippedGame.h"

using namespace game;

namespace {

// The real game on the shipped assets, with the first floor built so that the heads-up display is up, and the
// player's guide at the farm's step so that its button is there.
class FarmOnScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(testing_support::startAtTheFarmStep(app));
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

TEST_F(FarmOnScreenTest, FarmActionsRefuseButtonsThatAreNotOnScreen) {
    // Outside the farm none of its buttons is there.
    for (const char* action : {"farm.close", "farm.conveyor", "farm.collect", "farm.bubble", "farm.decoration"})
        EXPECT_EQ(PlayerActions::Call(action, {}), "the farm is not open") << action;
    ASSERT_EQ(PlayerActions::Call("farm.open", {}), "");
    CurrencyMgr::Instance().SetDiamond(3);
    struct Case {
        const char* action;
        std::vector<std::string> args;
        std::string error;  // empty: pressed
    };
    const std::vector<Case> cases = {
        {"farm.conveyor", {"ad"}, "the conveyor panel shows its diamond button"},
        {"farm.conveyor", {"diamond"}, ""},
        // 1 diamond left, the next segment costs 4: the panel switches to its ad button.
        {"farm.conveyor", {"diamond"}, "the conveyor panel shows its ad button"},
        {"farm.unlock", {"1"}, "site 1 shows no unlock button"},
        {"farm.unlock", {"9"}, "no farm site 9"},
        {"farm.upgrade", {"1", "Drill"}, "site 1 shows no upgrade button"},
        {"farm.ceo.hire", {"2"}, "the building of CEO 2 shows no panel"},
        {"farm.ceo.hire", {"7"}, "no CEO 7"},
        {"farm.ceo.hire", {"1"}, ""},
        {"farm.collect", {}, "the pile is empty"},
        {"farm.bubble", {}, "no diamond bubble is shown"},
    };
    for (auto& c : cases) EXPECT_EQ(PlayerActions::Call(c.action, c.args), c.error) << c.action;
    EXPECT_EQ(FarmMgr::Instance().ConveyorLevel(), 1);
    EXPECT_EQ(CEOMgr::Instance().HireCount(), 1);

    // Site 1 ready: its track refuses a level the diamonds do not cover, and stops at the top.
    FarmMgr::Instance().SetConveyorLevel(2);
    FarmMgr::Instance().TryFreeUnlockConveyor();
    CurrencyMgr::Instance().SetDiamond(10);
    ASSERT_EQ(PlayerActions::Call("farm.unlock", {"1"}), "");
    EXPECT_EQ(PlayerActions::Call("farm.upgrade", {"1", "Drill"}),
              "the track's button is switched off (too few diamonds)");
    EXPECT_EQ(PlayerActions::Call("farm.upgrade", {"1", "Wheel"}), "no track Wheel");
    CurrencyMgr::Instance().SetDiamond(1000);
    EXPECT_EQ(PlayerActions::Call("farm.upgrade", {"1", "Car", "5"}), "the track is complete");
    EXPECT_EQ(FarmMgr::Instance().GetFarmFactoryInfoFromID(1)->GetUpgradeLevel(FactoryUpgradeType::Car), 4);
}

TEST_F(FarmOnScreenTest, FarmActionsGoThroughTheFarmWindows) {
    ASSERT_EQ(PlayerActions::Call("farm.open", {}), "");
    auto& farm = FarmMgr::Instance();
    for (int level : {2, 5}) {  // levels 3 and 6: sites 1 and 2 ready
        farm.SetConveyorLevel(level);
        farm.TryFreeUnlockConveyor();
    }
    CurrencyMgr::Instance().SetDiamond(1000);
    auto isOpen = [](const char* name) { return WindowMgr::Instance().IsOpen(name); };

    // An unlock opens the unlock window, presses its button, and the unlocked site's window closes itself. A
    // site without its kind of mine offers no button: the window the action opened is closed again.
    ASSERT_EQ(PlayerActions::Call("farm.unlock", {"1"}), "");
    EXPECT_EQ(farm.GetFarmFactoryInfoFromID(1)->State(), FarmFactoryState::Unlcok);
    EXPECT_FALSE(isOpen("FarmUpgradeWindow"));
    EXPECT_EQ(PlayerActions::Call("farm.unlock", {"2"}), "site 2 needs a mine of its type first");
    EXPECT_FALSE(isOpen("FarmUpgradeWindow"));
    frames(30);

    struct Case {
        std::vector<std::string> args;
        std::string error;
    };
    const std::vector<Case> refused = {
        {{}, "expected site, unlock or ceo"},
        {{"barn", "1"}, "expected site, unlock or ceo"},
        {{"site"}, "expected a site"},
        {{"site", "2"}, "site 2 shows no upgrade button"},
        {{"unlock", "1"}, "site 1 shows no unlock button"},
        {{"ceo", "3"}, "the building of CEO 3 shows no panel"},
    };
    for (const auto& c : refused) EXPECT_EQ(PlayerActions::Call("farm.window", c.args), c.error) << c.error;

    // A window opened by farm.window stays on screen: the presses go into it, and the level-up effects wait
    // for its close button.
    farm_test::MsgProbe effects(SendType::ShowUpgradeEffect);
    ASSERT_EQ(PlayerActions::Call("farm.window", {"site", "1"}), "");
    ASSERT_EQ(PlayerActions::Call("farm.upgrade", {"1", "Drill", "2"}), "");
    EXPECT_EQ(farm.GetFarmFactoryInfoFromID(1)->GetUpgradeLevel(FactoryUpgradeType::Drill), 2);
    EXPECT_TRUE(isOpen("FarmFactoryWindow"));
    frames(30);
    EXPECT_EQ(effects.count(), 0u);
    FarmFactoryWindow::Instance()->btnClose->click();
    frames(30);
    EXPECT_EQ(effects.count(), 1u);

    // Without it, the action opens the window and closes it after its presses.
    ASSERT_EQ(PlayerActions::Call("farm.upgrade", {"1", "Car"}), "");
    EXPECT_FALSE(isOpen("FarmFactoryWindow"));
    frames(30);
    EXPECT_EQ(effects.count(), 2u);

    ASSERT_EQ(PlayerActions::Call("farm.window", {"ceo", "1"}), "");
    ASSERT_EQ(PlayerActions::Call("farm.ceo.hire", {"1"}), "");
    EXPECT_EQ(CEOMgr::Instance().GetInfo(1)->Lv(), 1);
    EXPECT_TRUE(isOpen("FarmUpgradeWindow"));
}

}  // namespace

// The economy actions press the game's own buttons, or call the one function those buttons call: a button that
// cannot be pressed fails the line, and what a press does is the button's doing.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/log/Log.h"
#include "engine/ui/Button.h"
#include "game/core/CurrencyMgr.h"
#include "game/core/GameApp.h"
#include "game/core/GameStateMgr.h"
#include "game/core/PlayerActions.h"
#include "game/economy/DrillInfo.h"
#include "game/economy/DrillMgr.h"
#include "game/economy/FactoryMgr.h"
#include "game/economy/FloorInfo.h"
#include "game/economy/UpgradeInfo.h"
#include "game/economy/UpgradeMgr.h"
#include "game/factory_windows/NewDrillWindow.h"
#include "game/factory_windows/ResetFloorWindow.h"
#include "tests/support/ShippedGame.h"

using namespace game;

namespace {

// The real game in Main on an in-memory profile; actions are called as the scenario runner calls them.
class EconomyActionButtons : public ::testing::Test {
protected:
    void SetUp() override {
        app = testing_support::makeShippedGame(11);
        for (int i = 0; i < 120 && GameStateMgr::Instance().curState != GameState::Main; ++i) app->frame(1.0 / 60);
        ASSERT_EQ(GameStateMgr::Instance().curState, GameState::Main);
    }
    static std::string call(const std::string& name, std::vector<std::string> args = {}) {
        return PlayerActions::Call(name, args);
    }
    static FloorInfo* floor(int id) { return FactoryMgr::Instance().GetFloorInfoFromID(1, id); }
    // A rewarded ad pays a few frames after it was asked for, never inside the action.
    void watchAd() {
        for (int i = 0; i < 12; ++i) app->frame(1.0 / 60);
    }
    static void rich() {
        CurrencyMgr::Instance().AddCoin(1e9);
        CurrencyMgr::Instance().AddDiamond(10000);
    }
    static UpgradeInfo* researchLine(UpgradeType type, const std::function<bool(const UpgradeInfo&)>& fits) {
        for (auto* info : UpgradeMgr::Instance().GetTypeList(type))
            if (info && info->refUpgrade && fits(*info)) return info;
        return nullptr;
    }

    engine::LogCapture logs;
    std::unique_ptr<GameApp> app;
};

TEST_F(EconomyActionButtons, AWindowButtonThatCannotBePressedFailsTheLineAndChangesNothing) {
    rich();
    ASSERT_EQ(call("floor.unlock", {"1"}), "");
    ASSERT_EQ(call("floor.unlock", {"2"}), "");
    ASSERT_EQ(call("floor.levelup", {"1", "30"}), "");
    DrillInfo* drill = DrillMgr::Instance().GetNextDrill();
    ASSERT_TRUE(drill);
    ASSERT_EQ(drill->State, DrillState::Lock);

    struct Case {
        const char* action;
        std::vector<std::string> args;
        std::function<engine::ui::Button*()> button;
        const char* error;
        std::function<bool()> done;
    };
    const Case cases[] = {
        {"drill.start",
         {},
         [] { return NewDrillWindow::Instance()->btnSure; },
         "the new-drill window shows no start button",
         [drill] { return drill->State == DrillState::WaitUnlock; }},
        {"floor.prestige",
         {"1"},
         [] { return ResetFloorWindow::Instance()->btnReset; },
         "the prestige window shows no ad button",
         [] { return floor(1)->PrestigeLv() == 1; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        engine::ui::Button* button = c.button();
        ASSERT_TRUE(button);
        button->interactable = false;
        EXPECT_EQ(call(c.action, c.args), c.error);
        watchAd();
        EXPECT_FALSE(c.done());
        // The same press once the button takes it again.
        button->interactable = true;
        EXPECT_EQ(call(c.action, c.args), "");
        watchAd();
        EXPECT_TRUE(c.done());
    }
}

TEST_F(EconomyActionButtons, ResearchLinesAreBoughtAsTheirRowButtonsBuyThem) {
    // A new player's empty wallet: a common line out of reach offers its free level behind an ad.
    UpgradeInfo* free = researchLine(UpgradeType::Common, [](const UpgradeInfo& l) {
        return l.IsUnLock() && !l.CanUpgrade() && l.CanFreeUpgradeCount() > 0;
    });
    ASSERT_TRUE(free);
    const std::string freeIndex = std::to_string(free->refUpgrade->Index);
    const int before = free->Lv();
    EXPECT_EQ(call("research.buy", {freeIndex}), "");  // a tap on a line out of reach does nothing
    EXPECT_EQ(free->Lv(), before);
    EXPECT_EQ(call("research.buy", {freeIndex, "free"}), "");
    watchAd();
    EXPECT_EQ(free->Lv(), before + 1);

    UpgradeInfo* epic = researchLine(UpgradeType::Epic, [](const UpgradeInfo&) { return true; });
    ASSERT_TRUE(epic);
    const std::string epicIndex = std::to_string(epic->refUpgrade->Index);
    EXPECT_EQ(call("research.buy", {epicIndex, "free"}), "research line " + epicIndex + " offers no free level");

    // An affordable line is paid for.
    rich();
    UpgradeInfo* paid = researchLine(UpgradeType::Common, [](const UpgradeInfo& l) { return l.CanUpgrade(); });
    ASSERT_TRUE(paid);
    const int level = paid->Lv();
    const double gold = CurrencyMgr::Instance().Gold();
    EXPECT_EQ(call("research.buy", {std::to_string(paid->refUpgrade->Index)}), "");
    EXPECT_EQ(paid->Lv(), level + 1);
    EXPECT_LT(CurrencyMgr::Instance().Gold(), gold);
}

}  // namespace

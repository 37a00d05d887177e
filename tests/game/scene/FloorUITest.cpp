/*
 * Checks what the panel of one factory floor displays and what its buttons do. The usual path is
 * to take a floor from the fixture, bind it to a view and read the widgets of that view's panel.
 * In the display tests, a floor, gold or well changed by hand is followed by Refresh or
 * RefreshOilBtn, which redraws the panel before the next comparison. Clicks act through shared
 * managers such as CurrencyMgr and WindowMgr, so a test sets or reads those as well.
 */
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include "engine/anim/ParticleSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/ToolMgr.h"
#include "game/economy/OilInfo.h"
#include "game/factory_windows/ResetFloorWindow.h"
#include "game/factory_windows/UnlockOilWindow.h"
#include "game/scene/FloorUI.h"
#include "game/ui/GuideClickProxy.h"
#include "game/ui/WindowMgr.h"
#include "tests/game/scene/FloorSceneFixture.h"

using namespace game;

namespace {

class FloorUITest : public scene_test::FloorSceneFixture {
protected:
    FloorUI& panel(FloorView& v) { return *v.floorUI; }
    static glm::vec4 hex(const char* h) { return ToolMgr::Instance().HexToColor(h); }
    // A shipped interface template copied into the test's assets folder.
    void useShipped(const std::string& relPath) {
        std::ifstream in(std::string(STRATA_ASSETS_DIR) + "/" + relPath, std::ios::binary);
        write(relPath, std::string(std::istreambuf_iterator<char>(in), {}));
    }
    // Counts the matching entries instead of testing for one, so a window listed twice gives 2 and
    // fails a check for 1.
    static int openings(const char* name) {
        int n = 0;
        for (auto& w : WindowMgr::Instance().opened) n += w == name;
        return n;
    }
};

TEST_F(FloorUITest, PanelShowsIncomeLevelCostAndAffordability) {
    FloorInfo& f = floor(2, 3);
    FloorView& v = bind(f);
    FloorUI& ui = panel(v);
    EXPECT_TRUE(shown(ui.ItemGO));
    EXPECT_EQ(ui.txtLevel->text, "Lv3");
    // 10^2 x 4 x grind 2 x 3 x level 3.
    EXPECT_EQ(ui.txtCost->text, "7.20K");
    EXPECT_EQ(ui.txtIncome->text, ToolMgr::Instance().ACNum(f.GetPerSecondIncome(), false, 3) + "/s");
    EXPECT_EQ(ui.imgBtn->color, hex(FloorUI::COLOR_LOCK));
    EXPECT_FLOAT_EQ(ui.imgFill->fillAmount, f.GetStepProgress());

    // Gold equal to the price, not above it: 100 x 4 x 2 x 3 x 3 is 7200, so this fixes that the
    // boundary counts as affordable.
    CurrencyMgr::Instance().SetGold(7200.0);
    ui.Refresh();
    EXPECT_EQ(ui.imgBtn->color, hex(FloorUI::COLOR_UNLOCK));

    ui.ClearData();
    EXPECT_FALSE(shown(ui.ItemGO));
    EXPECT_EQ(ui.FloorInfo, nullptr);
}

// The offer needs level 25 and a prestige below the floor's own limit. Floor 3 stops at 3 and
// floor 10 at 10, so at level 25 prestige 3 gives Max on floor 3, while prestige 9 still gives an
// offer on floor 10.
TEST_F(FloorUITest, ResetOfferAtTheTopLevelUntilThePrestigeLimit) {
    struct Case {
        int floorID, level, prestige;
        bool reset;
        const char* cost;  // shown when there is no reset offer; null: a price
    };
    const Case cases[] = {
        {3, 25, 2, true, nullptr},  {3, 25, 3, false, "Max"},   {3, 24, 0, false, nullptr},
        {10, 25, 9, true, nullptr}, {10, 25, 10, false, "Max"},
    };
    for (const auto& c : cases) {
        FloorUI& ui = panel(bind(floor(c.floorID, c.level, c.prestige)));
        const std::string what = "floor " + std::to_string(c.floorID) + " level " + std::to_string(c.level) +
                                 " prestige " + std::to_string(c.prestige);
        EXPECT_EQ(shown(ui.btnReset), c.reset) << what;
        EXPECT_EQ(shown(ui.btnUpgrade), !c.reset) << what;
        EXPECT_EQ(shown(ui.startsTR), !c.reset) << what;
        EXPECT_EQ(shown(ui.fillBG), !c.reset) << what;
        if (c.cost) {
            EXPECT_EQ(ui.txtCost->text, c.cost) << what;
        } else if (!c.reset) {
            // Level 24 is one short of the top, so a price must stand here; its amount is left
            // open.
            EXPECT_NE(ui.txtCost->text, "Max") << what;
        }
    }
}

TEST_F(FloorUITest, MedalShowsThePrestigeStage) {
    FloorInfo& f = floor(3, 10);
    FloorView& v = bind(f);
    FloorUI& ui = panel(v);
    EXPECT_FALSE(shown(ui.imgMedal));
    for (int stage : {1, 2}) {
        // The sprite name is built from the stage, so the second pass also shows that a medal
        // already on display is swapped for ranking2.
        f.SetPrestigeLv(stage);
        ui.Refresh();
        EXPECT_TRUE(shown(ui.imgMedal));
        ASSERT_NE(ui.imgMedal->sprite, nullptr);
        EXPECT_EQ(ui.imgMedal->sprite->name, "ranking" + std::to_string(stage));
    }
}

// One panel goes through the five states in turn, so a row also checks that the control of the
// state before it is hidden again.
TEST_F(FloorUITest, OilButtonsFollowTheWellState) {
    struct Case {
        OilState state;
        bool unlock, start, timer;
    };
    const Case cases[] = {{OilState::Lock, true, false, false},
                          {OilState::WaitUnlock, false, false, true},
                          {OilState::WaitDrilling, false, true, false},
                          {OilState::Unlock, false, false, false},
                          {OilState::Empty, false, false, false}};
    FloorView& v = bind(floor(6));
    FloorUI& ui = panel(v);
    ASSERT_NE(ui.oilInfo, nullptr);
    for (const auto& c : cases) {
        ui.oilInfo->SetState(c.state);
        ui.RefreshOilBtn();
        const auto what = engine::enumText(c.state);
        EXPECT_EQ(shown(ui.btnOilUnlock), c.unlock) << what;
        EXPECT_EQ(shown(ui.btnOilStart), c.start) << what;
        EXPECT_EQ(shown(ui.OilTimeGO), c.timer) << what;
        if (c.state == OilState::Lock) {
            EXPECT_TRUE(ui.btnOilUnlock->interactable);
        }
        if (c.state == OilState::WaitUnlock) {
            // Hidden and not interactable either; the window test below clicks it in this state
            // and expects no opening.
            EXPECT_FALSE(ui.btnOilUnlock->interactable);
            EXPECT_EQ(ui.txtOilTime->text, "20:00");
        }
    }

    FloorUI& dry = panel(bind(floor(5)));
    EXPECT_EQ(dry.oilInfo, nullptr);
    EXPECT_FALSE(shown(dry.btnOilUnlock));
    EXPECT_FALSE(shown(dry.btnOilStart));
    EXPECT_FALSE(shown(dry.OilTimeGO));
}

TEST_F(FloorUITest, UpgradeButtonUpgradesOnlyWhenAffordable) {
    FloorInfo& f = floor(1, 1);
    FloorUI& ui = panel(bind(f));
    ASSERT_NE(ui.guideClickProxy, nullptr) << "the first floor of the first world carries the tutorial hand";
    EXPECT_EQ(ui.guideClickProxy->guideType, GuideType::FloorUpgrade);
    EXPECT_FALSE(ui.GuideGO->selfActive()) << "the tutorial shows the hand when its step comes";
    // The hand is a child of the marker with its own active flag, so the checks below can tell the
    // hand being put away from the whole marker being hidden.
    engine::SceneObject* hand = ui.GuideGO->find("Click");
    // Its step comes: the marker, hidden until then, shows itself and the hand.
    Send::SendMsg(SendType::GuildRefresh, MakeArgs(GuideType::FloorUpgrade));
    EXPECT_TRUE(ui.GuideGO->selfActive());

    // Too little gold: the click must leave the level, the coin effect and the hand as they were.
    ui.btnUpgrade->click();
    EXPECT_EQ(f.Level(), 1);
    EXPECT_EQ(ui.psCoin->plays(), 0);
    EXPECT_TRUE(hand->selfActive());

    CurrencyMgr::Instance().SetGold(1e9);
    ui.btnUpgrade->click();
    EXPECT_EQ(f.Level(), 2);
    EXPECT_EQ(ui.psCoin->plays(), 1);
    EXPECT_FALSE(hand->selfActive());

    // Other floors have no tutorial hand.
    EXPECT_EQ(panel(bind(floor(2, 1))).guideClickProxy, nullptr);
}

TEST_F(FloorUITest, ResetAndOilButtonsOpenTheirWindows) {
    // The templates must be in the assets folder before the clicks, because a window that cannot
    // be built from its template does not open.
    for (const char* file : {"ui/Win_UnlockOilWindow.json", "ui/Prefab/WindowMask.json"}) useShipped(file);
    useShipped("ui/Win_ResetFloorWindow.json");
    FloorInfo& f = floor(3, 25, 1);
    FloorUI& ui = panel(bind(f));
    ui.btnReset->click();
    EXPECT_EQ(openings("ResetFloorWindow"), 1);
    ASSERT_NE(ResetFloorWindow::Instance(), nullptr);
    EXPECT_EQ(ResetFloorWindow::Instance()->floorInfo, &f);
    EXPECT_TRUE(WindowMgr::Instance().IsOpen("ResetFloorWindow"));
    EXPECT_EQ(ResetFloorWindow::Instance()->txtNextStage->text, "Stage 2");

    OilInfo* well = ui.oilInfo;
    ASSERT_NE(well, nullptr);
    well->SetState(OilState::WaitUnlock);
    ui.RefreshOilBtn();
    ui.btnOilUnlock->click();
    EXPECT_EQ(openings("UnlockOilWindow"), 0) << "a well already bought is not offered again";
    // Back in Lock the same button opens the window once, and the window must hold this very well,
    // which the pointer comparison checks.
    well->SetState(OilState::Lock);
    ui.RefreshOilBtn();
    ui.btnOilUnlock->click();
    EXPECT_EQ(openings("UnlockOilWindow"), 1);
    ASSERT_NE(UnlockOilWindow::Instance(), nullptr);
    EXPECT_EQ(UnlockOilWindow::Instance()->curOilInfo, well);
    EXPECT_TRUE(WindowMgr::Instance().IsOpen("UnlockOilWindow"));

    well->SetState(OilState::WaitDrilling);
    ui.RefreshOilBtn();
    ui.btnOilStart->click();
    EXPECT_EQ(well->State(), OilState::Unlock);
}

// A prestige window whose template cannot be built: the reset button logs and changes nothing.
TEST_F(FloorUITest, ResetButtonWithoutItsWindowOnlyLogs) {
    // No template is copied here, so opening the window fails on purpose. Level 25 with prestige 1
    // is a state in which the reset is on offer.
    FloorInfo& f = floor(3, 25, 1);
    FloorUI& ui = panel(bind(f));
    ui.btnReset->click();
    EXPECT_TRUE(logs.contains("open window fail window is null ResetFloorWindow"));
    EXPECT_EQ(ResetFloorWindow::Instance(), nullptr);
    EXPECT_FALSE(WindowMgr::Instance().IsOpen("ResetFloorWindow"));
    EXPECT_EQ(f.PrestigeLv(), 1);
}

TEST_F(FloorUITest, PanelWithoutAFloorLogsAndStaysBlank) {
    FloorView& v = makeView();
    // Cleared so that the message found below comes from SetData and not from making the view.
    logs.clear();
    v.floorUI->SetData(&v);
    EXPECT_TRUE(logs.contains("FloorInfo is null!"));
    EXPECT_EQ(v.floorUI->txtLevel->text, "");
    // No expectation follows these clicks: it is enough that the handlers return with no floor and
    // no well bound.
    v.floorUI->btnUpgrade->click();
    v.floorUI->btnOilStart->click();
}

}  // namespace

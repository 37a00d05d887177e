#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/CurrencyMgr.h"
#include "game/core/GameApp.h"
#include "game/core/GameStateMgr.h"
#include "game/core/PlayerActions.h"
#include "game/core/Send.h"
#include "game/economy/FactoryMgr.h"
#include "game/progression/MissionMgr.h"
#include "game/ui/MainWindow.h"
#include "game/ui/WindowMgr.h"
#include "game/windows/MissionWindow.h"
#include "tests/support/Guide.h"
#include "tests/support/ShippedGame.h"

using namespace game;

namespace {

bool shown(engine::Component* c) { return c && c->object()->treeActive(); }

// Records the diamond flights the window asks for.
struct FlyProbe {
    std::vector<int> counts;
    void OnFly(const Args& a) {
        CurrencyType type{};
        int count = 0;
        glm::vec3 from(0.0f);
        ASSERT_TRUE(ArgAt(a, 0, type) && ArgAt(a, 1, from) && ArgAt(a, 2, count));
        EXPECT_EQ(type, CurrencyType::Diamond);
        counts.push_back(count);
    }
};

// The shipped game in Main with its first floor built, which brings up the bottom panel, and the player's guide at
// the missions' step, so the mission button is there; it opens the window. The shipped table starts with "build
// floor 3 in mine 1" and "build 5 floors in all".
class MissionWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        app = testing_support::makeShippedGame(3);
        for (int i = 0; i < 120 && GameStateMgr::Instance().curState != GameState::Main; ++i) frames(1);
        ASSERT_EQ(GameStateMgr::Instance().curState, GameState::Main);
        CurrencyMgr::Instance().AddCoin(1e9);
        ASSERT_EQ(PlayerActions::Call("floor.unlock", {"1"}), "");
        for (int i = 0; i < 1200 && !WindowMgr::Instance().IsOpen("NewFloorWindow"); ++i) frames(1);
        const std::vector<std::string> openNow = WindowMgr::Instance().openNow;
        for (const std::string& name : openNow)
            if (name != "MainWindow" && name != "TopDataWindow") WindowMgr::Instance().CloseWindow(name);
        testing_support::reachGuideStep(GuideType::Mission);
        frames(30);
        main = MainWindow::Instance();
        ASSERT_NE(main, nullptr);
        ASSERT_TRUE(shown(main->bottomPanelProxy->btnMission));
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) app->frame(1.0 / 60);
    }
    void tap(engine::Component* c) {
        ASSERT_NE(c, nullptr);
        auto report = app->engine().ui().clickObject(c->object());
        ASSERT_TRUE(report.ok) << "the tap lands on " << report.hitPath;
        frames(10);
    }
    void open() {
        tap(main->bottomPanelProxy->btnMission);
        frames(30);
        win = MissionWindow::Instance();
        ASSERT_NE(win, nullptr);
        ASSERT_TRUE(win->hasOpen);
        ASSERT_EQ(win->viewList.size(), 3u);
    }
    // Slot i reaches its target the way play does.
    static void Finish(int slot) {
        MissionInfo* info = MissionMgr::Instance().GetMissionInfo(slot);
        ASSERT_NE(info, nullptr);
        const double missing = info->TargetValue() - info->CurValue();
        const int factory = info->missionData ? info->missionData->refMission->FactorId : 0;
        Send::SendMsg(SendType::MissionValueAdd, MakeArgs(info->MissionType(), info->TargetValue(), factory));
        ASSERT_TRUE(info->CanComplete()) << missing;
    }

    std::unique_ptr<GameApp> app;
    MainWindow* main = nullptr;
    MissionWindow* win = nullptr;
};

TEST_F(MissionWindowTest, MissionWindowRowsShowTheSlotsAndFollowProgress) {
    open();
    MissionView& floor3 = *win->viewList[0];
    MissionView& floors = *win->viewList[1];
    // A factory's row fills {0} with the factory and {1} with the target; the others {0} with the target.
    EXPECT_EQ(floor3.txtDesc->text, "Build floor 3 in mine 1");
    EXPECT_EQ(floors.txtDesc->text, "Build 5 floors in all");
    EXPECT_EQ(floor3.txtReward->text, "5");
    EXPECT_FLOAT_EQ(floors.imgFill->fillAmount, 1.0f / 5.0f);
    EXPECT_TRUE(shown(floor3.imgBtnLock));

    // Progress while open redraws the rows; the badge counts the claimable one.
    Send::SendMsg(SendType::MissionValueAdd, MakeArgs(MissionType::ReachFloor, 3.0, 1));
    EXPECT_FALSE(shown(floor3.imgBtnLock));
    EXPECT_FLOAT_EQ(floor3.imgFill->fillAmount, 1.0f);
    EXPECT_TRUE(main->bottomPanelProxy->missionTipTR->treeActive());
    EXPECT_EQ(main->bottomPanelProxy->txtMissionTip->text, "1");
}

TEST_F(MissionWindowTest, MissionWindowClaimSlidesTheRowOutAndItsNextMissionIn) {
    open();
    FlyProbe fly;
    Send::RegisterMsg(SendType::ShowFlyCoin, Listener<&FlyProbe::OnFly>(&fly));
    MissionView& row = *win->viewList[0];
    // Unfinished: the press does nothing.
    tap(row.btnComplete);
    EXPECT_EQ(CurrencyMgr::Instance().Diamond(), 0);
    EXPECT_TRUE(fly.counts.empty());

    Finish(0);
    tap(row.btnComplete);
    EXPECT_EQ(CurrencyMgr::Instance().Diamond(), 5);
    EXPECT_EQ(fly.counts, std::vector<int>{5});
    ASSERT_TRUE(win->inAnim);
    // During the slide: the row still shows the claimed mission, progress does not rebuild, close is ignored.
    EXPECT_EQ(row.txtDesc->text, "Build floor 3 in mine 1");
    Send::SendMsg(SendType::MissionValueAdd, MakeArgs(MissionType::ReachFloorAny, 4.0, 0));
    EXPECT_FLOAT_EQ(win->viewList[1]->imgFill->fillAmount, 1.0f / 5.0f);
    tap(win->btnClose);
    EXPECT_TRUE(WindowMgr::Instance().IsOpen("MissionWindow"));
    EXPECT_GT(row.bg->anchoredPosition.x, 0.0f);

    // Slid out: the list is rebuilt with the latest state, and the slot's next mission slides in from the left.
    frames(30);
    EXPECT_FALSE(win->inAnim);
    EXPECT_LT(row.bg->anchoredPosition.x, 0.0f);
    EXPECT_EQ(row.txtDesc->text, "Build floor 6 in mine 1");  // the next floor row of the queue
    EXPECT_FLOAT_EQ(win->viewList[1]->imgFill->fillAmount, 4.0f / 5.0f);
    frames(40);
    EXPECT_EQ(row.bg->anchoredPosition.x, 0.0f);

    tap(win->btnClose);
    frames(30);
    EXPECT_FALSE(WindowMgr::Instance().IsOpen("MissionWindow"));
    Send::UnregisterMsg(SendType::ShowFlyCoin, Listener<&FlyProbe::OnFly>(&fly));
}

TEST_F(MissionWindowTest, MissionWindowHidesAnEmptySlot) {
    // Play time already on offer and no income: a claimed floor row with no idle row left empties its slot.
    auto& mgr = MissionMgr::Instance();
    for (auto& data : mgr.MissionDataList())
        if (data->State() == MissionState::Idle) data->SetState(MissionState::Complete);
    open();
    Finish(0);
    ASSERT_EQ(mgr.GetMissionInfo(2)->MissionType(), MissionType::PlayTime);
    FactoryMgr::Instance().FactorysPerSecondIncome = 0;
    tap(win->viewList[0]->btnComplete);
    frames(40);
    EXPECT_EQ(mgr.GetMissionInfo(0)->MissionType(), MissionType::Null);
    EXPECT_FALSE(win->viewList[0]->ItemGO->treeActive());
    EXPECT_TRUE(win->viewList[1]->ItemGO->treeActive());
}

TEST_F(MissionWindowTest, MissionWindowClosedFromOutsideDuringTheSlideOpensAgainUnblocked) {
    open();
    Finish(0);
    tap(win->viewList[0]->btnComplete);
    ASSERT_TRUE(win->inAnim);
    // A tap outside the window closes it even while the row slides.
    WindowMgr::Instance().CloseWindow("MissionWindow");
    frames(60);
    ASSERT_FALSE(WindowMgr::Instance().IsOpen("MissionWindow"));

    open();
    EXPECT_FALSE(win->inAnim);
    EXPECT_EQ(win->viewList[0]->txtDesc->text, "Build floor 6 in mine 1");
    tap(win->btnClose);
    frames(30);
    EXPECT_FALSE(WindowMgr::Instance().IsOpen("MissionWindow"));
}

}  // namespace

/*
 * Plays the achievement window in the full game with its real data: rows, claiming and text
 * rebuilding. Setup brings the game to the point where the achievement button is visible, and the
 * tests then use real taps, which fail if something else covers the target. Progress is prepared
 * in AchievementMgr before the window opens, and the results are read both from the row views and
 * from the managers. The row views belong to a recycling list, so they are looked up by row after
 * opening.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/CurrencyMgr.h"
#include "game/core/GameApp.h"
#include "game/core/GameStateMgr.h"
#include "game/core/PlayerActions.h"
#include "game/core/Send.h"
#include "game/core/SettingsMgr.h"
#include "game/economy/FactoryMgr.h"
#include "game/economy/FloorInfo.h"
#include "game/progression/AchievementMgr.h"
#include "game/services/AdManager.h"
#include "game/ui/MainWindow.h"
#include "game/ui/RecyclingList.h"
#include "game/ui/WindowMgr.h"
#include "game/windows/AchievementView.h"
#include "game/windows/AchievementWindow.h"
#include "tests/support/Guide.h"
#include "tests/support/ShippedGame.h"

using namespace game;

namespace {

// treeActive also takes the parents into account, so an active control inside a hidden panel
// counts as not shown. Null counts as not shown too.
bool shown(engine::Component* c) { return c && c->object()->treeActive(); }
bool shown(engine::SceneObject* o) { return o && o->treeActive(); }

// The shipped game in world 100 with its first floor built (the bottom panel is up) and the player's guide at the
// achievements' step, so the achievement button is there; it opens the window. The first achievements: 101
// "Produce 250 minerals" (Profit 1.5), 102 "Mine 1000 Coal".
class AchievementWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        app = testing_support::makeShippedGame(4);
        // Waits up to 120 frames, two seconds of game time, and stops as soon as the main state is
        // reached.
        for (int i = 0; i < 120 && GameStateMgr::Instance().curState != GameState::Main; ++i) frames(1);
        ASSERT_EQ(GameStateMgr::Instance().curState, GameState::Main);
        // Coins first: the floor unlock below is expected to return an empty string, meaning no
        // error.
        CurrencyMgr::Instance().AddCoin(1e9);
        ASSERT_EQ(PlayerActions::Call("floor.unlock", {"1"}), "");
        for (int i = 0; i < 1200 && !WindowMgr::Instance().IsOpen("NewFloorWindow"); ++i) frames(1);
        // A copy, because CloseWindow changes openNow while the loop walks over the names. The
        // windows are closed so that nothing covers the button to be tapped.
        const std::vector<std::string> openNow = WindowMgr::Instance().openNow;
        for (const std::string& name : openNow)
            if (name != "MainWindow" && name != "TopDataWindow") WindowMgr::Instance().CloseWindow(name);
        testing_support::reachGuideStep(GuideType::Achievenment);
        frames(30);
        main = MainWindow::Instance();
        ASSERT_NE(main, nullptr);
        ASSERT_TRUE(shown(main->bottomPanelProxy->btnAchievement));
    }
    void frames(int n) {
        // A fixed step of 1/60 s, so frames(30) is half a second whatever the speed of the
        // machine.
        for (int i = 0; i < n; ++i) app->frame(1.0 / 60);
    }
    void tap(engine::Component* c) {
        ASSERT_NE(c, nullptr);
        // The click is aimed at the object but goes through hit testing. If another object is in
        // front, ok is false and hitPath names what was hit.
        auto report = app->engine().ui().clickObject(c->object());
        ASSERT_TRUE(report.ok) << "the tap lands on " << report.hitPath;
        frames(10);
    }
    void open() {
        tap(main->bottomPanelProxy->btnAchievement);
        frames(30);
        win = AchievementWindow::Instance();
        ASSERT_NE(win, nullptr);
        ASSERT_TRUE(win->hasOpen);
    }
    // Null when the list does not exist or has no cell for the row. Rows count from 1, while
    // dataList counts from 0, so row 1 shows dataList[0].
    AchievementView* viewOf(int row) {
        engine::SceneObject* cell = win->circularScroll ? win->circularScroll->cellOfRow(row) : nullptr;
        return cell ? cell->get<AchievementView>() : nullptr;
    }
    // Searches by the achievement's own Index, such as 101, not by its place in the list; null if
    // there is none.
    static AchievementData* data(int index) {
        for (auto* d : AchievementMgr::Instance().GetDataList())
            if (d->refAchievement->Index == index) return d;
        return nullptr;
    }

    std::unique_ptr<GameApp> app;
    MainWindow* main = nullptr;
    AchievementWindow* win = nullptr;
};

TEST_F(AchievementWindowTest, AchievementWindowRowsShowStateTextsAndButtons) {
    data(102)->SetCurValue(1000);  // reached
    data(103)->SetCurValue(3000);
    data(103)->Complete();  // claimed
    data(104)->SetCurValue(10);
    data(104)->Skip();
    open();
    // World 100 lists the worlds 100 to 102; cell 1 shows the first entry.
    EXPECT_EQ(win->dataList.size(), 30u);
    AchievementView* first = viewOf(1);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->data, win->dataList[0]);
    EXPECT_EQ(first->txtDesc->text, "Produce 250 minerals");
    EXPECT_EQ(first->txtReward->text, "Reward: Mineral profit X1.5");

    struct Case {
        // One row for each state an achievement can show: button is the claim button, cover the
        // grey overlay on it and stamp the completed mark.
        int row;
        const char* fill;
        bool button, cover, stamp;
    };
    const Case cases[] = {
        {1, "/250", true, true, false},        // counting
        {2, "1000/1000", true, false, false},  // reached
        {3, "3000/3000", false, false, true},  // claimed
        {4, "10/3000", false, true, false},    // skipped
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        AchievementView* v = viewOf(c.row);
        ASSERT_NE(v, nullptr);
        // Matching a part of the text leaves the live count of row 1 open: "/250" fits whatever
        // has been produced so far.
        EXPECT_NE(v->txtFill->text.find(c.fill), std::string::npos) << v->txtFill->text;
        EXPECT_EQ(shown(v->btnComplete), c.button);
        // The cover is compared only on rows whose claim button is visible.
        if (c.button) {
            EXPECT_EQ(shown(v->unActive), c.cover);
        }
        EXPECT_EQ(shown(v->imgComplete), c.stamp);
    }
    // A later world's achievement is listed uncounted, its claim greyed.
    AchievementData* later = win->dataList[10];
    EXPECT_EQ(later->refAchievement->WorldID, 101);
    EXPECT_EQ(later->CurValue(), 0);
}

TEST_F(AchievementWindowTest, AchievementWindowClaimRaisesTheFloorsAndShowsThePopUp) {
    FloorInfo* floor = FactoryMgr::Instance().GetFloorInfoFromID(1, 1);
    ASSERT_NE(floor, nullptr);
    // Taken before the claim, so the factor of 1.5 can be checked against this floor's own earlier
    // value.
    const double gain = floor->GetGain();
    // Exactly the target of 250, the smallest value that makes the claim possible.
    data(101)->SetCurValue(250);
    open();
    AchievementView* v = viewOf(1);
    ASSERT_NE(v, nullptr);
    const int vibrations = app->engine().device().vibrations();
    tap(v->btnComplete);

    EXPECT_EQ(data(101)->State(), AchievementState::Complete);
    EXPECT_FLOAT_EQ(AchievementMgr::Instance().GetProfit(100), 1.5f);
    EXPECT_DOUBLE_EQ(floor->GetGain(), gain * 1.5);
    EXPECT_EQ(app->engine().device().vibrations(), vibrations + 1);
    // The pop-up names the miners (the row names the minerals); the cell now shows the stamp.
    ASSERT_TRUE(shown(win->completePanel));
    EXPECT_EQ(win->txtTip->text, "Reward: Miner profit X1.5");
    EXPECT_TRUE(shown(v->imgComplete));
    EXPECT_FALSE(shown(v->btnComplete));

    // A second press of the same achievement pays nothing more.
    data(101)->Complete();
    // Still 1.5; applying the reward again would give 2.25.
    EXPECT_FLOAT_EQ(AchievementMgr::Instance().GetProfit(100), 1.5f);

    // Counted before the tap, because pressing OK is what requests the ad.
    const int interstitials = ZarnGames::AdManager::Instance()->interstitialRequests;
    tap(win->btnOK);
    EXPECT_FALSE(shown(win->completePanel));
    EXPECT_EQ(ZarnGames::AdManager::Instance()->interstitialRequests, interstitials + 1);
    tap(win->btnClose);
    frames(30);
    EXPECT_FALSE(WindowMgr::Instance().IsOpen("AchievementWindow"));
}

TEST_F(AchievementWindowTest, AchievementViewRebuildsTextsForAnotherRowOrLanguage) {
    open();
    AchievementView* v = viewOf(1);
    ASSERT_NE(v, nullptr);
    // A marker that no real description equals: if it survives SetData, the text was not rebuilt.
    v->txtDesc->text = "stale";
    v->SetData(v->ItemGO, win->dataList[0]);  // the same achievement: only progress and buttons
    EXPECT_EQ(v->txtDesc->text, "stale");
    v->SetData(v->ItemGO, win->dataList[1]);
    EXPECT_EQ(v->txtDesc->text, "Mine 1000 Coal");
    // The data stays the same in the next call, so only the change of language can cause the
    // rebuild. The number 1000 must survive the translation.
    SettingsMgr::SetCurLang(15);  // German
    v->SetData(v->ItemGO, win->dataList[1]);
    EXPECT_NE(v->txtDesc->text.find("1000"), std::string::npos);
    EXPECT_NE(v->txtDesc->text, "Mine 1000 Coal");
}

}  // namespace

/*
 * Checks the two small panels under the HUD's top panel, the tip buttons and the bonus timers,
 * inside a launched game. Each test sends messages through Send and reads the views, texts and
 * panel heights right after, with no frame in between, so the panels must answer within the call
 * itself. Offered tips come from TipMgr and are compared by pointer. Only the timer test plays
 * time forward, because its countdown texts depend on it.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/Send.h"
#include "game/progression/TipGiftInfo.h"
#include "game/progression/TipMgr.h"
#include "game/ui/MainWindow.h"
#include "game/ui/WindowMgr.h"
#include "tests/game/progression/TipTestSupport.h"

namespace {

using game::TipInfo;
using game::TipMgr;
using tip_test::launchTips;
using tip_test::play;

// Needs a running game: call launchTips first, since the main window and its proxy are
// dereferenced here.
game::TopPanelProxy& topPanel() { return *game::MainWindow::Instance()->topPanelProxy; }

void offer(TipInfo* tip) { game::Send::SendMsg(game::SendType::ShowTip, game::MakeArgs(tip)); }

float height(engine::ui::RectTransform* rt) { return rt->size().y; }

// The shown buttons, in the order the panel lays them out.
std::vector<game::TipBtnView*> shownInOrder(game::TipPanelProxy& panel) {
    std::vector<game::TipBtnView*> out;
    engine::SceneObject* parent = panel.ItemGO();
    // Walks the parent's children rather than viewList, because a reused button keeps its slot in
    // viewList but moves among the children.
    for (size_t i = 0; i < parent->childCount(); ++i)
        for (auto& view : panel.viewList)
            if (view->go == parent->child(i) && view->isShow) out.push_back(view.get());
    return out;
}

TEST(TipPanelTest, OffersGetButtonsInOrderAndATappedButtonIsReused) {
    // At the tips' step the panel is up; the manager's own first offers are minutes away.
    auto app = launchTips();
    auto& panel = *topPanel().tipPanel;
    auto& news = TipMgr::Instance().tipNews.infoList;
    // Three tips fill the panel and a fourth is needed for the reuse step.
    ASSERT_GE(news.size(), 4u);
    for (int i = 0; i < 3; ++i) offer(news[static_cast<size_t>(i)].get());
    ASSERT_EQ(panel.viewList.size(), 3u);
    auto shown = shownInOrder(panel);
    ASSERT_EQ(shown.size(), 3u);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(shown[static_cast<size_t>(i)]->tipInfo, news[static_cast<size_t>(i)].get());
    EXPECT_EQ(shown[0]->imgIcon->sprite->name, "iconNews");
    // Each shown button takes 96 plus a gap of 8, so three give 312, and two give 208 after the
    // tap.
    EXPECT_FLOAT_EQ(height(panel.rectTr), 3 * (96 + 8));
    EXPECT_FALSE(panel.prefabView->selfActive());

    // A tap opens the item's window and frees the button; the next offer takes that button, laid out last.
    game::TipBtnView* tapped = shown[1];
    tapped->btnTip->click();
    EXPECT_FALSE(tapped->isShow);
    EXPECT_FALSE(tapped->go->selfActive());
    EXPECT_EQ(tapped->tipInfo, nullptr);
    EXPECT_FLOAT_EQ(height(panel.rectTr), 2 * (96 + 8));
    EXPECT_TRUE(game::WindowMgr::Instance().IsOpen("TipNewsWindow"));
    offer(news[3].get());
    // Still three views: the freed button was taken instead of a new one being made.
    EXPECT_EQ(panel.viewList.size(), 3u);
    shown = shownInOrder(panel);
    ASSERT_EQ(shown.size(), 3u);
    // The button moved from second place to last, so the order is now tips 0, 2 and 3.
    EXPECT_EQ(shown.back(), tapped);
    EXPECT_EQ(tapped->tipInfo, news[3].get());
}

TEST(TipPanelTest, AGiftThatIsNotCashOpensNothingAndFreesItsButton) {
    auto app = launchTips();
    auto& panel = *topPanel().tipPanel;
    TipInfo* antique = TipMgr::Instance().tipGift.GetGiftTip(game::TipGiftType::Antique);
    ASSERT_NE(antique, nullptr);
    offer(antique);
    ASSERT_EQ(panel.viewList.size(), 1u);
    game::TipBtnView* button = panel.viewList[0].get();
    EXPECT_EQ(button->imgIcon->sprite->name, "Antique");
    // Counted before the tap, so that any window the tap opened would show as a difference.
    const size_t opened = game::WindowMgr::Instance().opened.size();
    button->btnTip->click();
    EXPECT_FALSE(button->isShow);
    EXPECT_FALSE(button->go->selfActive());
    EXPECT_EQ(game::WindowMgr::Instance().opened.size(), opened);
    EXPECT_FLOAT_EQ(height(panel.rectTr), 0);
}

// The bonuses' rows come and go with them; their times are rewritten once a second.
TEST(TipPanelTest, TheTimerPanelShowsTheRunningBonusesAndTheirTime) {
    auto app = launchTips();
    auto& panel = *topPanel().timePanel;
    auto* boost = panel.GetTimerView(game::FlyRewardType::Boost);
    auto* collect = panel.GetTimerView(game::FlyRewardType::AutoCollect);
    ASSERT_NE(boost, nullptr);
    ASSERT_NE(collect, nullptr);
    // The panel itself stays active with no rows; only its height drops to zero.
    EXPECT_TRUE(panel.ItemGO()->treeActive());
    EXPECT_FLOAT_EQ(height(panel.rectTr), 0);

    game::Send::SendMsg(game::SendType::OpenBoost);
    EXPECT_TRUE(boost->ItemGO()->selfActive());
    EXPECT_FALSE(collect->ItemGO()->selfActive());
    EXPECT_FLOAT_EQ(height(panel.rectTr), 56 + 8);
    EXPECT_EQ(boost->txtTime->text, "05:00");
    game::Send::SendMsg(game::SendType::OpenAutoCollect);
    EXPECT_FLOAT_EQ(height(panel.rectTr), 2 * (56 + 8));
    EXPECT_EQ(collect->txtTime->text, "10:00");

    // Restarts the panel's one-second count, so that 0.75 s passes without a rewrite and 1.25 s
    // includes one.
    panel.curTime = 0;
    play(*app, 0.75, 1.0 / 60);
    EXPECT_EQ(boost->txtTime->text, "05:00");
    play(*app, 0.5, 1.0 / 60);
    // At most 1.25 s has passed, so at least 298.75 s is left; the fraction is dropped, giving
    // 04:58.
    EXPECT_EQ(boost->txtTime->text, "04:58");
    EXPECT_EQ(collect->txtTime->text, "09:58");

    // The boost runs out: its row goes, the panel shrinks to one row.
    play(*app, 300);
    EXPECT_FALSE(boost->ItemGO()->selfActive());
    EXPECT_TRUE(collect->ItemGO()->selfActive());
    EXPECT_FLOAT_EQ(height(panel.rectTr), 56 + 8);
}

}  // namespace

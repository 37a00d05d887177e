// The windows nothing in the game opens still work when opened: the CEO hiring and upgrade windows, the CEO
// strip, the daily sign-in and the pause screen.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "game/config/RefDataMgr.h"
#include "game/config/RefSign.h"
#include "game/core/CurrencyMgr.h"
#include "game/core/LocalAssetMgr.h"
#include "game/profile/SignMgr.h"
#include "game/progression/CEOInfo.h"
#include "game/progression/CEOMgr.h"
#include "game/ui/CEOPanelProxy.h"
#include "game/ui/WindowMgr.h"
#include "game/windows/CEOUpgradeWindow.h"
#include "game/windows/CEOView.h"
#include "game/windows/CEOWindow.h"
#include "game/windows/MsgTipWindow.h"
#include "game/windows/PauseWindow.h"
#include "game/windows/SignWindow.h"
#include "tests/support/GameFixture.h"

namespace {

using game::CEOMgr;
using game::CurrencyMgr;
using game::WindowMgr;

class DormantWindowsTest : public testing_support::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        game::RefDataMgr::LoadAllNow();
        CurrencyMgr::Instance().Init();
        CEOMgr::Instance().Init();
    }
    bool toasted(const std::string& text) const {
        for (const auto& r : game::MsgTipWindow::Instance().shown)
            if (r == text) return true;
        return false;
    }
    static bool shown(const engine::SceneObject* go) { return go && go->treeActive(); }
};

TEST_F(DormantWindowsTest, SkillLinesShowPercentagesButTheAwayTimeInMinutes) {
    auto& ceo = CEOMgr::Instance();
    game::CEOInfo* rosa = ceo.GetInfo(1);  // income +10 % and offline time +6 min a level
    ASSERT_NE(rosa, nullptr);
    rosa->SetLv(2);
    EXPECT_EQ(game::CEOSkillLines(*rosa), "Mine income +20%\nOffline time +12 min");
    game::CEOInfo* tomas = ceo.GetInfo(2);  // upgrade prices -6 % a level: no "+" on a cut
    ASSERT_NE(tomas, nullptr);
    tomas->SetLv(1);
    EXPECT_EQ(game::CEOSkillLines(*tomas), "Upgrade cost of floors 1-5 -6%\nUpgrade cost of floors 6-10 -6%");
}

TEST_F(DormantWindowsTest, HiringWindowHiresAtTwentyDiamondsAHireAndShowsEveryCEO) {
    WindowMgr::Instance().OpenWindow<game::CEOWindow>();
    game::CEOWindow* win = game::CEOWindow::Instance();
    ASSERT_NE(win, nullptr);
    ASSERT_NE(win->btnHire, nullptr);
    ASSERT_EQ(win->viewList.size(), CEOMgr::Instance().infoList.size());
    EXPECT_EQ(win->txtHireCost->text, "Free");
    EXPECT_TRUE(shown(win->viewList[0]->imgLock));

    win->btnHire->click();  // the first hire is free and is the first CEO
    EXPECT_EQ(CEOMgr::Instance().GetInfo(1)->Lv(), 1);
    EXPECT_FALSE(shown(win->viewList[0]->imgLock));
    EXPECT_EQ(win->txtHireCost->text, "20");

    win->btnHire->click();  // no diamonds
    EXPECT_TRUE(toasted("Not much diamonds"));
    EXPECT_EQ(CEOMgr::Instance().HireCount(), 1);

    CurrencyMgr::Instance().SetDiamond(100);
    auto* upgrade = win->viewList[0]->btnUpgrade.get();
    ASSERT_NE(upgrade, nullptr);
    upgrade->click();  // level 1 -> 2 at Cost + 2 x 1 - 2 = 10
    EXPECT_EQ(CEOMgr::Instance().GetInfo(1)->Lv(), 2);
    EXPECT_EQ(CurrencyMgr::Instance().Diamond(), 90);
    EXPECT_EQ(win->viewList[0]->txtLv->text, "Lv 2");

    win->btnClose->click();
    EXPECT_FALSE(WindowMgr::Instance().IsOpen("CEOWindow"));
}

TEST_F(DormantWindowsTest, UpgradeWindowStopsAtTheTopLevel) {
    game::CEOInfo* rosa = CEOMgr::Instance().GetInfo(1);
    rosa->SetLv(5);
    CurrencyMgr::Instance().SetDiamond(1000);
    WindowMgr::Instance().OpenWindow<game::CEOUpgradeWindow>();
    game::CEOUpgradeWindow* win = game::CEOUpgradeWindow::Instance();
    ASSERT_NE(win, nullptr);
    win->SetData(rosa);
    EXPECT_EQ(win->txtTitle->text, "Foreman Rosa");
    EXPECT_EQ(win->txtCost->text, "Max");
    win->btnHire->click();
    EXPECT_EQ(rosa->Lv(), 5);
    EXPECT_EQ(CurrencyMgr::Instance().Diamond(), 1000);

    rosa->SetLv(3);
    win->Refresh();
    win->btnHire->click();  // 10 + 2 x 3 - 2 = 14
    EXPECT_EQ(rosa->Lv(), 4);
    EXPECT_EQ(CurrencyMgr::Instance().Diamond(), 986);
}

TEST_F(DormantWindowsTest, StripShowsOneButtonPerHiredCEOAndOpensTheirWindows) {
    auto tpl = game::LocalAssetMgr::Instance().Load_UIPrefab("CEOPanel");
    ASSERT_NE(tpl, nullptr);
    engine::SceneObject* panel = engine::instantiate(scene(), tpl, nullptr);
    game::CEOPanelProxy strip(panel);
    strip.SetData();
    EXPECT_EQ(strip.ceoCount, 0);

    CEOMgr::Instance().GetInfo(2)->Upgrade(true);  // hired: the strip hears CEOUpgrade
    CEOMgr::Instance().GetInfo(3)->Upgrade(true);
    EXPECT_EQ(strip.ceoCount, 2);
    ASSERT_EQ(strip.viewList.size(), 2u);
    EXPECT_EQ(strip.viewList[0]->info, CEOMgr::Instance().GetInfo(2));
    EXPECT_GT(strip.rectTr->sizeDelta.y, 96.0f * 2);  // grown to hold the hire button and two CEOs

    strip.viewList[1]->btnClick->click();
    EXPECT_TRUE(WindowMgr::Instance().IsOpen("CEOUpgradeWindow"));
    EXPECT_EQ(game::CEOUpgradeWindow::Instance()->ceoInfo, CEOMgr::Instance().GetInfo(3));
    strip.btnCEO->click();
    EXPECT_TRUE(WindowMgr::Instance().IsOpen("CEOWindow"));

    strip.ClearData();
    CEOMgr::Instance().GetInfo(4)->Upgrade(true);
    EXPECT_EQ(strip.ceoCount, 2);  // no longer listening
}

TEST_F(DormantWindowsTest, SignWindowClaimsTodaysDayOnce) {
    for (int day = 1; day <= 3; ++day) {
        auto row = std::make_unique<game::RefSign>();
        row->Day = day;
        row->RewardNum = 100 * day;
        game::RefSign::cacheMap().put(day, std::move(row));
    }
    game::SignMgr::Instance().Init();
    WindowMgr::Instance().OpenWindow<game::SignWindow>();
    game::SignWindow* win = game::SignWindow::Instance();
    ASSERT_NE(win, nullptr);
    ASSERT_EQ(win->signProxyList.size(), 3u);
    auto& first = *win->signProxyList[0];
    EXPECT_EQ(first.txtDay->text, "Day 1");
    ASSERT_TRUE(shown(first.btnCanGet->object()));
    EXPECT_TRUE(shown(win->signProxyList[1]->btnLock));

    first.btnCanGet->click();
    EXPECT_EQ(CurrencyMgr::Instance().Gold(), 100);
    EXPECT_TRUE(shown(first.imgGet));
    EXPECT_FALSE(shown(first.btnCanGet->object()));
    EXPECT_TRUE(shown(win->signProxyList[1]->btnLock));  // tomorrow

    win->btnClose->click();
    EXPECT_FALSE(WindowMgr::Instance().IsOpen("SignWindow"));
}

TEST_F(DormantWindowsTest, PauseWindowOpensAndClosesPlainly) {
    WindowMgr::Instance().OpenWindow<game::PauseWindow>();
    ASSERT_NE(game::PauseWindow::Instance(), nullptr);
    EXPECT_TRUE(WindowMgr::Instance().IsOpen("PauseWindow"));
    WindowMgr::Instance().CloseWindow<game::PauseWindow>();
    EXPECT_FALSE(WindowMgr::Instance().IsOpen("PauseWindow"));
}

}  // namespace

// The windows nothing in the game opens still work when opened: the CEO hiring and upgrade windows, the CEO
// strip, the daily sign-in, the pause screen, the treasure chest and the shop item's details.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "game/config/RefDataMgr.h"
#include "game/config/RefShop.h"
#include "game/config/RefSign.h"
#include "game/config/RefTipGift.h"
#include "game/core/CurrencyMgr.h"
#include "game/core/LocalAssetMgr.h"
#include "game/core/ToolMgr.h"
#include "game/economy/FactoryMgr.h"
#include "game/profile/SignMgr.h"
#include "game/progression/CEOInfo.h"
#include "game/progression/CEOMgr.h"
#include "game/progression/ShopItemInfo.h"
#include "game/progression/ShopMgr.h"
#include "game/progression/TipGiftInfo.h"
#include "game/ui/CEOPanelProxy.h"
#include "game/ui/WindowMgr.h"
#include "game/windows/CEOUpgradeWindow.h"
#include "game/windows/CEOView.h"
#include "game/windows/CEOWindow.h"
#include "game/windows/GoldItemWindow.h"
#include "game/windows/MsgTipWindow.h"
#include "game/windows/PauseWindow.h"
#include "game/windows/SignWindow.h"
#include "game/windows/shop/ItemInfoView.h"
#include "tests/support/GameFixture.h"

namespace {

using game::CEOMgr;
using game::CurrencyMgr;
using game::WindowMgr;

// Loads the reference tables and starts the currency and CEO managers before each test. SignMgr
// and ShopMgr are started by the tests that use them, since the sign-in test first puts in rows of
// its own.
class DormantWindowsTest : public testing_support::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        game::RefDataMgr::LoadAllNow();
        CurrencyMgr::Instance().Init();
        CEOMgr::Instance().Init();
    }
    // Compares whole texts with every toast recorded so far, so it tells that a toast was asked
    // for, not that it is on screen now.
    bool toasted(const std::string& text) const {
        for (const auto& r : game::MsgTipWindow::Instance().shown)
            if (r == text) return true;
        return false;
    }
    // Wants the object and all its parents active. A null object counts as not shown, so a false
    // answer does not prove that the object exists.
    static bool shown(const engine::SceneObject* go) { return go && go->treeActive(); }
};

TEST_F(DormantWindowsTest, SkillLinesShowPercentagesButTheAwayTimeInMinutes) {
    auto& ceo = CEOMgr::Instance();
    game::CEOInfo* rosa = ceo.GetInfo(1);  // income +10 % and offline time +6 min a level
    ASSERT_NE(rosa, nullptr);
    rosa->SetLv(2);
    // Each skill has its own line and grows with the level: at level 2 that is 2 x 10 = 20 % and 2
    // x 6 = 12 minutes.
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
    // One view per CEO, hired or not. The list counts from 0 and the CEO ids from 1, so
    // viewList[0] belongs to GetInfo(1).
    ASSERT_EQ(win->viewList.size(), CEOMgr::Instance().infoList.size());
    EXPECT_EQ(win->txtHireCost->text, "Free");
    EXPECT_TRUE(shown(win->viewList[0]->imgLock));
    // Every CEO's picture is a sprite of the atlas.
    for (const auto& view : win->viewList) {
        ASSERT_NE(view->imgIcon, nullptr);
        EXPECT_NE(view->imgIcon->sprite, nullptr) << view->ceoInfo->GetCEOIcon();
    }
    EXPECT_FALSE(logs.contains("Sprite is null"));

    win->btnHire->click();  // the first hire is free and is the first CEO
    EXPECT_EQ(CEOMgr::Instance().GetInfo(1)->Lv(), 1);
    // The click itself redraws the open window: the lock goes and the price turns from "Free" to
    // 20 without a Refresh from the test.
    EXPECT_FALSE(shown(win->viewList[0]->imgLock));
    EXPECT_EQ(win->txtHireCost->text, "20");

    win->btnHire->click();  // no diamonds
    EXPECT_TRUE(toasted("Not much diamonds"));
    // The refused hire must not count, as the first one alone has been made.
    EXPECT_EQ(CEOMgr::Instance().HireCount(), 1);

    CurrencyMgr::Instance().SetDiamond(100);
    auto* upgrade = win->viewList[0]->btnUpgrade.get();
    ASSERT_NE(upgrade, nullptr);
    // At level 1 the price is the plain Cost of 10, so 100 diamonds become 90.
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
    // Far more than an upgrade costs, so the refusal below can come only from the level and not
    // from the price.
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
    // The level was set directly on the CEO, so the window is told to redraw before its button is
    // used. The upgrade then takes 14 of the 1000 diamonds.
    win->Refresh();
    win->btnHire->click();  // 10 + 2 x 3 - 2 = 14
    EXPECT_EQ(rosa->Lv(), 4);
    EXPECT_EQ(CurrencyMgr::Instance().Diamond(), 986);
}

TEST_F(DormantWindowsTest, StripShowsOneButtonPerHiredCEOAndOpensTheirWindows) {
    // The strip is a proxy over a panel and is not opened through WindowMgr, so the test makes the
    // panel from its prefab and hands it over.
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
    // Only hired CEOs get a button, so the first one belongs to CEO 2 here. An index in this list
    // says nothing about the CEO's id.
    EXPECT_EQ(strip.viewList[0]->info, CEOMgr::Instance().GetInfo(2));
    EXPECT_GT(strip.rectTr->sizeDelta.y, 96.0f * 2);  // grown to hold the hire button and two CEOs

    strip.viewList[1]->btnClick->click();
    EXPECT_TRUE(WindowMgr::Instance().IsOpen("CEOUpgradeWindow"));
    // The second button stands for CEO 3, and the upgrade window must receive that same CEO
    // object, not just open.
    EXPECT_EQ(game::CEOUpgradeWindow::Instance()->ceoInfo, CEOMgr::Instance().GetInfo(3));
    strip.btnCEO->click();
    EXPECT_TRUE(WindowMgr::Instance().IsOpen("CEOWindow"));

    // ClearData ends the listening but keeps the last count. A strip that still listened would
    // show 3 after the next hire.
    strip.ClearData();
    CEOMgr::Instance().GetInfo(4)->Upgrade(true);
    EXPECT_EQ(strip.ceoCount, 2);  // no longer listening
}

TEST_F(DormantWindowsTest, SignWindowClaimsTodaysDayOnce) {
    // Three days paying 100, 200 and 300. The rows go into the cache before SignMgr starts and the
    // window opens, so that the window builds one entry for each.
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
    // Day 1 pays its 100 once. The same entry then swaps its claim button for the claimed mark,
    // which leaves nothing to press for a second claim.
    EXPECT_EQ(CurrencyMgr::Instance().Gold(), 100);
    EXPECT_TRUE(shown(first.imgGet));
    EXPECT_FALSE(shown(first.btnCanGet->object()));
    EXPECT_TRUE(shown(win->signProxyList[1]->btnLock));  // tomorrow

    win->btnClose->click();
    EXPECT_FALSE(WindowMgr::Instance().IsOpen("SignWindow"));
}

// Opens and closes by type but asks by name, so both ways must lead to the same window.
TEST_F(DormantWindowsTest, PauseWindowOpensAndClosesPlainly) {
    WindowMgr::Instance().OpenWindow<game::PauseWindow>();
    ASSERT_NE(game::PauseWindow::Instance(), nullptr);
    EXPECT_TRUE(WindowMgr::Instance().IsOpen("PauseWindow"));
    WindowMgr::Instance().CloseWindow<game::PauseWindow>();
    EXPECT_FALSE(WindowMgr::Instance().IsOpen("PauseWindow"));
}

TEST_F(DormantWindowsTest, TreasureChestSellsForTheAmountShownWhenItOpened) {
    const game::RefTipGift* cashRow = nullptr;
    // The loop does not stop at a match, so the last cash row is the one used; the test needs no
    // particular one.
    for (auto [index, row] : game::RefTipGift::cacheMap())
        if (row.TipGiftType == game::TipGiftType::Cash) cashRow = &row;
    ASSERT_NE(cashRow, nullptr);
    game::TipGiftInfo gift(nullptr, cashRow);

    // Emptied first, so the message looked for next can come only from the call with the null
    // gift, which must log and open nothing.
    logs.clear();
    game::GoldItemWindow::OpenWindow(nullptr, 1);
    EXPECT_TRUE(logs.contains("tipGiftInfo cant be null"));
    EXPECT_FALSE(WindowMgr::Instance().IsOpen("GoldItemWindow"));

    // 100 a second: a chest is worth 10 to 29 s of it, a tenth of that.
    game::FactoryMgr::Instance().FactorysPerSecondIncome = 100.0;
    game::GoldItemWindow::OpenWindow(&gift, 1);
    game::GoldItemWindow* win = game::GoldItemWindow::Instance();
    ASSERT_NE(win, nullptr);
    ASSERT_TRUE(WindowMgr::Instance().IsOpen("GoldItemWindow"));
    ASSERT_NE(win->btnSell, nullptr);
    // The seconds vary, so the reward is checked against its limits: 100 x 10 / 10 = 100 and 100 x
    // 29 / 10 = 290. The value is kept here to compare with what the sale pays.
    const double reward = win->reward;
    EXPECT_GE(reward, 100.0);
    EXPECT_LE(reward, 290.0);
    EXPECT_EQ(win->txtTitle->text, "TREASURE CHEST!");
    EXPECT_NE(win->txtDesc->text.find("treasure chest"), std::string::npos);
    EXPECT_EQ(win->txtCount->text, game::ToolMgr::Instance().ACNum(reward));
    EXPECT_NE(win->imgIcon->sprite, nullptr);

    // If the sale worked the reward out again, it would pay at least 1e6 x 10 / 10 = 1e6 instead
    // of at most 290.
    game::FactoryMgr::Instance().FactorysPerSecondIncome = 1e6;  // a richer mine later changes nothing
    const double before = CurrencyMgr::Instance().Gold();
    win->btnSell->click();
    EXPECT_DOUBLE_EQ(CurrencyMgr::Instance().Gold(), before + reward);
    EXPECT_FALSE(WindowMgr::Instance().IsOpen("GoldItemWindow"));
    win->btnSell->click();  // closed: its button no longer listens
    EXPECT_DOUBLE_EQ(CurrencyMgr::Instance().Gold(), before + reward);
}

TEST_F(DormantWindowsTest, ItemInfoShowsHowAnItemUnlocksAndHidesOnEitherButton) {
    game::ShopMgr::Instance().Init();
    auto tpl = game::LocalAssetMgr::Instance().Load_UIPrefab("ItemInfo");
    ASSERT_NE(tpl, nullptr);
    engine::SceneObject* panel = engine::instantiate(scene(), tpl, nullptr);
    // Hidden first, so that it is OpenInfo that brings the panel up.
    panel->setActive(false);
    game::ItemInfoView view(panel);
    ASSERT_NE(view.btnClose.get(), nullptr);
    ASSERT_NE(view.btnUnLock.get(), nullptr);

    game::RefShop goldRow;
    goldRow.ItemId = 90;
    goldRow.UnLockType = game::UnLockType::Gold;
    goldRow.ItemType = game::ItemType::Boost;
    // Param is the target: it replaces {0} in the description and also appears in the progress
    // text.
    goldRow.Param = 500;
    goldRow.Desc = "Collect {0} cash";
    game::ShopItemInfo goldItem(&goldRow);
    view.OpenInfo(&goldItem);
    EXPECT_TRUE(shown(panel));
    EXPECT_EQ(view.txtDesc->text, "Collect 500 cash");
    EXPECT_NE(view.txtProgress->text.find("500"), std::string::npos);
    view.btnClose->click();
    EXPECT_FALSE(shown(panel));

    // The unlock button buys through the shop (here a time warp for 20 diamonds) and hides the panel.
    game::ShopItemInfo* warp = game::ShopMgr::Instance().GetItemInfo(1);
    ASSERT_NE(warp, nullptr);
    CurrencyMgr::Instance().SetDiamond(50);
    // The same view now takes another item. The purchase leaves 50 - 20 = 30 diamonds.
    view.OpenInfo(warp);
    ASSERT_TRUE(shown(panel));
    view.btnUnLock->click();
    EXPECT_EQ(CurrencyMgr::Instance().Diamond(), 30);
    EXPECT_FALSE(shown(panel));

    // Without the diamonds nothing is paid; the panel still hides.
    view.OpenInfo(warp);
    // Lowered after the panel opened. The 30 diamonds held at opening would have paid for the
    // item, so the refusal shows that the balance is checked on the press.
    CurrencyMgr::Instance().SetDiamond(5);
    view.btnUnLock->click();
    EXPECT_EQ(CurrencyMgr::Instance().Diamond(), 5);
    EXPECT_FALSE(shown(panel));
}

}  // namespace

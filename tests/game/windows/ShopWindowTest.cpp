/*
 * Covers the shop from opening to payment: the cells shown, time warps, boosts, ad removal and
 * diamond packs. Most tests open the window, call a cell's OnClick directly and then compare the
 * wallet in CurrencyMgr, the toasts recorded by MsgTipWindow and the messages counted by BusProbe.
 * Purchases with money pass through IAPWaitWindow, which has to be closed before the coin flight
 * is sent. The last test needs no window and asks ShopItemInfo alone.
 */
#include <string>
#include <vector>

#include "game/core/CurrencyMgr.h"
#include "game/core/TimeMgr.h"
#include "game/economy/FactoryMgr.h"
#include "game/progression/BoostMgr.h"
#include "game/progression/BoostTimer.h"
#include "game/progression/ShopMgr.h"
#include "game/services/IAPManager.h"
#include "game/ui/TopDataWindow.h"
#include "game/windows/IAPWaitWindow.h"
#include "game/windows/MsgTipWindow.h"
#include "game/windows/shop/ShopWindow.h"
#include "tests/game/factory_windows/ShippedWindowFixture.h"

namespace {

using namespace game;
using factory_windows_test::BusProbe;
using factory_windows_test::ShippedWindowFixture;

std::string txt(const engine::ui::Text* t) { return t ? t->text : "<none>"; }

class ShopWindowTest : public ShippedWindowFixture {
protected:
    ShopWindow* openShop() {
        WindowMgr::Instance().OpenWindow<ShopWindow>();
        settle();
        return ShopWindow::Instance();
    }
    // Returns a copy of the toasts recorded so far; an older copy does not grow, so each check
    // asks again.
    std::vector<std::string> shownToasts() const { return MsgTipWindow::Instance().shown; }
};

TEST_F(ShopWindowTest, EveryOpenerShowsTheFourGroupsAndTheBarClosesTheShop) {
    auto* top = TopDataWindow::Instance();
    ASSERT_NE(top, nullptr);
    // Both openers run the same checks. The shop is closed at the end of each pass, so the second
    // opener starts from a closed shop too.
    for (auto* opener : {top->btnAddMoney.get(), top->btnAddDiamond.get()}) {
        SCOPED_TRACE(opener ? opener->object()->path() : "none");
        tap(opener);
        settle();
        ASSERT_TRUE(isOpen("ShopWindow"));
        auto* shop = ShopWindow::Instance();

        // Cells that are not visible are left out, and the rest are compared in order, so an
        // extra, missing or misplaced cell fails.
        std::vector<std::string> warps, boosts, packs, prices;
        for (auto& v : shop->timeWarpGroup->viewList)
            if (v->ItemGO()->treeActive()) warps.push_back(txt(v->txtMul) + " " + txt(v->txtCost));
        for (auto& v : shop->boostGroup->viewList)
            if (v->ItemGO()->treeActive()) boosts.push_back(txt(v->txtMul) + " " + txt(v->txtCost));
        for (auto& v : shop->iapPanel->viewList)
            if (v->ItemGO()->treeActive()) packs.push_back(txt(v->txtTitle) + " " + txt(v->txtCost));
        EXPECT_EQ(warps, (std::vector<std::string>{"1 h 20", "4 h 70", "12 h 180", "24 h 300"}));
        EXPECT_EQ(boosts, (std::vector<std::string>{"x2 15", "x4 30", "x5 60", "x10 100"}));
        EXPECT_EQ(packs, (std::vector<std::string>{"200 $1.99", "550 $4.99", "1.15K $9.99", "2.40K $19.99",
                                                   "6.00K $49.99", "13.00K $99.99"}));
        EXPECT_TRUE(shop->noAdsPanel->noAdsView->go->treeActive());
        EXPECT_EQ(txt(shop->noAdsPanel->noAdsPlusView->txtCost), "$9.99");

        // The currency bar's close button stands for the shop's.
        ASSERT_TRUE(top->btnClose.get() && top->btnClose->object()->treeActive());
        tap(top->btnClose.get());
        settle();
        EXPECT_FALSE(isOpen("ShopWindow"));
    }
}

TEST_F(ShopWindowTest, ATimeWarpPaysItsSecondsOfTheIncomeShownAtTheLastRefresh) {
    // Enough for two warps at 20 diamonds, 120 to 100 to 80, and then too little for the one at
    // 300.
    CurrencyMgr::Instance().SetDiamond(120);
    auto* shop = openShop();
    auto& cell = *shop->timeWarpGroup->viewList.at(0);  // 1 h for 20 diamonds
    // Without income a warp pays nothing, and says so.
    FactoryMgr::Instance().FactorysPerSecondIncome = 0;
    const double before = CurrencyMgr::Instance().Gold();
    cell.OnClick();
    EXPECT_EQ(CurrencyMgr::Instance().Gold(), before);
    // The 20 diamonds are taken even though the warp paid no gold.
    EXPECT_EQ(CurrencyMgr::Instance().Diamond(), 100);
    ASSERT_FALSE(shownToasts().empty());
    EXPECT_EQ(shownToasts().back(), "Get 0 Cash!");

    FactoryMgr::Instance().FactorysPerSecondIncome = 12;
    shop->RefreshList();
    // One hour at 12 a second: 12 * 3600 = 43200, shown as "43.20K".
    EXPECT_EQ(txt(cell.txtTitle), "43.20K");
    // A change of income shows at the next refresh only.
    FactoryMgr::Instance().FactorysPerSecondIncome = 24;
    EXPECT_EQ(txt(cell.txtTitle), "43.20K");

    BusProbe bus;
    // Listening starts after the first warp, so the count below belongs to the second purchase
    // alone.
    bus.listen({SendType::ShowFlyCoin, SendType::UnLockItemSuccess});
    const double gold = CurrencyMgr::Instance().Gold();
    cell.OnClick();
    // The cell still read 43.20K, yet the payment is 24 * 3600 = 86400: the income at the moment
    // of purchase counts, and the label catches up in the refresh that follows.
    EXPECT_EQ(CurrencyMgr::Instance().Gold() - gold, 24.0 * 3600);
    EXPECT_EQ(CurrencyMgr::Instance().Diamond(), 80);
    EXPECT_EQ(bus.count(SendType::ShowFlyCoin), 1);
    EXPECT_EQ(txt(cell.txtTitle), "86.40K") << "the purchase refreshed the list";
    ASSERT_FALSE(shownToasts().empty());
    EXPECT_NE(shownToasts().back().find("86.40K"), std::string::npos);

    // Not enough diamonds: a toast, nothing paid.
    auto& dear = *shop->timeWarpGroup->viewList.at(3);  // 300 diamonds
    dear.OnClick();
    EXPECT_EQ(CurrencyMgr::Instance().Diamond(), 80);
    EXPECT_EQ(shownToasts().back(), "Not much diamonds");
}

TEST_F(ShopWindowTest, ABoostBoughtWithDiamondsRunsAtOnce) {
    CurrencyMgr::Instance().SetDiamond(50);
    auto* shop = openShop();
    BoostInfo* x2 = BoostMgr::Instance().GetInfo(1);
    ASSERT_NE(x2, nullptr);
    // Read before the purchase, because the boost goes into the backpack and straight out again,
    // leaving this number as it was.
    const int backpack = x2->BoostBackpack();
    shop->boostGroup->viewList.at(0)->OnClick();  // x2 30 min for 15 diamonds
    EXPECT_EQ(CurrencyMgr::Instance().Diamond(), 35);
    EXPECT_EQ(x2->BoostBackpack(), backpack) << "into the backpack and used at once";
    auto* timer = BoostMgr::Instance().GetTimer(BoostType::Boost_x2);
    ASSERT_NE(timer, nullptr);
    // TotalTime is compared with the current time stamp, so the remainder is what is left to run:
    // 30 minutes, or 1800 seconds.
    EXPECT_EQ(timer->TotalTime() - TimeMgr::GetTimeStamp(true), 1800) << "the timer gained the boost's time";
    EXPECT_EQ(BoostMgr::Instance().GetTotalMul(), 2.0f);
    EXPECT_NE(shownToasts().back().find("x2 30 min"), std::string::npos);
}

TEST_F(ShopWindowTest, BoughtRemoveAdsProductsLeaveTheShopAtOnce) {
    auto* shop = openShop();
    auto& panel = *shop->noAdsPanel;
    panel.noAdsView->OnClick();
    settle();
    // Buying one product hides its own cell and leaves the other on sale.
    EXPECT_FALSE(panel.noAdsView->go->selfActive()) << "noads is owned";
    EXPECT_TRUE(panel.noAdsPlusView->go->selfActive());
    // The wait window of the first purchase is closed before the second purchase starts.
    IAPWaitWindow::Instance()->OnCloseClick();
    settle();
    panel.noAdsPlusView->OnClick();
    settle();
    EXPECT_FALSE(panel.ItemGO()->selfActive()) << "every ad is removed: the whole panel goes";
}

TEST_F(ShopWindowTest, ADiamondPackClosedWithSuccessFliesDiamondsFromItsCell) {
    auto* shop = openShop();
    BusProbe bus;
    bus.listen({SendType::ShowFlyCoin});
    shop->iapPanel->viewList.at(0)->OnClick();
    settle();
    EXPECT_TRUE(isOpen("IAPWaitWindow"));
    // The diamonds are in the wallet while the wait window is still open. The check is on the full
    // balance, so it relies on the wallet starting empty.
    EXPECT_EQ(CurrencyMgr::Instance().Diamond(), 200);
    EXPECT_EQ(bus.count(SendType::ShowFlyCoin), 0) << "only once the player closes the wait window";
    IAPWaitWindow::Instance()->OnCloseClick();
    EXPECT_EQ(bus.count(SendType::ShowFlyCoin), 1);
}

TEST_F(ShopWindowTest, ItemsWithoutAPriceInDiamondsAreNeverAffordable) {
    struct Case {
        UnLockType type;
        bool affordable;
        const char* log;
    };
    // A type of None counts as affordable, while AD and Task are refused; of these cases, the
    // message is checked for AD alone.
    const Case cases[] = {
        {UnLockType::AD, false, "not define type:AD"},
        {UnLockType::Task, false, nullptr},
        {UnLockType::None, true, nullptr},
    };
    for (const Case& c : cases) {
        RefShop row;
        row.ItemId = 99;
        row.UnLockType = c.type;
        // The info is built from the address of row, so row is declared first and outlives it.
        ShopItemInfo info(&row);
        // The capture has to exist before CanUnLock runs, or the message would be missed.
        engine::LogCapture capture;
        EXPECT_EQ(info.CanUnLock(), c.affordable) << engine::enumName(c.type);
        if (c.log) {
            EXPECT_TRUE(capture.contains(c.log));
        }
    }
}

}  // namespace

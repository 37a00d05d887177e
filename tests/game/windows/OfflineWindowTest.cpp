/*
 * Checks what the offline window pays for each way of leaving it. Each test writes an offer into
 * OfflineMgr, opens the window by name and then calls its click handlers directly, without going
 * through the buttons. The wallet in CurrencyMgr is shared by the passes of a test, so gold is
 * compared as a difference while diamonds are set to a known amount first.
 */
#include <vector>

#include "game/core/CurrencyMgr.h"
#include "game/progression/OfflineMgr.h"
#include "game/windows/MsgTipWindow.h"
#include "game/windows/OfflineWindow.h"
#include "tests/game/factory_windows/ShippedWindowFixture.h"
#include "tests/support/Ads.h"

namespace {

using namespace game;
using factory_windows_test::ShippedWindowFixture;

// The icon counts of the coin flights asked for.
struct FlyRecord {
    // One entry per message whose third argument reads as an int, so a coin flight asked for twice
    // shows as two entries.
    std::vector<int> counts;
    void OnFly(const Args& args) {
        int count = 0;
        if (ArgAt(args, 2, count)) counts.push_back(count);
    }
};

class OfflineWindowTest : public ShippedWindowFixture {
protected:
    // The offer of 300 counted seconds at 12 a second, as the offline manager leaves it.
    OfflineWindow* offer() {
        // The offer is in place before the window opens; 12.0 * 300 gives 3600, which the window
        // shows as "3.60K".
        OfflineMgr::Instance().windowOffTime = 300;
        OfflineMgr::Instance().windowReward = 12.0 * 300;
        WindowMgr::Instance().OpenWindow("OfflineWindow");
        settle();
        return OfflineWindow::Instance();
    }
};

TEST_F(OfflineWindowTest, EachButtonPaysItsMultipleOfTheOfferOnce) {
    struct Case {
        const char* button;
        void (OfflineWindow::*press)();
        // Gold is paid as 1, 2 or 3 times 3600. The last button also takes the price of 50
        // diamonds, so 60 leaves 10.
        double diamondsBefore, paid, diamondsAfter;
        int coins;
    };
    const Case cases[] = {
        {"close", &OfflineWindow::OnCloseClick, 0, 3600, 0, 10},
        {"ad", &OfflineWindow::OnADClick, 0, 7200, 0, 20},
        {"diamonds", &OfflineWindow::OnDiamondClick, 60, 10800, 10, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        CurrencyMgr::Instance().SetDiamond(c.diamondsBefore);
        auto* win = offer();
        ASSERT_NE(win, nullptr);
        EXPECT_EQ(win->txtCount->text, "3.60K");
        EXPECT_EQ(win->txtCost->text, "50");
        FlyRecord fly;
        // The listener points at this local, so it has to be unregistered before the pass ends and
        // fly goes out of scope.
        Send::RegisterMsg(SendType::ShowFlyCoin, Listener<&FlyRecord::OnFly>(&fly));
        const double gold = CurrencyMgr::Instance().Gold();
        (win->*c.press)();
        frames(testing_support::kAdFrames);  // an ad ends some frames later
        // Whatever is pressed next, the offer is spent.
        win->OnCloseClick();
        win->OnADClick();
        frames(2);
        EXPECT_EQ(CurrencyMgr::Instance().Gold() - gold, c.paid);
        EXPECT_EQ(CurrencyMgr::Instance().Diamond(), c.diamondsAfter);
        // Exactly one flight is expected; a second payment from the extra clicks would add an
        // entry.
        EXPECT_EQ(fly.counts, std::vector<int>{c.coins});
        settle();
        EXPECT_FALSE(isOpen("OfflineWindow"));
        Send::UnregisterMsg(SendType::ShowFlyCoin, Listener<&FlyRecord::OnFly>(&fly));
    }
}

TEST_F(OfflineWindowTest, WithoutFiftyDiamondsTheWindowStaysOpenAndSaysWhy) {
    // One diamond short of the price of 50.
    CurrencyMgr::Instance().SetDiamond(49);
    auto* win = offer();
    const double gold = CurrencyMgr::Instance().Gold();
    win->OnDiamondClick();
    settle();
    EXPECT_TRUE(isOpen("OfflineWindow"));
    EXPECT_EQ(CurrencyMgr::Instance().Gold(), gold);
    EXPECT_EQ(CurrencyMgr::Instance().Diamond(), 49);
    EXPECT_EQ(MsgTipWindow::Instance().shown.back(), "Not much diamonds");
    // Every other way out still pays: the window does not close on a tap outside it.
    auto* info = win->windowInfo();
    ASSERT_NE(info, nullptr);
    EXPECT_FALSE(info->closeOnEmpty);
    // The refused purchase has not spent the offer, so closing still pays the single 3600.
    win->OnCloseClick();
    EXPECT_EQ(CurrencyMgr::Instance().Gold() - gold, 3600);
}

}  // namespace

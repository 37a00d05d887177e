/*
 * Drives the oil unlock window through the running game and checks its price text, its purchase
 * and its closing. A test picks a well from the manager's list, hands it to the window, taps a
 * button and then compares the window, the well's state and the diamond balance. The wells, the
 * balance and the window are shared singletons, so cases run within one test must leave the window
 * closed and the well locked for the next.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/ui/Text.h"
#include "game/core/CurrencyMgr.h"
#include "game/economy/OilInfo.h"
#include "game/economy/OilMgr.h"
#include "game/factory_windows/UnlockOilWindow.h"
#include "game/scene/FactoryView.h"
#include "game/scene/FactoryViewMgr.h"
#include "game/scene/FloorUI.h"
#include "game/scene/FloorView.h"
#include "tests/game/factory_windows/ShippedWindowFixture.h"

using namespace game;

namespace {

class UnlockOilWindowTest : public factory_windows_test::ShippedWindowFixture {
protected:
    // Looks the well up by OilID in list 1 and skips null entries; null means there is no list or
    // no match.
    OilInfo* well(int oilID) {
        auto* wells = OilMgr::Instance().GetOilInfos(1);
        if (!wells) return nullptr;
        for (auto* w : *wells)
            if (w && w->OilID == oilID) return w;
        return nullptr;
    }
    // The floor panel gives the window the well, then opens it.
    UnlockOilWindow* open(OilInfo* w) {
        UnlockOilWindow* win = UnlockOilWindow::Instance();
        if (!win) return nullptr;
        win->SetData(w);
        WindowMgr::Instance().OpenWindow<UnlockOilWindow>();
        // Lets the opening finish, so that a tap made right after this call meets a window at
        // rest.
        settle();
        return win;
    }
};

// The first well sits on floor 3: once the floor is built, its panel's oil button opens the window on that well.
TEST_F(UnlockOilWindowTest, FloorPanelOilButtonOpensItOnTheWellWithItsPrice) {
    CurrencyMgr::Instance().SetGold(1e15);
    // Floors are built in order, 1 to 3, and each new-floor window is closed before the next
    // unlock.
    for (int id = 1; id <= 3; ++id) {
        ASSERT_TRUE(floor(1, id)->TryUnlock(true, false)) << id;
        FactoryView* view = FactoryViewMgr::Instance().currentFactoryView;
        ASSERT_NE(view, nullptr);
        // The wait is capped at 600 frames, so a drill that never finishes cannot hang the test.
        for (int i = 0; i < 600 && !view->IsDrillOver(); ++i) frames(1);
        WindowMgr::Instance().CloseWindow("NewFloorWindow");
        settle();
    }
    FloorView* third = FactoryViewMgr::Instance().currentFactoryView->GetFloorViewWithID(3);
    ASSERT_NE(third, nullptr);
    ASSERT_NE(third->floorUI, nullptr);
    ASSERT_NE(third->floorUI->btnOilUnlock, nullptr);
    third->floorUI->btnOilUnlock->click();
    ASSERT_TRUE(isOpen("UnlockOilWindow"));
    UnlockOilWindow* win = UnlockOilWindow::Instance();
    ASSERT_NE(win, nullptr);
    EXPECT_EQ(win->curOilInfo, well(1));
    EXPECT_EQ(win->txtCost->text, "5");
}

TEST_F(UnlockOilWindowTest, PriceIsTheWellsCostAsAPlainNumber) {
    for (auto [oilID, text] : std::vector<std::pair<int, const char*>>{{1, "5"}, {2, "10"}, {3, "20"}}) {
        UnlockOilWindow* win = UnlockOilWindow::Instance();
        ASSERT_NE(win, nullptr);
        win->SetData(well(oilID));
        EXPECT_EQ(win->txtCost->text, text) << oilID;
    }
}

TEST_F(UnlockOilWindowTest, CostButtonBuysAndClosesOrStaysOpenWhenDiamondsAreShort) {
    struct Case {
        double diamonds;
        bool bought;
    };
    // The short case has to come first: 9 diamonds against a cost of 10 leave the well locked,
    // which the next pass asserts before it buys. With 10 the purchase goes through and the
    // balance ends at exactly 0.
    for (const Case c : {Case{9, false}, Case{10, true}}) {
        SCOPED_TRACE(c.diamonds);
        OilInfo* w = well(2);  // costs 10
        ASSERT_NE(w, nullptr);
        ASSERT_EQ(w->State(), OilState::Lock);
        CurrencyMgr::Instance().SetDiamond(c.diamonds);
        UnlockOilWindow* win = open(w);
        ASSERT_NE(win, nullptr);
        const int clicksBefore = clicks();
        tap(win->btnCost);
        EXPECT_EQ(clicks() - clicksBefore, 1);
        EXPECT_EQ(isOpen("UnlockOilWindow"), !c.bought);
        EXPECT_EQ(w->State(), c.bought ? OilState::WaitUnlock : OilState::Lock);
        EXPECT_EQ(CurrencyMgr::Instance().Diamond(), c.bought ? 0.0 : c.diamonds);
        settle();
        if (c.bought) {
            EXPECT_EQ(win->curOilInfo, nullptr) << "the well is let go once closed";
        } else {
            EXPECT_EQ(win->curOilInfo, w);
            // A refused purchase leaves the window up, so it is closed here for the next pass to
            // open it afresh.
            WindowMgr::Instance().CloseWindow<UnlockOilWindow>();
            settle();
        }
    }
}

TEST_F(UnlockOilWindowTest, CloseButtonOnlyCloses) {
    OilInfo* w = well(1);
    CurrencyMgr::Instance().SetDiamond(100);
    UnlockOilWindow* win = open(w);
    ASSERT_NE(win, nullptr);
    const int clicksBefore = clicks();
    tap(win->btnClose);
    EXPECT_EQ(clicks() - clicksBefore, 1);
    // The window stops counting as open at once, while its object and its well are checked only
    // after settling.
    EXPECT_FALSE(isOpen("UnlockOilWindow"));
    settle();
    EXPECT_FALSE(win->object()->selfActive());
    EXPECT_EQ(win->curOilInfo, nullptr);
    EXPECT_EQ(w->State(), OilState::Lock);
    EXPECT_EQ(CurrencyMgr::Instance().Diamond(), 100.0);
}

TEST_F(UnlockOilWindowTest, CostButtonWithoutAWellLogsAndChargesNothing) {
    CurrencyMgr::Instance().SetDiamond(100);
    UnlockOilWindow* win = open(nullptr);
    ASSERT_NE(win, nullptr);
    // Drops what opening without a well may have logged, so the error found below comes from the
    // tap.
    logs.clear();
    tap(win->btnCost);
    EXPECT_TRUE(logs.contains(engine::LogLevel::Error, "UnlockOilWindow"));
    EXPECT_EQ(CurrencyMgr::Instance().Diamond(), 100.0);
    EXPECT_TRUE(isOpen("UnlockOilWindow"));
    for (int id = 1; id <= 3; ++id) EXPECT_EQ(well(id)->State(), OilState::Lock);
}

}  // namespace

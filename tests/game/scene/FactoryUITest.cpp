/*
 * Exercises the panel that offers a factory's next floor: where it sits, which of its two modes it
 * shows, and what its buttons do. A floor with a wait first needs its permit started, then the
 * wait skipped, and only then can it be bought; a floor without one is sold directly, or through a
 * card window. Each purchase starts the drill, and the buttons stay dead until it rests. Tests
 * reach a situation either by setting the floors and redrawing, or by pressing the buttons and
 * running frames until the drill is done.
 */
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/config/RefLanguage.h"
#include "game/core/TimeMgr.h"
#include "game/core/ToolMgr.h"
#include "game/economy/FloorCardMgr.h"
#include "game/factory_windows/FloorCardWindow.h"
#include "game/scene/FactoryUI.h"
#include "game/services/AdManager.h"
#include "game/windows/MsgTipWindow.h"
#include "tests/game/scene/FactoryViewTestSupport.h"
#include "tests/support/Ads.h"

namespace {

using game::FactoryUI;
using game::FloorState;

// A missing reference counts as hidden, so a panel part that was not bound fails a check instead
// of crashing.
bool shown(const engine::Ref<engine::SceneObject>& o) { return o && o->selfActive(); }

// Factory 1 with unlock waits: floor 3 waits 90 minutes, floor 4 waits 25 hours, floor 7 waits 30 minutes.
class FactoryUITest : public scene_test::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        addWorld(100, 1, 2);
        addFactory(1, game::FactoryType::Mining, {0, 0, 90, 1500, 0, 0, 30, 0, 0, 0});
        addFactory(2);
        addProducts();
        // The floor template has to be written before start() builds the views.
        writeTemplate("Prefab/Floor/Floor_1", scene_test::floorTemplate("Floor_1"));
    }
    void start(int built, double gold) {
        // Economy first, then the cash, then the views, so the panel is drawn for the first time
        // with the gold the test asked for.
        startEconomy(built);
        game::CurrencyMgr::Instance().SetGold(gold);
        startViews();
        ASSERT_NE(current(), nullptr);
        ui = current()->GetFactoryUI();
        ASSERT_NE(ui, nullptr);
        testing_support::startAds([this] { frames(1); });
    }
    void watchAd() {
        testing_support::watchAd([this] { frames(1); });
    }
    // Jumps to a number of built floors without buying anything, so neither cash nor the drill
    // plays a part. The panel then offers the floor after them: redraw(2) offers floor 3.
    void redraw(int built) {
        build(1, built);
        ui->RefreshUI();
    }
    std::vector<std::string>& toasts() { return game::MsgTipWindow::Instance().shown; }
    // A label that is not bound yields a text no check expects, so the comparison fails and prints
    // it.
    std::string txt(const engine::Ref<engine::ui::Text>& t) { return t ? t->text : "<none>"; }
    std::string cost(double c) { return game::ToolMgr::Instance().ACNum(c, false, 3); }

    FactoryUI* ui = nullptr;
};

TEST_F(FactoryUITest, PanelSitsAtTheSlotOfTheOfferedFloor) {
    start(0, 0.0);
    struct Case {
        int k;
        float y;
    };
    // Floors within a group of five are 0.447 apart: floor 5 is at 7.28 - 4 × 0.447 = 5.492, and
    // floor 10 at 4.66 - 4 × 0.447 = 2.872.
    for (const Case c : std::vector<Case>{{1, 7.28f}, {5, 5.492f}, {6, 4.66f}, {10, 2.872f}}) {
        SCOPED_TRACE(c.k);
        EXPECT_NEAR(FactoryUI::PanelY(c.k), c.y, 1e-4f);
        redraw(c.k - 1);
        EXPECT_EQ(ui->GetFloorInfo(), &floor(c.k));
        const glm::vec3 p = ui->Trans()->localPosition();
        EXPECT_NEAR(p.y, c.y, 1e-4f);
        EXPECT_FLOAT_EQ(p.x, 0.14f);
        EXPECT_FLOAT_EQ(p.z, -11.14f);
        EXPECT_TRUE(ui->ItemGO()->selfActive());
    }
    // Slot 6 sits 0.447 × 5 + 0.385 below slot 1.
    EXPECT_NEAR(FactoryUI::PanelY(1) - FactoryUI::PanelY(6), 0.447f * 5 + 0.385f, 1e-5f);
    // With all ten floors built there is nothing left to offer, so the panel drops its floor and
    // hides.
    redraw(10);
    EXPECT_EQ(ui->GetFloorInfo(), nullptr);
    EXPECT_FALSE(ui->ItemGO()->selfActive());
}

// Price panel or permit panel by the offered floor's state and wait.
TEST_F(FactoryUITest, PanelModeFollowsTheFloorStateAndItsWait) {
    start(2, 1e9);
    game::FloorInfo& f = floor(3);
    ASSERT_FLOAT_EQ(f.TotalUnlockTime, 90.0f);
    struct Case {
        const char* what;
        FloorState state;
        float wait;
        bool price, permitPanel, permit, pending;
    };
    // In the Lock state the wait decides between price and permit. Once the wait is over the state
    // decides alone: the last row still has 90 minutes set and shows the price.
    const std::vector<Case> cases = {
        {"lock, no wait", FloorState::Lock, 0.0f, true, false, false, false},
        {"lock with a wait", FloorState::Lock, 90.0f, false, true, true, false},
        {"wait running", FloorState::WaitCutDown, 90.0f, false, true, false, true},
        {"wait over", FloorState::CompleteCutDown, 90.0f, true, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Both markers are cleared by hand, so what one row switched on cannot be taken for the
        // result of the next.
        ui->BuildingPermit->setActive(false);
        ui->BuildingPermitPending->setActive(false);
        f.State = c.state;
        f.TotalUnlockTime = c.wait;
        ui->RefreshUI();
        EXPECT_EQ(shown(ui->Lock), c.price);
        EXPECT_EQ(shown(ui->TimeLock), c.permitPanel);
        EXPECT_EQ(shown(ui->BuildingPermit), c.permit);
        EXPECT_EQ(shown(ui->BuildingPermitPending), c.pending);
        if (c.price) {
            EXPECT_EQ(txt(ui->txtCost), cost(f.GetUnlockCost()));
        }
        if (c.permit) {
            EXPECT_EQ(txt(ui->txtBuildingCost), cost(f.GetUnlockCost()));
        }
    }
    // The first floor costs nothing.
    redraw(0);
    // The free floor shows a word here, not a formatted zero.
    EXPECT_EQ(txt(ui->txtCost), game::RefLanguage::GetValue("Free"));
    EXPECT_EQ(txt(ui->TextEfficiency), game::RefLanguage::GetValue("PERMIT PENDING"));
}

TEST_F(FactoryUITest, CountdownShowsWholeHoursMinutesAndSeconds) {
    struct Case {
        double seconds;
        const char* text;
    };
    // Hours are not folded into days, so 90000 seconds read 25:00:00. Fractions are cut, not
    // rounded (59.9 gives 59), and a time already past stays at zero.
    for (const Case c : std::vector<Case>{{5400, "1:30:00"},
                                          {90000, "25:00:00"},
                                          {86399, "23:59:59"},
                                          {59.9, "0:00:59"},
                                          {0, "0:00:00"},
                                          {-3, "0:00:00"}})
        EXPECT_EQ(FactoryUI::CountdownText(c.seconds), c.text) << c.seconds;

    // Through the permit button: the wait starts and its countdown is drawn at once.
    start(2, 1e9);
    // Two built floors offer floor 3 with its 90 minutes, three offer floor 4 with 1500 minutes,
    // which is 25 hours.
    for (const auto& [built, text] : std::vector<std::pair<int, std::string>>{{2, "1:30:00"}, {3, "25:00:00"}}) {
        SCOPED_TRACE(text);
        redraw(built);
        ASSERT_TRUE(shown(ui->BuildingPermit));
        ui->btnBuilding->click();
        EXPECT_EQ(floor(built + 1).State, FloorState::WaitCutDown);
        EXPECT_TRUE(shown(ui->BuildingPermitPending));
        EXPECT_FALSE(shown(ui->BuildingPermit));
        // Read right after the click with no frame in between, so the full wait is still on the
        // clock.
        EXPECT_EQ(txt(ui->txtTime), text);
        EXPECT_EQ(txt(ui->txtSkipCost), cost(floor(built + 1).GetSkipUnlockTimeCost()));
    }
}

// Short of cash: only the toast. With cash: the floor is built, the panel hides while the drill runs, and
// nothing can be bought until the drill rests.
TEST_F(FactoryUITest, BuyingNeedsCashAndARestingDrill) {
    // The first floor is free, so floor 2 is the earliest one that can be refused for lack of
    // cash. It has no wait, so the price button applies directly.
    start(1, 0.0);
    ui->btnUnlock->click();
    ASSERT_FALSE(toasts().empty());
    EXPECT_EQ(toasts().back(), "Not much cash");
    EXPECT_EQ(floor(2).State, FloorState::Lock);

    game::CurrencyMgr::Instance().SetGold(1e9);
    ui->btnUnlock->click();
    EXPECT_EQ(floor(2).State, FloorState::Unlock);
    EXPECT_FALSE(ui->ItemGO()->selfActive());
    ASSERT_FALSE(current()->IsDrillOver());

    // Pressed during the run (the panel redrawn for floor 3 and shown again by hand): nothing happens.
    const double gold = game::CurrencyMgr::Instance().Gold();
    const size_t toastCount = toasts().size();
    ui->SetData(current());
    ASSERT_EQ(ui->GetFloorInfo(), &floor(3));
    // Floor 3 has a wait, so this button would normally start its permit. State, gold and toasts
    // are all compared, since a press could leave its mark in any of them.
    ui->btnBuilding->click();
    ui->btnUnlock->click();
    EXPECT_EQ(floor(3).State, FloorState::Lock);
    EXPECT_EQ(game::CurrencyMgr::Instance().Gold(), gold);
    EXPECT_EQ(toasts().size(), toastCount);
}

// The price button of an upper floor first offers its card; the floor is built when a card is claimed there.
TEST_F(FactoryUITest, UpperFloorWithACardOpensTheCardWindowFirst) {
    // The real card window, from the shipped template.
    for (const char* t : {"ui/Win_FloorCardWindow.json", "ui/Prefab/WindowClose.json"}) {
        // Read in binary and copied whole, so the window is built from the same bytes that ship.
        std::ifstream in(std::string(STRATA_ASSETS_DIR) + "/" + t, std::ios::binary);
        write(t, std::string(std::istreambuf_iterator<char>(in), {}));
    }
    start(4, 1e12);
    // Floor 5 has no card: built at once.
    ASSERT_EQ(game::FloorCardMgr::Instance().GetInfo(5), nullptr);
    ui->btnUnlock->click();
    EXPECT_EQ(floor(5).State, FloorState::Unlock);
    EXPECT_FALSE(game::FloorCardWindow::IsOpen());
    // Steps until the drill rests, at most 100 times, so a drill that never stops fails the checks
    // below instead of hanging the test.
    for (int i = 0; i < 100 && !current()->IsDrillOver(); ++i) frames(1, 0.1);
    // No redraw is asked for here: the panel moves on to the next floor by itself once the drill
    // is done.
    ASSERT_EQ(ui->GetFloorInfo(), &floor(6));
    ASSERT_NE(game::FloorCardMgr::Instance().GetInfo(6), nullptr);
    const double gold = game::CurrencyMgr::Instance().Gold();
    ui->btnUnlock->click();
    ASSERT_TRUE(game::FloorCardWindow::IsOpen());
    game::FloorCardWindow* win = game::FloorCardWindow::Instance();
    ASSERT_NE(win, nullptr);
    EXPECT_EQ(win->cardInfo, game::FloorCardMgr::Instance().GetInfo(6));
    // Opening the window neither builds nor charges; both happen on the claim.
    EXPECT_EQ(floor(6).State, FloorState::Lock);
    EXPECT_EQ(game::CurrencyMgr::Instance().Gold(), gold);

    // Turn the free card, buy another pick with an ad, claim: the floor is built, marked as ad-chosen.
    ASSERT_EQ(win->view1List.size(), 4u);
    // The order matters: the first pick is free, and the second card can be turned only after the
    // ad has been watched to its end.
    win->view1List[0]->btnClick->click();
    win->btnAd->click();
    watchAd();
    win->view1List[1]->btnClick->click();
    win->btnClaim->click();
    EXPECT_FALSE(game::FloorCardWindow::IsOpen());
    EXPECT_EQ(floor(6).State, FloorState::Unlock);
    EXPECT_TRUE(floor(6).IsAdUnlock);
    EXPECT_LT(game::CurrencyMgr::Instance().Gold(), gold);
}

// The permit's wait is skipped by a rewarded ad or by diamonds (a toast when short of them); neither while the
// drill runs.
TEST_F(FactoryUITest, SkippingTheWaitByAdOrDiamonds) {
    start(2, 1e12);
    auto* ads = game::ZarnGames::AdManager::Instance();
    ui->btnBuilding->click();
    ASSERT_EQ(floor(3).State, FloorState::WaitCutDown);

    game::CurrencyMgr::Instance().SetDiamond(0);
    // With no diamonds the press only brings the toast, and the wait goes on.
    ui->btnSkip->click();
    EXPECT_EQ(toasts().back(), "Not much diamonds");
    EXPECT_EQ(floor(3).State, FloorState::WaitCutDown);

    const double price = floor(3).GetSkipUnlockTimeCost();
    // One diamond more than the price, so the single one left over shows that exactly the price
    // was taken.
    game::CurrencyMgr::Instance().SetDiamond(price + 1);
    ui->btnSkip->click();
    EXPECT_EQ(floor(3).State, FloorState::CompleteCutDown);
    EXPECT_EQ(game::CurrencyMgr::Instance().Diamond(), 1);
    // Skipping the wait does not build the floor; it brings back the price panel, and the floor
    // must still be bought.
    EXPECT_TRUE(shown(ui->Lock));

    // Floor 4's wait, skipped by an ad.
    ui->btnUnlock->click();
    ASSERT_EQ(floor(3).State, FloorState::Unlock);
    for (int i = 0; i < 100 && !current()->IsDrillOver(); ++i) frames(1, 0.1);
    ASSERT_TRUE(current()->IsDrillOver());
    ASSERT_EQ(ui->GetFloorInfo(), &floor(4));
    ui->btnBuilding->click();
    ASSERT_EQ(floor(4).State, FloorState::WaitCutDown);
    // Later checks compare with this count, so the requests before it do not matter.
    const int adsBefore = ads->rewardRequests;
    ui->btnAD->click();
    EXPECT_EQ(ads->rewardRequests, adsBefore + 1);
    EXPECT_EQ(ads->lastAdType, game::ZarnGames::AdType::skip_unlock_time);
    EXPECT_EQ(floor(4).State, FloorState::WaitCutDown);  // until the ad pays
    watchAd();
    EXPECT_EQ(floor(4).State, FloorState::CompleteCutDown);

    // While the drill runs neither skip does anything.
    ui->btnUnlock->click();
    ASSERT_FALSE(current()->IsDrillOver());
    // The panel hides during the run, so it is pointed at floor 5 by hand to have live buttons to
    // press.
    ui->SetData(current());
    ASSERT_EQ(ui->GetFloorInfo(), &floor(5));
    // Floor 5 has no wait in this factory, so one is made up: the state, a length of 30 minutes
    // and a start of now, which leaves it far from ending by itself.
    floor(5).State = FloorState::WaitCutDown;
    floor(5).TotalUnlockTime = 30.0f;
    floor(5).SetUnlockTime(game::TimeMgr::GetTimeStamp(true));
    ui->btnAD->click();
    ui->btnSkip->click();
    // Still just the one request made for floor 4, so the press during the run asked for no ad.
    EXPECT_EQ(ads->rewardRequests, adsBefore + 1);
    EXPECT_EQ(floor(5).State, FloorState::WaitCutDown);
}

}  // namespace

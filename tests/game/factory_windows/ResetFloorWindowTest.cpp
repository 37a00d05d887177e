/*
 * Opens the prestige window on floors of a started economy and checks its texts, its badge and
 * what its two buttons do. Each test prepares a floor through the fixture, hands it to the window
 * after opening, then clicks buttons directly and reads back the floor, the ad request counter,
 * the played sounds and the window state. Closing is animated, so tests that reopen the window or
 * check that its object is hidden let frames pass first.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "game/core/SettingsMgr.h"
#include "game/factory_windows/ResetFloorWindow.h"
#include "game/services/AdManager.h"
#include "tests/game/factory_windows/ProgressWindowFixture.h"
#include "tests/support/Ads.h"

namespace {

using game::FloorInfo;
using game::ResetFloorWindow;
using game::WindowMgr;
using game::ZarnGames::AdManager;
using game::ZarnGames::AdType;

constexpr int kGerman = 15;  // the language number of German

class ResetFloorWindowTest : public progress_windows_test::ProgressWindowFixture {
protected:
    // Floor `floorID` of factory 1, built to the top level at the given prestige stage.
    FloorInfo& floor(int floorID, int prestige) {
        // The lookup result is dereferenced unchecked, so `floorID` has to exist in factory 1. The
        // reference is to the manager's own floor, so changes made through it are what the window
        // and later calls see.
        FloorInfo& f = *game::FactoryMgr::Instance().GetFloorInfoFromID(1, floorID);
        f.State = game::FloorState::Unlock;
        f.SetLevel(25);
        f.SetPrestigeLv(prestige);
        f.RefreshData();
        return f;
    }
    // The window opened for `f` the way the floor panel opens it.
    ResetFloorWindow* openFor(FloorInfo* f) {
        // The window is opened before it has a floor; SetData then fills it. A null `f` is passed
        // on as it is, which the last test relies on.
        WindowMgr::Instance().OpenWindow<ResetFloorWindow>();
        ResetFloorWindow* win = ResetFloorWindow::Instance();
        if (win) win->SetData(f);
        return win;
    }
    static std::string badge(const ResetFloorWindow& w) {
        // A missing icon or sprite gives an empty name, so the comparison fails instead of the
        // test crashing.
        return w.imgIcon && w.imgIcon->sprite ? w.imgIcon->sprite->name : "";
    }
};

TEST_F(ResetFloorWindowTest, ShowsTheStageTheNextStageAndWhatItAdds) {
    struct Case {
        int prestige;
        const char *cur, *next, *profit, *guard, *badge;
    };
    // The expected gains belong to the next stage n: profit is (2^n - 1) * 100% and guard defense
    // n * 100%. From stage 2, n = 3 gives 700% and 300%; from stage 9, n = 10 gives 102300% and
    // 1000%. The badge number is n too.
    const std::vector<Case> cases = {
        {0, "Stage 0 - MAX", "Stage 1", "Profit + 100%", "Guard Defense + 100%", "ranking1"},
        {1, "Stage 1 - MAX", "Stage 2", "Profit + 300%", "Guard Defense + 200%", "ranking2"},
        {2, "Stage 2 - MAX", "Stage 3", "Profit + 700%", "Guard Defense + 300%", "ranking3"},
        {9, "Stage 9 - MAX", "Stage 10", "Profit + 102300%", "Guard Defense + 1000%", "ranking10"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.prestige);
        ResetFloorWindow* win = openFor(&floor(10, c.prestige));
        ASSERT_NE(win, nullptr);
        EXPECT_EQ(win->txtCurStage->text, c.cur);
        EXPECT_EQ(win->txtNextStage->text, c.next);
        EXPECT_EQ(win->txtProfit->text, c.profit);
        EXPECT_EQ(win->txtGuard->text, c.guard);
        EXPECT_EQ(badge(*win), c.badge);
        // All cases share floor 10 and one window, so each pass closes it and waits before the
        // next opening.
        win->btnClose->click();
        settle();
    }
}

// The texts are looked up in the language table; the MAX word too.
TEST_F(ResetFloorWindowTest, TextsFollowTheLanguage) {
    game::SettingsMgr::SetCurLang(kGerman);
    ResetFloorWindow* win = openFor(&floor(3, 0));
    ASSERT_NE(win, nullptr);
    EXPECT_EQ(win->txtCurStage->text, "Phase 0 - MAX");
    EXPECT_EQ(win->txtProfit->text, "Gewinn + 100%");
}

// The window shows the floor as it was when opened.
TEST_F(ResetFloorWindowTest, DoesNotFollowTheFloorWhileOpen) {
    FloorInfo& f = floor(3, 0);
    ResetFloorWindow* win = openFor(&f);
    ASSERT_NE(win, nullptr);
    f.SetPrestigeLv(2);
    frames(5);
    // Reading the live prestige of 2 would give "Stage 3" and "ranking3" here.
    EXPECT_EQ(win->txtNextStage->text, "Stage 1");
    EXPECT_EQ(badge(*win), "ranking1");
}

TEST_F(ResetFloorWindowTest, TheAdRaisesThePrestigePlaysTheEffectAndCloses) {
    FloorInfo& f = floor(3, 1);
    // Registered before the click and unregistered by its destructor, so it hears the message sent
    // when the ad pays.
    progress_windows_test::FlyResetProbe fly;
    auto* ads = AdManager::Instance();
    testing_support::startAds([this] { frames(1); });
    const int adsBefore = ads->rewardRequests;
    ResetFloorWindow* win = openFor(&f);
    ASSERT_NE(win, nullptr);
    ASSERT_TRUE(isOpen("ResetFloorWindow"));

    win->btnReset->click();
    EXPECT_EQ(f.PrestigeLv(), 1) << "nothing before the ad pays";
    testing_support::watchAd([this] { frames(1); });

    EXPECT_EQ(ads->rewardRequests, adsBefore + 1);
    EXPECT_EQ(ads->lastAdType, AdType::Prestige);
    EXPECT_EQ(f.PrestigeLv(), 2);
    EXPECT_EQ(f.Level(), 1);
    // Comparing the whole list also catches a second message or one carrying another floor.
    EXPECT_EQ(fly.floors, std::vector<FloorInfo*>{&f});
    EXPECT_EQ(plays("Click"), 1);
    EXPECT_EQ(plays("Upgrade"), 1);
    EXPECT_FALSE(isOpen("ResetFloorWindow"));
    // The window counts as closed at once, but its object stays active until the closing animation
    // ends.
    settle();
    EXPECT_FALSE(win->object()->selfActive());
}

TEST_F(ResetFloorWindowTest, CloseButtonOnlyCloses) {
    FloorInfo& f = floor(3, 1);
    ResetFloorWindow* win = openFor(&f);
    ASSERT_NE(win, nullptr);
    const int adsBefore = AdManager::Instance()->rewardRequests;
    win->btnClose->click();
    EXPECT_EQ(plays("Click"), 1);
    EXPECT_FALSE(isOpen("ResetFloorWindow"));
    EXPECT_EQ(f.PrestigeLv(), 1);
    EXPECT_EQ(f.Level(), 25);
    EXPECT_EQ(AdManager::Instance()->rewardRequests, adsBefore);
    // The buttons are unhooked while closed and hooked once again on the next opening.
    EXPECT_EQ(win->btnReset->listenerCount(), 0u);
    settle();
    openFor(&f);
    EXPECT_EQ(win->btnReset->listenerCount(), 1u);
    EXPECT_EQ(win->btnClose->listenerCount(), 1u);
}

// Opened without a floor: the template's texts stay and the ad button does nothing at all.
TEST_F(ResetFloorWindowTest, WithoutAFloorTheTextsStayAndTheAdButtonDoesNothing) {
    ResetFloorWindow* win = openFor(nullptr);
    ASSERT_NE(win, nullptr);
    const std::string before = win->txtProfit->text;
    const int adsBefore = AdManager::Instance()->rewardRequests;
    win->btnReset->click();
    EXPECT_EQ(win->txtProfit->text, before);
    EXPECT_EQ(AdManager::Instance()->rewardRequests, adsBefore);
    // The button is silent as well, so the click sound must come after the check for a floor.
    EXPECT_EQ(plays("Click"), 0);
    EXPECT_TRUE(isOpen("ResetFloorWindow"));
}

}  // namespace

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/ui/Text.h"
#include "game/config/RefLanguage.h"
#include "game/core/TimeMgr.h"
#include "game/economy/DrillInfo.h"
#include "game/economy/DrillMgr.h"
#include "game/factory_windows/NewDrillWindow.h"
#include "game/ui/MainWindow.h"
#include "game/ui/TopPanelProxy.h"
#include "tests/game/factory_windows/ShippedWindowFixture.h"

using namespace game;

namespace {

using factory_windows_test::BusProbe;

class NewDrillWindowTest : public factory_windows_test::ShippedWindowFixture {
protected:
    DrillInfo& second() { return *DrillMgr::Instance().GetDrillFromID(1); }
    NewDrillWindow* window() { return NewDrillWindow::Instance(); }
    static bool shown(engine::Component* c) { return c && c->object()->selfActive(); }
    int events(const std::string& id) const {
        int n = 0;
        for (auto& e : app->engine().analytics().events()) n += e.id == id;
        return n;
    }
    // The wait started so long ago that `left` seconds of it remain.
    void leaveOfTheWait(int64_t left) {
        second().SetUnlockTime(TimeMgr::GetTimeStamp(true) - (DrillMgr::TOTAL_UNLOCK_TIME - left));
    }
    // The first floor gives the factory an income, which brings the top panel up.
    void firstFloor() {
        ASSERT_TRUE(floor(1, 1)->TryUnlock(true, false));
        for (int i = 0; i < 600 && !isOpen("NewFloorWindow"); ++i) frames(1);
        WindowMgr::Instance().CloseWindow("NewFloorWindow");
        settle();
    }
    // The top panel's new-drill button, as the player presses it.
    void pressTopPanelDrill() {
        MainWindow* main = MainWindow::Instance();
        ASSERT_NE(main, nullptr);
        ASSERT_NE(main->topPanelProxy.get(), nullptr);
        engine::ui::Button* btn = main->topPanelProxy->btnNewDrill;
        ASSERT_NE(btn, nullptr);
        ASSERT_TRUE(btn->clickable()) << "the top panel offers the drill";
        btn->click();
        frames(3);
    }
};

// The whole offer: shown at game start while drill 1 is Lock, start begins the wait and closes; the top panel
// opens it on the time with "Sure", which only closes; the ad button comes in the last five hours, its reward
// turns the open window to the claim state, and claiming flies the camera to the drill.
TEST_F(NewDrillWindowTest, FollowsTheDrillFromTheOfferThroughTheWaitToTheClaim) {
    firstFloor();
    BusProbe bus;
    bus.listen({SendType::MoveCameraToDrill});
    FactoryMgr::Instance().SetCurrentFloor(5);
    DrillMgr::Instance().StartBattle();
    ASSERT_TRUE(isOpen("NewDrillWindow"));
    NewDrillWindow* win = window();
    ASSERT_NE(win, nullptr);
    EXPECT_EQ(win->nextDrillInfo, &second());
    EXPECT_TRUE(shown(win->txtDes));
    EXPECT_FALSE(shown(win->unlockRT));
    EXPECT_FALSE(shown(win->btnUnlock));
    EXPECT_EQ(win->txtBtnDes->text, RefLanguage::GetValue("Start"));
    EXPECT_EQ(win->sureRT->anchoredPosition, glm::vec2(0.0f, 123.0f));
    settle();

    int clicksBefore = clicks();
    tap(win->btnSure);
    EXPECT_EQ(clicks() - clicksBefore, 1);
    EXPECT_TRUE(DrillMgr::Instance().IsShowDrill());
    EXPECT_EQ(second().State, DrillState::WaitUnlock);
    EXPECT_EQ(events("new_drill:start"), 1);
    EXPECT_FALSE(isOpen("NewDrillWindow"));
    settle();

    pressTopPanelDrill();
    ASSERT_TRUE(isOpen("NewDrillWindow"));
    EXPECT_FALSE(shown(win->txtDes));
    EXPECT_TRUE(shown(win->unlockRT));
    EXPECT_EQ(win->txtUnlockTime->text, "24:00:00");
    EXPECT_EQ(win->txtBtnDes->text, RefLanguage::GetValue("Sure"));
    EXPECT_FALSE(shown(win->btnUnlock));
    settle();
    tap(win->btnSure);
    EXPECT_FALSE(isOpen("NewDrillWindow"));
    EXPECT_EQ(second().State, DrillState::WaitUnlock) << "Sure only closes";
    EXPECT_EQ(events("new_drill:start"), 1);
    settle();

    // The once-a-second refresh on both sides of the five-hour mark.
    pressTopPanelDrill();
    struct Mark {
        int64_t left;
        const char* time;
        bool ad;
        float sureX;
    };
    for (const Mark m : {Mark{18001, "05:00:01", false, 0.0f}, Mark{18000, "05:00:00", true, 162.37f}}) {
        SCOPED_TRACE(m.time);
        leaveOfTheWait(m.left);
        Send::SendMsg(SendType::DrillUnlockTimeChange);
        EXPECT_EQ(win->txtUnlockTime->text, m.time);
        EXPECT_EQ(shown(win->btnUnlock), m.ad);
        EXPECT_EQ(win->sureRT->anchoredPosition, glm::vec2(m.sureX, 123.0f));
    }
    settle();

    const int adsBefore = rewardAds();
    tap(win->btnUnlock);
    frames(testing_support::kAdFrames);
    EXPECT_EQ(rewardAds() - adsBefore, 1);
    EXPECT_EQ(ZarnGames::AdManager::Instance()->lastAdType, ZarnGames::AdType::UnlockNewDrill);
    EXPECT_EQ(second().State, DrillState::Unlock);
    EXPECT_TRUE(isOpen("NewDrillWindow")) << "the window stays for the claim";
    EXPECT_EQ(win->txtUnlockTime->text, RefLanguage::GetValue("Complete!"));
    EXPECT_EQ(win->txtBtnDes->text, RefLanguage::GetValue("Get"));
    EXPECT_FALSE(shown(win->btnUnlock));
    EXPECT_EQ(win->sureRT->anchoredPosition, glm::vec2(0.0f, 123.0f));
    settle();

    second().SetDrillUnlock(false);  // claimed only by the button, as after a wait that ran out
    tap(win->btnSure);
    EXPECT_TRUE(second().DrillUnlock());
    EXPECT_EQ(bus.count(SendType::MoveCameraToDrill), 1);
    EXPECT_EQ(events("new_drill:complete"), 1);
    EXPECT_FALSE(isOpen("NewDrillWindow"));
}

TEST_F(NewDrillWindowTest, WaitRunningOutWhileOpenTurnsItToTheClaim) {
    firstFloor();
    second().TryUnlock();
    pressTopPanelDrill();
    NewDrillWindow* win = window();
    ASSERT_NE(win, nullptr);
    ASSERT_TRUE(isOpen("NewDrillWindow"));
    EXPECT_EQ(win->txtBtnDes->text, RefLanguage::GetValue("Sure"));
    leaveOfTheWait(0);
    frames(70);  // the drill checks its wait once a second
    EXPECT_EQ(second().State, DrillState::Unlock);
    EXPECT_EQ(win->txtUnlockTime->text, RefLanguage::GetValue("Complete!"));
    EXPECT_EQ(win->txtBtnDes->text, RefLanguage::GetValue("Get"));
}

TEST_F(NewDrillWindowTest, WithoutADrillItLogsAndTheButtonsOnlyCloseIt) {
    BusProbe bus;
    bus.listen({SendType::MoveCameraToDrill, SendType::UnlockNewDrill});
    WindowMgr::Instance().OpenWindow<NewDrillWindow>();
    NewDrillWindow* win = window();
    ASSERT_NE(win, nullptr);
    logs.clear();
    win->SetData(nullptr);
    EXPECT_TRUE(logs.contains(engine::LogLevel::Error, "Next DrillInfo is null!"));
    settle();

    // An ad reward reaching the window without a drill changes nothing.
    win->OnADClick();
    EXPECT_EQ(second().State, DrillState::Lock);
    EXPECT_TRUE(isOpen("NewDrillWindow"));

    settle();
    const int clicksBefore = clicks();
    tap(win->btnSure);
    EXPECT_EQ(clicks() - clicksBefore, 1);
    EXPECT_TRUE(DrillMgr::Instance().IsShowDrill());
    EXPECT_FALSE(isOpen("NewDrillWindow"));
    EXPECT_EQ(second().State, DrillState::Lock);
    EXPECT_TRUE(bus.seen.empty());
}

}  // namespace

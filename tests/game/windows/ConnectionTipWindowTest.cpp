/*
 * Drives the connection reminder through its buttons with a faked connection state, and checks
 * when it may close and what a close leaves behind. The fixture opens the window and swaps its
 * internet check for the test's own online flag, so a test changes the connection by setting that
 * flag before a click. A counted close is then looked for in the window's count, in the local save
 * and among the events gathered from both analytics paths.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "game/core/LocalSave.h"
#include "game/services/MobileAnalyticsMgr.h"
#include "game/windows/ConnectionTipWindow.h"
#include "tests/support/GameFixture.h"

namespace {

using game::ConnectionTipWindow;
using game::WindowMgr;

class ConnectionTipWindowTest : public testing_support::GameFixture {
protected:
    ConnectionTipWindow* win() { return WindowMgr::Instance().GetWindow<ConnectionTipWindow>(); }
    ConnectionTipWindow* open() {
        WindowMgr::Instance().OpenWindow<ConnectionTipWindow>();
        auto* w = win();
        // The check reads online through this whenever it is called, so a test can flip the
        // connection while the window is open.
        if (w) w->hasInternet = [this] { return online; };
        return w;
    }
    bool isOpen() const { return WindowMgr::Instance().IsOpen("ConnectionTipWindow"); }
    bool panelShown() { return win()->tip->selfActive(); }
    // The events sent for the reminder: the analytics design ids in order, then the mobile analytics events
    // as "id=Count" (waiting for their service or sent).
    std::vector<std::string> closeEvents() const {
        std::vector<std::string> out;
        // rfind from position 0 can match only at the start, which makes this a prefix test:
        // "close_network_window:2" passes.
        for (auto& e : eng->analytics().events())
            if (e.id.rfind("close_network_window", 0) == 0) out.push_back(e.id);
        auto mobile = [&](const std::string& id, const game::ZarnGames::Bundles::Internal::EventDict& params) {
            for (auto& [name, value] : params)
                if (name == "Count") out.push_back(id + "=" + value);
        };
        auto& m = game::ZarnGames::Bundles::Internal::MobileAnalyticsMgr::Instance();
        // Events still waiting are listed before those the service already has, so an event is
        // found at either stage.
        for (auto& [id, params] : m.storedComplexEvent) mobile(id, params);
        for (auto& e : eng->services().mobileAnalytics().events()) mobile(e.id, e.params);
        return out;
    }
    bool online = true;
};

TEST_F(ConnectionTipWindowTest, ClosingWhileOnlineCountsSavesAndReports) {
    auto* w = open();
    ASSERT_NE(w, nullptr);
    ASSERT_NE(w->btnTip, nullptr);
    ASSERT_NE(w->tip, nullptr);
    ASSERT_NE(w->btnCloseTip, nullptr);
    EXPECT_TRUE(panelShown());
    w->btnCloseTip->click();
    EXPECT_FALSE(isOpen());
    EXPECT_FALSE(panelShown());
    // The default of -1 tells a key that was never written from a stored 0.
    EXPECT_EQ(game::LocalSave::GetInt(w->CLOSE_NETWORK_COUNT, -1), 1);

    open();
    EXPECT_TRUE(panelShown());  // every opening shows the panel again
    w->btnCloseTip->click();
    EXPECT_FALSE(isOpen());
    EXPECT_EQ(w->CloseCount(), 2);
    EXPECT_EQ(game::LocalSave::GetInt("CLOSE_NETWORK_COUNT", -1), 2);
    EXPECT_EQ(closeEvents(), (std::vector<std::string>{"close_network_window:1", "close_network_window:2",
                                                       "close_network_window=1", "close_network_window=2"}));
}

TEST_F(ConnectionTipWindowTest, OfflineTheReminderCannotBeClosed) {
    online = false;
    auto* w = open();
    ASSERT_NE(w, nullptr);
    w->btnCloseTip->click();
    EXPECT_FALSE(panelShown());
    EXPECT_TRUE(isOpen());  // only the reminder icon remains
    EXPECT_EQ(w->CloseCount(), 0);
    // A refused close must leave no key at all, not even a saved zero.
    EXPECT_FALSE(game::LocalSave::HasKey("CLOSE_NETWORK_COUNT"));
    w->btnTip->click();
    EXPECT_TRUE(panelShown());
    EXPECT_TRUE(isOpen());
    EXPECT_TRUE(closeEvents().empty());

    // Back online, the icon closes the reminder without counting.
    online = true;
    w->btnCloseTip->click();
    ASSERT_FALSE(isOpen());
    open();
    w->btnTip->click();
    EXPECT_FALSE(isOpen());
    EXPECT_EQ(w->CloseCount(), 1);
    // One counted close gives two entries, one design event and one mobile event; the icon's close
    // added neither.
    EXPECT_EQ(closeEvents().size(), 2u);
    // Listeners only while open.
    EXPECT_EQ(w->btnTip->listenerCount(), 0u);
    EXPECT_EQ(w->btnCloseTip->listenerCount(), 0u);
}

TEST_F(ConnectionTipWindowTest, TheCountContinuesFromTheSave) {
    game::LocalSave::SetInt("CLOSE_NETWORK_COUNT", 5);
    auto* w = open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->CloseCount(), 5);
    w->btnCloseTip->click();
    EXPECT_EQ(game::LocalSave::GetInt("CLOSE_NETWORK_COUNT", -1), 6);
    // With 5 already saved, the next close is number 6 in the save and in the event id alike.
    EXPECT_EQ(closeEvents().front(), "close_network_window:6");
}

}  // namespace

/*
 * Shows the offline reminder and decides whether a click may dismiss it. Both click handlers ask
 * HasInternet: online they close the window, offline they only show or hide the panel. Closing by
 * the panel's button is also counted, saved and reported to analytics, while closing by the icon
 * is not.
 */
#include "game/windows/ConnectionTipWindow.h"

#include "engine/Engine.h"
#include "game/core/LocalSave.h"
#include "game/core/Util.h"
#include "game/services/ConnectionMgr.h"
#include "game/services/SDKBundle.h"

namespace game {

STRATA_REGISTER_WINDOW(ConnectionTipWindow);

namespace {
constexpr int kTipListener = 1;
constexpr int kCloseTipListener = 2;
constexpr const char* kCloseEvent = "close_network_window";
}  // namespace

void ConnectionTipWindow::SetCloseCount(int value) {
    m_closeCount = value;
    LocalSave::SetInt(CLOSE_NETWORK_COUNT, m_closeCount);
}

void ConnectionTipWindow::InitCtrl() {
    m_closeCount = LocalSave::GetInt(CLOSE_NETWORK_COUNT, 0);
    btnTip = Util::GetChildControl<engine::ui::Button>(object(), "Root/btnTip");
    tip = object()->find("Root/Tip");
    btnCloseTip = Util::GetChildControl<engine::ui::Button>(object(), "Root/Tip/bg/btnClose");
}

// The panel's close button hides it before the window closes, so it has to be shown again for the
// next opening.
void ConnectionTipWindow::OnPreOpen() { Util::SetExpandActive(tip, true); }

void ConnectionTipWindow::InitMsg() {
    if (btnTip) btnTip->addListener(this, kTipListener, [this] { OnTipClick(); });
    if (btnCloseTip) btnCloseTip->addListener(this, kCloseTipListener, [this] { OnCloseTipClick(); });
}

void ConnectionTipWindow::ClearMsg() {
    if (btnTip) btnTip->removeListener(this, kTipListener);
    if (btnCloseTip) btnCloseTip->removeListener(this, kCloseTipListener);
}

// The hasInternet hook, when set, overrides the real check. With neither a hook nor a connection
// manager the device counts as online, so the reminder can still be closed.
bool ConnectionTipWindow::HasInternet() const {
    if (hasInternet) return hasInternet();
    auto* connection = ConnectionMgr::Instance();
    return !connection || connection->HasInternet();
}

void ConnectionTipWindow::OnTipClick() {
    if (HasInternet())
        WindowMgr::Instance().CloseWindow<ConnectionTipWindow>();
    else
        Util::SetExpandActive(tip, true);
}

void ConnectionTipWindow::OnCloseTipClick() {
    Util::SetExpandActive(tip, false);
    if (!HasInternet()) return;  // offline the reminder icon stays: the game behind waits
    // Counted before the reports, so both carry the new total: after 2 earlier closes, 3 is saved
    // and sent.
    SetCloseCount(CloseCount() + 1);
    ZarnGames::SDKBundle::TrackCustomEvent(kCloseEvent, {static_cast<int64_t>(CloseCount())});
    ZarnGames::SDKBundle::TrackMobileAnalyticsCustomEvent(kCloseEvent, "Count", static_cast<int64_t>(CloseCount()));
    WindowMgr::Instance().CloseWindow<ConnectionTipWindow>();
}

}  // namespace game

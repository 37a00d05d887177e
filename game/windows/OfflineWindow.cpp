/*
 * Pays the offline earnings in one of three ways: once for closing, twice for a watched ad, three
 * times for diamonds. Each way ends in Collect, where the `collected` flag lets an offer pay a
 * single time. adPlaying keeps the ad and diamond buttons idle while an ad runs, but not the close
 * button. OnPreOpen takes the amount from OfflineMgr and resets both flags.
 */
#include "game/windows/OfflineWindow.h"

#include "engine/Engine.h"
#include "game/core/CurrencyMgr.h"
#include "game/core/Send.h"
#include "game/core/SettingsMgr.h"
#include "game/core/ToolMgr.h"
#include "game/core/Util.h"
#include "game/progression/OfflineMgr.h"
#include "game/services/AdManager.h"
#include "game/ui/FxCoinProxy.h"
#include "game/windows/MsgTipWindow.h"

namespace game {

STRATA_REGISTER_WINDOW(OfflineWindow);

namespace {
constexpr int kCloseListener = 1;
constexpr int kADListener = 2;
constexpr int kDiamondListener = 3;
}  // namespace

void OfflineWindow::InitCtrl() {
    engine::SceneObject* go = object();
    btnClose = Util::GetChildControl<engine::ui::Button>(go, "Root/BG/btnClose");
    txtCount = Util::GetChildControl<engine::ui::Text>(go, "Root/BG/missionsBg/txtCount");
    btnAD = Util::GetChildControl<engine::ui::Button>(go, "Root/BG/btnAD");
    btnDiamond = Util::GetChildControl<engine::ui::Button>(go, "Root/BG/btnDiamond");
    txtCost = Util::GetChildControl<engine::ui::Text>(go, "Root/BG/btnDiamond/txt");
}

void OfflineWindow::InitMsg() {
    if (btnClose) btnClose->addListener(this, kCloseListener, [this] { OnCloseClick(); });
    if (btnAD) btnAD->addListener(this, kADListener, [this] { OnADClick(); });
    if (btnDiamond) btnDiamond->addListener(this, kDiamondListener, [this] { OnDiamondClick(); });
}

void OfflineWindow::ClearMsg() {
    if (btnClose) btnClose->removeListener(this, kCloseListener);
    if (btnAD) btnAD->removeListener(this, kADListener);
    if (btnDiamond) btnDiamond->removeListener(this, kDiamondListener);
}

void OfflineWindow::OnPreOpen() {
    // A new offer replaces one still open.
    reward = OfflineMgr::Instance().windowReward;
    collected = false;
    adPlaying = false;
    if (txtCount) txtCount->text = ToolMgr::Instance().ACNum(reward, false, 3);
    if (txtCost) txtCost->text = std::to_string(diamondCost);
}

// Pays the reward times `mul`: a reward of 500 with mul 3 adds 1500 coins. The coin effect gets 10
// * mul, here 30, whatever the sum paid.
void OfflineWindow::Collect(int mul) {
    if (collected) return;
    // Set before the coins are added, so a further call set off by the payment finds the offer
    // closed.
    collected = true;
    SettingsMgr::Instance().PlaySound(SoundType::Collect);
    CurrencyMgr::Instance().AddCoin(reward * mul);
    Send::SendMsg(SendType::ShowFlyCoin, MakeArgs(CurrencyType::Cash, FxCoinProxy::UiWorldOf(object()), 10 * mul));
}

void OfflineWindow::OnCloseClick() {
    // Also during an ad: the ad's late end then finds the offer paid.
    Collect(1);
    SettingsMgr::Instance().PlaySound(SoundType::Click);
    WindowMgr::Instance().CloseWindow<OfflineWindow>();
}

void OfflineWindow::OnADClick() {
    SettingsMgr::Instance().PlaySound(SoundType::Click);
    if (collected || adPlaying) return;
    auto* ads = ZarnGames::AdManager::Instance();
    if (!ads) return;
    // Set before the ad is requested, so a callback that comes during the call is not overwritten
    // afterwards.
    adPlaying = true;
    // The callbacks may outlive the window; the Ref then yields null and they do nothing.
    engine::Ref<OfflineWindow> self(this);
    ads->ShowRewardAD(
        ZarnGames::AdType::offline,
        [self] {
            if (auto* win = self.get()) win->SuccessAD();
        },
        [self] {
            // Without a reward the offer stays open, and both the ad and the diamonds can be tried
            // again.
            if (auto* win = self.get()) win->adPlaying = false;
        });
}

void OfflineWindow::SuccessAD() {
    adPlaying = false;
    // Returns before CloseWindow too, as the click that paid the offer has already closed the
    // window.
    if (collected) return;
    Collect(2);
    WindowMgr::Instance().CloseWindow<OfflineWindow>();
}

void OfflineWindow::OnDiamondClick() {
    SettingsMgr::Instance().PlaySound(SoundType::Click);
    // Checked before the diamonds are taken: the same test inside Collect would come after the
    // charge and leave the player without coins.
    if (collected || adPlaying) return;
    // A balance equal to the cost is enough and goes down to zero.
    if (CurrencyMgr::Instance().Diamond() >= diamondCost) {
        CurrencyMgr::Instance().AddDiamond(-diamondCost);
        Collect(3);
        WindowMgr::Instance().CloseWindow<OfflineWindow>();
    } else {
        // Nothing is paid and the window stays open, so the ad or the plain reward can still be
        // chosen.
        MsgTipWindow::ShowTip("Not much diamonds");
    }
}

}  // namespace game

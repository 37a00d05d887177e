/*
 * Lays out the drill offer from the state of one DrillInfo and gives the main button the action
 * that state allows. SetData stores the drill and calls Refresh, which sets the whole window;
 * RefreshTime redoes the time text, the ad button and the main button's place, so a time message
 * needs no full redraw. The two messages and both buttons are listened to between InitMsg and
 * ClearMsg.
 */
#include "game/factory_windows/NewDrillWindow.h"

#include <string>

#include "engine/log/Log.h"
#include "game/config/RefLanguage.h"
#include "game/core/SettingsMgr.h"
#include "game/core/Util.h"
#include "game/economy/DrillInfo.h"
#include "game/economy/DrillMgr.h"
#include "game/services/AdManager.h"
#include "game/services/SDKBundle.h"

namespace game {

STRATA_REGISTER_WINDOW(NewDrillWindow);

namespace {
constexpr int kSureListener = 1;
constexpr int kADListener = 2;

// Switches the control's whole object, not just the component; a control the template lacks is
// skipped.
void show(engine::Component* c, bool on) {
    if (c) Util::SetExpandActive(c->object(), on);
}
void setText(engine::ui::Text* t, const std::string& s) {
    if (t) t->text = s;
}
}  // namespace

void NewDrillWindow::InitCtrl() {
    btnSure = Util::GetChildControl<engine::ui::Button>(object(), "Root/btnSure");
    unlockRT = Util::GetChildControl<engine::ui::RectTransform>(object(), "Root/UnlockTime");
    txtDes = Util::GetChildControl<engine::ui::Text>(object(), "Root/txtDes");
    txtUnlockTime = Util::GetChildControl<engine::ui::Text>(object(), "Root/UnlockTime/txtTime");
    txtBtnDes = Util::GetChildControl<engine::ui::Text>(object(), "Root/btnSure/txtStart");
    btnUnlock = Util::GetChildControl<engine::ui::Button>(object(), "Root/btnAD");
    sureRT = Util::GetChildControl<engine::ui::RectTransform>(object(), "Root/btnSure");
}

void NewDrillWindow::InitMsg() {
    if (btnSure) btnSure->addListener(this, kSureListener, [this] { OnSureClick(); });
    if (btnUnlock) btnUnlock->addListener(this, kADListener, [this] { OnADClick(); });
    Send::RegisterMsg(SendType::DrillUnlockTimeChange, Listener<&NewDrillWindow::OnDrillUnlockTimeChange>(this));
    Send::RegisterMsg(SendType::UnlockNewDrill, Listener<&NewDrillWindow::OnUnlockNewDrill>(this));
}

// Each removal names the same owner and id, or the same method, as its registration in InitMsg; a
// listener added there needs its counterpart here.
void NewDrillWindow::ClearMsg() {
    if (btnSure) btnSure->removeListener(this, kSureListener);
    if (btnUnlock) btnUnlock->removeListener(this, kADListener);
    Send::UnregisterMsg(SendType::DrillUnlockTimeChange, Listener<&NewDrillWindow::OnDrillUnlockTimeChange>(this));
    Send::UnregisterMsg(SendType::UnlockNewDrill, Listener<&NewDrillWindow::OnUnlockNewDrill>(this));
}

void NewDrillWindow::SetData(DrillInfo* drillInfo) {
    nextDrillInfo = drillInfo;
    Refresh();
}

void NewDrillWindow::SetSureX(float x) {
    if (sureRT) sureRT->anchoredPosition = glm::vec2(x, SURE_Y);
}

// Without a drill the window keeps whatever it showed before. Otherwise both paths set the
// description and the time block, since the previous refresh may have been for another state.
void NewDrillWindow::Refresh() {
    if (!nextDrillInfo) {
        engine::logError("Next DrillInfo is null!");
        return;
    }
    if (nextDrillInfo->State == DrillState::Lock) {
        show(btnUnlock, false);
        show(txtDes, true);
        show(unlockRT, false);
        setText(txtBtnDes, RefLanguage::GetValue("Start"));
        SetSureX(SURE_X_CENTRED);
        return;
    }
    // RefreshTime places the buttons for the two remaining states. Lock has returned above, so
    // "Sure" is left for WaitUnlock.
    RefreshTime();
    show(txtDes, false);
    show(unlockRT, true);
    setText(txtBtnDes, RefLanguage::GetValue(nextDrillInfo->State == DrillState::Unlock ? "Get" : "Sure"));
}

void NewDrillWindow::RefreshTime() {
    if (!nextDrillInfo) return;
    if (nextDrillInfo->State == DrillState::Unlock) {
        show(btnUnlock, false);
        setText(txtUnlockTime, RefLanguage::GetValue("Complete!"));
        SetSureX(SURE_X_CENTRED);
        return;
    }
    const bool showAD = nextDrillInfo->IsShowUnlockButton();
    show(btnUnlock, showAD);
    setText(txtUnlockTime, nextDrillInfo->GetUnlockTimeDes());
    // With the ad button shown the main button moves to x = 162.37; without it, it returns to x =
    // 0, so it does not stay shifted once the ad button goes.
    SetSureX(showAD ? SURE_X_BESIDE_AD : SURE_X_CENTRED);
}

void NewDrillWindow::OnADClick() {
    SettingsMgr::Instance().PlaySound(SoundType::Click);
    auto* ads = ZarnGames::AdManager::Instance();
    if (!ads) return;
    // The drill is read when the reward lands, through a weak reference: a reward after the game's scene went
    // away (or without a drill) changes nothing.
    engine::Ref<NewDrillWindow> self(this);
    ads->ShowRewardAD(ZarnGames::AdType::UnlockNewDrill, [self] {
        if (auto* w = self.get(); w && w->nextDrillInfo) w->nextDrillInfo->TryADUnlock();
    });
}

// The drill display is switched on by a click in any state, even when no drill is set, and the
// window closes in each case.
void NewDrillWindow::OnSureClick() {
    DrillMgr::Instance().SetIsShowDrill(true);
    SettingsMgr::Instance().PlaySound(SoundType::Click);
    if (nextDrillInfo) {
        // The state is read once, so a change made by TryUnlock cannot run on into the claim
        // within the same click.
        switch (nextDrillInfo->State) {
        case DrillState::Lock:
            ZarnGames::SDKBundle::TrackCustomEvent("new_drill", {std::string("start")});
            nextDrillInfo->TryUnlock();
            break;
        case DrillState::Unlock:
            nextDrillInfo->SetDrillUnlock(true);
            // Sent after SetDrillUnlock, so the camera is asked to move once the claim has been
            // made.
            Send::SendMsg(SendType::MoveCameraToDrill);
            ZarnGames::SDKBundle::TrackCustomEvent("new_drill", {std::string("complete")});
            break;
        case DrillState::WaitUnlock: break;
        }
    }
    WindowMgr::Instance().CloseWindow<NewDrillWindow>();
}

}  // namespace game

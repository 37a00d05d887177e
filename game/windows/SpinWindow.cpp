/*
 * Runs the spin wheel from the button press to the payment. A press uses a free spin or asks for
 * an ad, and both ways lead to StartSpin, where SpinMgr draws the prize before the wheel moves;
 * the tween merely brings the drawn sector to the top. OnSpinEnd then has SpinMgr pay the pending
 * prize and sends the flying icons. The tween handle and waitingForAd_ together keep a second spin
 * from starting, and the wheel's rotation is changed through SetWheelAngle so that the sectors
 * follow it.
 */
#include "game/windows/SpinWindow.h"

#include <cmath>
#include <memory>
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/log/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/config/LangProxy.h"
#include "game/config/RefEnums.h"
#include "game/core/CurrencyMgr.h"
#include "game/core/Send.h"
#include "game/core/SettingsMgr.h"
#include "game/core/Util.h"
#include "game/progression/SpinMgr.h"
#include "game/services/AdManager.h"
#include "game/ui/FxCoinProxy.h"

namespace game {

STRATA_REGISTER_WINDOW(SpinWindow);

namespace {
constexpr int kCloseListener = 1;
constexpr int kSpinListener = 2;
// Cash flies as a fixed number of icons, whatever the amount.
constexpr int kCashIcons = 20;
}  // namespace

void SpinWindow::InitCtrl() {
    engine::SceneObject* go = object();
    btnSpin = Util::GetChildControl<engine::ui::Button>(go, "Root/BG/btnHire");
    btnClose = Util::GetChildControl<engine::ui::Button>(go, "Root/BG/btnClose");
    txtPlus = Util::GetChildControl<engine::ui::Text>(go, "Root/BG/txtPlus");
    txtSpin = Util::GetChildControl<engine::ui::Text>(go, "Root/BG/btnHire/Text");
    imgAd = Util::GetChildControl<engine::ui::Image>(go, "Root/BG/btnHire/imgAd");
    spinParent = go->find("Root/BG/spinBg");
    engine::SceneObject* wheel = spinParent.get();
    if (!wheel) {
        engine::logError("spinParent is null!");
        return;
    }
    // Emptied first, so running this again does not list the sectors twice. The children's order
    // under the wheel decides which slot each one shows.
    viewList.clear();
    for (size_t i = 0; i < wheel->childCount(); ++i) viewList.emplace_back(wheel->child(i));
}

void SpinWindow::InitMsg() {
    if (btnClose) btnClose->addListener(this, kCloseListener, [this] { OnCloseClick(); });
    if (btnSpin) btnSpin->addListener(this, kSpinListener, [this] { OnSpinClick(); });
    Send::RegisterMsg(SendType::SpinCountChange, Listener<&SpinWindow::OnSpinCountChange>(this));
    Send::RegisterMsg(SendType::FirstSoldierReward, Listener<&SpinWindow::OnFirstSoldierReward>(this));
}

void SpinWindow::ClearMsg() {
    if (btnClose) btnClose->removeListener(this, kCloseListener);
    if (btnSpin) btnSpin->removeListener(this, kSpinListener);
    Send::UnregisterMsg(SendType::SpinCountChange, Listener<&SpinWindow::OnSpinCountChange>(this));
    Send::UnregisterMsg(SendType::FirstSoldierReward, Listener<&SpinWindow::OnFirstSoldierReward>(this));
}

// Slots and the button's label are read afresh from SpinMgr on opening.
void SpinWindow::OnPreOpen() {
    RefreshList();
    RefreshButton();
}

void SpinWindow::OnClose() {
    fillTW.kill();
    BaseWindow::OnClose();
}

// Spreads the slots evenly, clockwise from the top. With 8 slots the step is -45 degrees: slot 0
// stands at 0, slot 1 at -45 and slot 7 at -315. Sectors beyond the number of slots are hidden,
// and with no slots the division is not reached.
void SpinWindow::RefreshList() {
    const auto& infos = SpinMgr::Instance().infoList;
    const size_t n = infos.size();
    for (size_t i = 0; i < viewList.size(); ++i) {
        if (i < n)
            viewList[i].SetData(&infos[i], -360.0f / static_cast<float>(n) * static_cast<float>(i));
        else
            viewList[i].Clear();
    }
    // SetData changed the sectors' angles, so they are placed again for the rotation the wheel
    // already has.
    SetWheelAngle(wheelAngle_);
}

// The label and the ad mark change together: "Free" without the mark while free spins remain,
// "SPIN" with it once they are used up.
void SpinWindow::RefreshButton() {
    const bool free = SpinMgr::Instance().FreeSpinsLeft() > 0;
    // Through the label's language proxy, so it follows a language change while the window is open.
    auto* proxy = txtSpin ? Util::AddMissingComponent<LangProxy>(txtSpin->object()) : nullptr;
    if (proxy) proxy->SetData(free ? "Free" : "SPIN");
    if (imgAd) Util::SetExpandActive(imgAd->object(), !free);
}

void SpinWindow::OnSpinClick() {
    // A press during a turn or while an ad is pending is dropped before the click sound.
    if (IsSpinning() || waitingForAd_) return;
    SettingsMgr::Instance().PlaySound(SoundType::Click);
    // UseFreeSpin both takes a spin and tells whether there was one, so no separate count check is
    // needed.
    if (SpinMgr::Instance().UseFreeSpin()) {
        StartSpin();
        return;
    }
    // Set before the ad is asked for, so that a callback running at once clears the flag instead
    // of having it set after it. The callbacks hold a Ref because the window may be gone when the
    // ad ends.
    waitingForAd_ = true;
    engine::Ref<SpinWindow> self(this);
    ZarnGames::AdManager::Instance()->ShowRewardAD(
        ZarnGames::AdType::spin,
        [self] {
            if (auto* w = self.get()) w->SuccessAD();
        },
        [self] {
            // A failed or skipped ad turns nothing; the button takes a new try.
            if (auto* w = self.get()) w->waitingForAd_ = false;
        });
}

void SpinWindow::SuccessAD() {
    waitingForAd_ = false;
    StartSpin();
}

// The prize is settled by Draw; nothing in the turn below can change it.
void SpinWindow::StartSpin() {
    const int index = SpinMgr::Instance().Draw();
    engine::logInfo("Get Spin: " + std::to_string(index));
    // A free spin may just have been used, so the label can change before the wheel starts.
    RefreshButton();
    if (!hasOpen) {
        // The window went while the ad played: the prize is paid without the turn rather than lost.
        OnSpinEnd(index);
        return;
    }
    // Turning the wheel by the opposite of a sector's angle brings that sector to the top: a
    // sector at -90 needs a rotation of 90. If no sector shows the drawn slot the target stays 0.
    float target = 0.0f;
    for (const SpinView& v : viewList)
        if (v.spinInfo && v.spinInfo->refSpin && v.spinInfo->refSpin->Index == index) target = -v.angle;
    // From the wheel's rotation read as 0..360, so every spin turns forwards at least three times.
    const float current = std::fmod(std::fmod(wheelAngle_, 360.0f) + 360.0f, 360.0f);
    // Same position on screen, smaller number. The double fmod also handles negative angles: 1170
    // becomes 90, and -30 becomes 330.
    SetWheelAngle(current);
    // The current angle cancels out, so the end is target + 1080. With the wheel at 90 and a
    // target of 45 it ends at 1125, which looks the same as 45.
    const float end = current + (target - current + kFullTurns);
    engine::Ref<SpinWindow> self(this);
    // The tween reads and writes the angle through a Ref and is bound to the window. The drawn
    // index travels with the completion callback, so the payment does not depend on where the
    // wheel appears to stop.
    spinTweener = engine::tween::to([self] { return self ? self->wheelAngle_ : 0.0f; },
                                    [self](float z) {
                                        if (auto* w = self.get()) w->SetWheelAngle(z);
                                    },
                                    end, kSpinTime)
                      .boundTo(this)
                      .onComplete([self, index] {
                          if (auto* w = self.get()) w->OnSpinEnd(index);
                      });
}

// Reached when the turn completes, or straight from StartSpin when the window is closed.
void SpinWindow::OnSpinEnd(int index) {
    // Cleared before the early returns, so IsSpinning no longer blocks the buttons whichever way
    // this method ends.
    spinTweener = {};
    SpinMgr& mgr = SpinMgr::Instance();
    const SpinInfo* info = mgr.GetSpinInfo(index);
    if (!info) {
        engine::logError("error SpinInfo index:" + std::to_string(index));
        return;
    }
    const bool diamond = info->refSpin->RewardType == RewardType::Diamond;
    // Read before PayPending settles the prize, since the icons below still need the amount.
    const double amount = mgr.PendingValue();
    if (!mgr.PayPending()) return;  // already paid (the game was restarted in between)
    const glm::vec3 from = FxCoinProxy::UiWorldOf(spinParent.get());
    // Sent after the payment succeeded. A diamond prize of 5 sends 5 icons, while cash sends the
    // fixed 20.
    Send::SendMsg(SendType::ShowFlyCoin, MakeArgs(diamond ? CurrencyType::Diamond : CurrencyType::Cash, from,
                                                  diamond ? static_cast<int32_t>(amount) : kCashIcons));
    Send::SendMsg(SendType::AddSpinCount);
}

// Stores the angle even without a wheel object, then turns the wheel and repositions the sectors.
// The radius is half the wheel's width; without a RectTransform it is 0, which puts the sectors at
// the centre. The tween calls this on its steps, so it should stay cheap.
void SpinWindow::SetWheelAngle(float z) {
    wheelAngle_ = z;
    engine::SceneObject* wheel = spinParent.get();
    if (!wheel) return;
    wheel->transform().setLocalEuler({0.0f, 0.0f, z});
    auto* rect = wheel->get<engine::ui::RectTransform>();
    const float radius = rect ? rect->size().x * 0.5f : 0.0f;
    for (SpinView& v : viewList) v.Place(z, radius);
}

void SpinWindow::OnCloseClick() {
    // Tested here as well as in CloseWindow, so a refused press makes no click sound. Waiting for
    // an ad does not block closing; StartSpin deals with a window that has closed by then.
    if (IsSpinning()) return;
    SettingsMgr::Instance().PlaySound(SoundType::Click);
    WindowMgr::Instance().CloseWindow<SpinWindow>();
}

void SpinWindow::CloseWindow() {
    if (IsSpinning()) return;
    BaseWindow::CloseWindow();
}

}  // namespace game

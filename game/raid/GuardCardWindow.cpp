/*
 * Deals up to three cards cloned from one template and lets the player reveal them one at a time,
 * with an ad between reveals. OnPreOpen fills the cards, and a ChooseSoldierCar message leads
 * OnChooseSoldierCar to lock the remaining ones and swap the hint for the buttons. The ad's
 * callback unlocks them again. IsChoose tells whether the current turn is spent, while ChooseCount
 * counts the choices since opening and limits the ad offers.
 */
#include "game/raid/GuardCardWindow.h"

#include "engine/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "game/core/SettingsMgr.h"
#include "game/core/Util.h"
#include "game/raid/ChooseSoldierWindow.h"
#include "game/raid/GuardCarMgr.h"
#include "game/raid/RaidWindowUtil.h"
#include "game/services/AdManager.h"

namespace game {

STRATA_REGISTER_WINDOW(GuardCardWindow);

using raid_ui::objectOf;

namespace {
constexpr int kAdListener = 1;
constexpr int kClaimListener = 2;
}  // namespace

bool GuardCardWindow::IsOpen() { return WindowMgr::Instance().IsOpen(kName); }

void GuardCardWindow::InitCtrl() {
    engine::SceneObject* go = object();
    btnAD = Util::GetChildControl<engine::ui::Button>(go, "Root/BtnLayout/btnAds");
    btnClaim = Util::GetChildControl<engine::ui::Button>(go, "Root/BtnLayout/btnClaim");
    txtSelect = go->find("Root/txtSelect");
    cardTemplate = go->find("Root/cards/GuardCard");
    Util::SetExpandActive(cardTemplate, false);
}

void GuardCardWindow::InitMsg() {
    if (btnAD) btnAD->addListener(this, kAdListener, [this] { OnAdClick(); });
    if (btnClaim) btnClaim->addListener(this, kClaimListener, [this] { OnClaimClick(); });
    Send::RegisterMsg(SendType::ChooseSoldierCar, Listener<&GuardCardWindow::OnChooseSoldierCar>(this));
}

void GuardCardWindow::ClearMsg() {
    if (btnAD) btnAD->removeListener(this, kAdListener);
    if (btnClaim) btnClaim->removeListener(this, kClaimListener);
    Send::UnregisterMsg(SendType::ChooseSoldierCar, Listener<&GuardCardWindow::OnChooseSoldierCar>(this));
}

void GuardCardWindow::OnPreOpen() {
    ChooseCount = 0;
    IsChoose = false;
    for (int i = 0; i < length; ++i) {
        // Cards are cloned only while the list is too short and reused on later openings. A
        // missing template or a failed clone ends the deal with fewer cards.
        if (static_cast<size_t>(i) >= itemProxyList.size()) {
            if (!cardTemplate) break;
            engine::SceneObject* go =
                engine::cloneObject(engine::Engine::current().scene(), *cardTemplate, cardTemplate->parent());
            if (!go) break;
            itemProxyList.push_back(std::make_unique<GuardCardItemView>(go));
        }
        itemProxyList[static_cast<size_t>(i)]->SetData(GuardCarMgr::Instance().GetCardReward(), i);
    }
    RefreshTip();
}

void GuardCardWindow::OnClose() {
    GuardCarMgr::Instance().ClearCarReward();
    // The views stay in the list for the next opening; only their data is dropped.
    for (auto& card : itemProxyList) card->ClearData();
    BaseWindow::OnClose();
}

void GuardCardWindow::OnChooseSoldierCar(const Args&) {
    IsChoose = true;
    ++ChooseCount;
    SetOpenCards(false);
    RefreshTip();
}

void GuardCardWindow::SetOpenCards(bool on) {
    for (auto& card : itemProxyList)
        if (!card->isChoose) card->SetInteractable(on);
}

void GuardCardWindow::RefreshTip() {
    Util::SetExpandActive(objectOf(btnClaim), IsChoose);
    // With a length of 3, counts 1 and 2 offer another ad, while 3 leaves Claim alone. After an ad
    // IsChoose is false, so both buttons hide and the hint returns.
    Util::SetExpandActive(objectOf(btnAD), IsChoose && ChooseCount < length);
    Util::SetExpandActive(txtSelect, !IsChoose);
}

void GuardCardWindow::OnAdClick() {
    SettingsMgr::Instance().PlaySound(SoundType::Click);
    auto* ads = ZarnGames::AdManager::Instance();
    if (!ads) return;
    engine::Ref<GuardCardWindow> self(this);
    ads->ShowRewardAD(ZarnGames::AdType::GuardianCard, [self] {
        auto* win = self.get();
        // The callback can run after the window has closed, so a turn is granted only while it is
        // open. ChooseCount is left alone, which keeps the limit across ads.
        if (!win || !win->hasOpen) return;
        win->IsChoose = false;
        win->RefreshTip();
        win->SetOpenCards(true);
    });
}

void GuardCardWindow::OnClaimClick() {
    SettingsMgr::Instance().PlaySound(SoundType::Click);
    auto& windows = WindowMgr::Instance();
    windows.OpenWindow<ChooseSoldierWindow>();
    windows.CloseWindow("TopDataWindow");
    windows.CloseWindow<GuardCardWindow>();
}

}  // namespace game

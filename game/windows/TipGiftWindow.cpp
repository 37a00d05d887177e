/*
 * Offers a randomly drawn gift card that can be taken once, at its plain value with OK or
 * multiplied after a rewarded ad. OpenWindow(TipInfo*) draws the card and its reward before the
 * window opens, OnPreOpen resets the state of the offer and starts the delay that holds back the
 * OK button, and Refresh shows the card. Both payments meet in CollectReward, while closing takes
 * nothing; these exits share collected_, so the first one wins. openSerial_ ties an ad's callbacks
 * to the opening that asked for it.
 */
#include "game/windows/TipGiftWindow.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "engine/log/Log.h"
#include "engine/routine/Routine.h"
#include "game/config/RefGiftCard.h"
#include "game/core/CurrencyMgr.h"
#include "game/core/Send.h"
#include "game/core/ToolMgr.h"
#include "game/progression/TipGiftCardMgr.h"
#include "game/progression/TipGiftInfo.h"
#include "game/services/AdManager.h"

namespace game {

STRATA_REGISTER_WINDOW(TipGiftWindow);

namespace {

constexpr int kAdListener = 3;

// Writes the label only when the text differs, and accepts a missing label.
void setText(engine::ui::Text* text, const std::string& value) {
    if (text && text->text != value) text->text = value;
}

// Lets a missing control pass as a null object, so callers need no test of their own.
engine::SceneObject* objectOf(engine::Component* c) { return c ? c->object() : nullptr; }

}  // namespace

void TipGiftWindow::InitCtrl() {
    // The base class goes first: btnOK, hidden further down, is not looked up in this method.
    TipInfoWindow::InitCtrl();
    engine::SceneObject* go = object();
    imgRewardIcon = Util::GetChildControl<engine::ui::Image>(go, "Root/BG/imgRewardIcon");
    imgCountIcon = Util::GetChildControl<engine::ui::Image>(go, "Root/BG/txtCount/Image");
    imgADCountIcon = Util::GetChildControl<engine::ui::Image>(go, "Root/BG/btnAD/txtCount/Image");
    txtDesc = Util::GetChildControl<engine::ui::Text>(go, "Root/BG/txtDesc");
    txtRewardCount = Util::GetChildControl<engine::ui::Text>(go, "Root/BG/txtCount");
    btnAD = Util::GetChildControl<engine::ui::Button>(go, "Root/BG/btnAD");
    imgAD = Util::GetChildControl<engine::ui::Image>(go, "Root/BG/btnAD/layout/imgAd");
    txtAdMul = Util::GetChildControl<engine::ui::Text>(go, "Root/BG/btnAD/layout/txt");
    txtADReward = Util::GetChildControl<engine::ui::Text>(go, "Root/BG/btnAD/txtCount");
    SR = go->find("Root/BG/SR");
    contentRT = go->find("Root/BG/SR/content");
    imgIconTemplate = go->find("Root/BG/SR/content/imgIcon");
    // The template stays hidden; RefreshGuardians makes copies of it.
    Util::SetExpandActive(imgIconTemplate, false);
    // The label is built from adMul, the factor CollectReward receives after an ad, so the promise
    // and the payment cannot drift apart.
    setText(txtAdMul, "x" + engine::text::formatNumber(adMul, "0.##"));
    Util::SetExpandActive(objectOf(btnOK), false);
    runner_ = go->addMissing<engine::RoutineRunner>();
}

// The base class wires its own buttons; just the ad button is added here, and ClearMsg mirrors
// this.
void TipGiftWindow::InitMsg() {
    TipInfoWindow::InitMsg();
    if (btnAD) btnAD->addListener(this, kAdListener, [this] { OnADClick(); });
}

void TipGiftWindow::ClearMsg() {
    TipInfoWindow::ClearMsg();
    if (btnAD) btnAD->removeListener(this, kAdListener);
}

void TipGiftWindow::OpenWindow(TipInfo* _tipInfo) {
    // The type tag is tested before the static_cast, which does no check itself. A null or a tip
    // of another type ends in the error below, with the previous offer's fields untouched.
    auto* gift = _tipInfo && _tipInfo->tipType == TipType::Gift ? static_cast<TipGiftInfo*>(_tipInfo) : nullptr;
    if (!gift) {
        engine::logError("tipGiftInfo cant be null");
        return;
    }
    // The offer's fields are set before WindowMgr opens the window, so they are in place when it
    // is filled.
    tipInfo = _tipInfo;
    tipGiftInfo = gift;
    refGiftCard = TipGiftCardMgr::Instance().GetRandomGiftCard();
    // With no card to draw the window still opens, shows nothing and closes on either button.
    reward = refGiftCard ? TipGiftCardMgr::Instance().GetGiftCardReward(refGiftCard->GiftCardType) : 0.0;
    WindowMgr::Instance().OpenWindow<TipGiftWindow>();
}

// Starts a fresh offer. Raising the serial makes callbacks from an earlier opening out of date,
// which is why the two flags can be reset here without an old ad disturbing them.
void TipGiftWindow::OnPreOpen() {
    ++openSerial_;
    collected_ = false;
    adPending_ = false;
    TipInfoWindow::OnPreOpen();
    if (runner_) {
        // A delay left from an earlier opening is stopped first; otherwise it could show the OK
        // button too soon in this one.
        if (coDelay) runner_->stop(coDelay);
        coDelay = runner_->start(CoDelay(), engine::Ref<engine::SceneObject>(object()), "CoDelay");
    }
}

// Hides the OK button, waits kOkDelay seconds and shows it. The handle is dropped at the end, so
// the next opening does not try to stop a routine that has finished.
engine::Routine TipGiftWindow::CoDelay() {
    Util::SetExpandActive(objectOf(btnOK), false);
    co_await engine::wait::seconds(kOkDelay);
    Util::SetExpandActive(objectOf(btnOK), true);
    coDelay.reset();
}

void TipGiftWindow::Refresh() {
    // Without a card the controls are left as they are.
    if (!refGiftCard) return;
    Util::SetText(txtTitle, "RANDOM GIFT");
    if (tipInfo) Util::SetSprite(imgIcon, tipInfo->GetIconStr(true, 0), "UI");
    Util::SetText(txtDesc, TipGiftCardMgr::GetTitle(refGiftCard->GiftCardType));
    setText(txtRewardCount, ToolMgr::Instance().ACNum(reward, false, 3));
    // The same product that CollectReward pays after an ad: a reward of 100 with a factor of 3
    // would show and pay 300.
    setText(txtADReward, ToolMgr::Instance().ACNum(reward * adMul, false, 3));
    // A Card gift shows the row of guardian icons in place of the single reward icon; the other
    // types do the reverse.
    const bool card = refGiftCard->GiftCardType == GiftCardType::Card;
    if (!card) Util::SetSprite(imgRewardIcon, refGiftCard->IconName, "UI");
    Util::SetExpandActive(objectOf(imgRewardIcon), !card);
    Util::SetSprite(imgCountIcon, refGiftCard->IconCount, "UI");
    Util::SetSprite(imgADCountIcon, refGiftCard->IconCount, "UI");
    RefreshGuardians(card);
}

// Fills the row by position and reuses earlier views. With 1 view and 3 icons, the first is
// refilled and 2 copies are made; with 2 icons next time, the third view is cleared. When hidden,
// the row's content is left alone.
void TipGiftWindow::RefreshGuardians(bool show) {
    Util::SetExpandActive(SR, show);
    if (!show) return;
    soldierInfoList = TipGiftCardMgr::Instance().GuardianIcons();
    for (size_t i = 0; i < soldierInfoList.size(); ++i) {
        if (i == itemProxyList.size()) {
            if (!imgIconTemplate) break;
            engine::SceneObject* copy = engine::cloneObject(*object()->scene(), *imgIconTemplate, contentRT);
            itemProxyList.push_back(std::make_unique<GiftExpItemView>(copy));
        }
        itemProxyList[i]->SetData(soldierInfoList[i]);
    }
    for (size_t i = soldierInfoList.size(); i < itemProxyList.size(); ++i) itemProxyList[i]->ClearData();
}

// Takes the plain reward. CollectReward itself guards against a second payment.
void TipGiftWindow::OnOKClick() {
    TipInfoWindow::OnOKClick();
    CollectReward(1.0f);
}

void TipGiftWindow::OnADClick() {
    SettingsMgr::Instance().PlaySound(SoundType::Click);
    // One ad at a time: a second tap while the first plays would pay twice.
    if (adPending_ || collected_) return;
    adPending_ = true;
    // The callbacks carry the serial of this opening. If the ad was asked for in opening 4 and the
    // window has since opened as 5, the numbers differ and the result is ignored.
    const unsigned serial = openSerial_;
    engine::Ref<TipGiftWindow> self(this);
    ZarnGames::AdManager::Instance()->ShowRewardAD(
        ZarnGames::AdType::TipGift,
        [self, serial] {
            TipGiftWindow* win = self.get();
            // An ad that ends after its window closed, or after the window opened for another gift, pays
            // nothing.
            if (!win || win->openSerial_ != serial || !win->hasOpen) return;
            win->adPending_ = false;
            win->CollectReward(win->adMul);
        },
        // An ad that did not play leaves the ad button to be tried again.
        [self, serial] {
            TipGiftWindow* win = self.get();
            // The serial is compared here too, so a late failure cannot clear the flag of an ad
            // asked for in a newer opening.
            if (win && win->openSerial_ == serial) win->adPending_ = false;
        });
}

// The single place that pays. The flag is set before anything else, so a further press or
// callback, or the close handler, finds the offer already settled.
void TipGiftWindow::CollectReward(float mul) {
    if (collected_) return;
    collected_ = true;
    if (!refGiftCard) {
        engine::logError("TipGift is null! " + engine::text::formatNumber(mul, "0.##"));
        CloseWindow();
        return;
    }
    const double total = reward * mul;
    // Taken before the window closes; the icons fly from here.
    const glm::vec3 pos = object()->transform().position();
    // The icons are for show and do not carry the amount, which AddGiftCardReward pays below. Gold
    // sends 10; diamonds send one per diamond up to 10, so 4 give 4 icons and 25 give 10. A Card
    // gift sends none.
    if (refGiftCard->GiftCardType == GiftCardType::Gold)
        Send::SendMsg(SendType::ShowFlyCoin, MakeArgs(CurrencyType::Cash, pos, 10));
    else if (refGiftCard->GiftCardType == GiftCardType::Diamond)
        Send::SendMsg(SendType::ShowFlyCoin,
                      MakeArgs(CurrencyType::Diamond, pos, std::min(static_cast<int>(total), 10)));
    TipGiftCardMgr::Instance().AddGiftCardReward(refGiftCard->GiftCardType, total);
    engine::logInfo("TipGift collected " + std::string(engine::enumName(refGiftCard->GiftCardType)) + " " +
                    ToolMgr::Instance().ACNum(total, false, 3) + " (x" + engine::text::formatNumber(mul, "0.##") + ")");
    CloseWindow();
}

// Leaves without the reward. RebornMsg is sent just on this way out, and not when the offer has
// already been settled.
void TipGiftWindow::OnCloseClick() {
    TipInfoWindow::OnCloseClick();
    if (collected_) return;
    // Settles the offer, so a later call to CollectReward in this opening pays nothing.
    collected_ = true;
    Send::SendMsg(SendType::RebornMsg);
    CloseWindow();
}

void TipGiftWindow::OnClose() {
    TipInfoWindow::OnClose();
    // The icon list is dropped, while the views in itemProxyList stay for the next opening.
    soldierInfoList.clear();
}

}  // namespace game

/*
 * Turns a tapped flying bonus into an offer that is paid out after a rewarded ad. OpenWindow
 * stores the kind and amount, fills the texts and icon, and shows the one button that fits before
 * asking the window manager to open the window. All three reward buttons lead to the same click
 * handler, which asks for an ad and hands it a callback to Grant. Grant pays by the stored kind,
 * so these two fields carry the offer from opening to payment, and then closes the window.
 */
#include "game/ui/FlyRewardWindow.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "game/config/RefLanguage.h"
#include "game/core/CurrencyMgr.h"
#include "game/core/Send.h"
#include "game/core/SettingsMgr.h"
#include "game/core/ToolMgr.h"
#include "game/core/Util.h"
#include "game/services/AdManager.h"

namespace game {

STRATA_REGISTER_WINDOW(FlyRewardWindow);

namespace {

// Each id is paired with this window as the listener's key, so ClearMsg can remove exactly what
// InitMsg added.
enum BtnId { kClose, kCollect, kBoost, kAutoCollect };

// Switches the control's whole object, not just the component. A control that was not found is
// skipped, so one missing child does not stop the rest of the window from being filled.
void show(engine::Component* c, bool on) {
    if (c) Util::SetExpandActive(c->object(), on);
}

void setText(engine::ui::Text* t, const std::string& s) {
    if (t) t->text = s;
}

}  // namespace

void FlyRewardWindow::InitCtrl() {
    bg = object()->find("Root/BG");
    btnClose = Util::GetChildControl<engine::ui::Button>(object(), "Root/BG/btnClose");
    txtTitle = Util::GetChildControl<engine::ui::Text>(object(), "Root/BG/title");
    imgIcon = Util::GetChildControl<engine::ui::Image>(object(), "Root/BG/BG/imgIcon");
    txtDesc = Util::GetChildControl<engine::ui::Text>(object(), "Root/BG/Text (1)");
    txtReward = Util::GetChildControl<engine::ui::Text>(object(), "Root/BG/BG/txtCount");
    btnCollect = Util::GetChildControl<engine::ui::Button>(object(), "Root/BG/btnCollect");
    btnBoost = Util::GetChildControl<engine::ui::Button>(object(), "Root/BG/btnBoost");
    btnAutoCollect = Util::GetChildControl<engine::ui::Button>(object(), "Root/BG/btnAutoCollect");
}

// InitCtrl must have bound the controls by now, because the helpers silently skip an unbound text
// or button. The kind and amount are stored first, since Grant reads them long after this call has
// returned.
void FlyRewardWindow::OpenWindow(FlyRewardType type, double amount) {
    reward = amount;
    curRewardType = type;
    const bool coin = type == FlyRewardType::Coin;
    show(txtReward, coin);
    show(txtDesc, !coin);
    switch (type) {
    case FlyRewardType::Coin:
        setText(txtTitle, RefLanguage::GetValue("Free Cash"));
        setText(txtReward, ToolMgr::Instance().ACNum(amount, false, 3));
        Util::SetSprite(imgIcon, "coin_34", "UI");
        break;
    case FlyRewardType::Boost:
        setText(txtTitle, RefLanguage::GetValue("Boost"));
        setText(txtDesc, RefLanguage::GetValue("SPEED UP YOUR PRODUCTION FOR 5 MIN!"));
        Util::SetSprite(imgIcon, "energy", "UI");
        break;
    case FlyRewardType::AutoCollect:
        setText(txtTitle, RefLanguage::GetValue("Auto Collect"));
        setText(txtDesc, RefLanguage::GetValue("AUTO COLLECT IN ALL MINE FOR 10 MIN!"));
        Util::SetSprite(imgIcon, "Bonus_5B", "UI");
        break;
    }
    // The three conditions exclude each other, so one button is offered at a time. For Boost,
    // `coin` is false: btnCollect and btnAutoCollect are hidden, btnBoost is shown, and the
    // description replaces the amount.
    show(btnCollect, coin);
    show(btnBoost, type == FlyRewardType::Boost);
    show(btnAutoCollect, type == FlyRewardType::AutoCollect);
    WindowMgr::Instance().OpenWindow<FlyRewardWindow>();
}

engine::ui::Button* FlyRewardWindow::RewardButton() const {
    switch (curRewardType) {
    case FlyRewardType::Coin: return btnCollect;
    case FlyRewardType::Boost: return btnBoost;
    case FlyRewardType::AutoCollect: return btnAutoCollect;
    }
    // Reached only if the field holds a value outside the three kinds; callers should also expect
    // null when the button itself was not found.
    return nullptr;
}

// Stops a scale tween left from an earlier opening, which would otherwise go on writing the scale,
// and shrinks the panel to nothing so that OnOpen has something to grow from.
void FlyRewardWindow::OnPreOpen() {
    bgTween_.kill();
    if (bg) bg->transform().setLocalScale(glm::vec3(0.0f));
}

void FlyRewardWindow::OnOpen() {
    if (bg) bgTween_ = engine::tween::scaleTo(bg, 1.0f, BG_OPEN_TIME);
}

void FlyRewardWindow::InitMsg() {
    if (btnClose) btnClose->addListener(this, kClose, [this] { OnCloseClick(); });
    if (btnCollect) btnCollect->addListener(this, kCollect, [this] { OnRewardClick(); });
    if (btnBoost) btnBoost->addListener(this, kBoost, [this] { OnRewardClick(); });
    if (btnAutoCollect) btnAutoCollect->addListener(this, kAutoCollect, [this] { OnRewardClick(); });
}

// The pairs must match those in InitMsg; a button added there needs its entry here too, or its
// listener, which captures this window, stays registered.
void FlyRewardWindow::ClearMsg() {
    const std::pair<engine::ui::Button*, int> buttons[] = {
        {btnClose, kClose}, {btnCollect, kCollect}, {btnBoost, kBoost}, {btnAutoCollect, kAutoCollect}};
    for (auto& [btn, id] : buttons)
        if (btn) btn->removeListener(this, id);
}

void FlyRewardWindow::OnCloseClick() {
    SettingsMgr::Instance().PlaySound(SoundType::Click);
    WindowMgr::Instance().CloseWindow<FlyRewardWindow>();
}

// Nothing is paid here: the payment waits for the ad's callback. Without an ad manager the tap
// only makes its sound, and the window stays open with the offer intact.
void FlyRewardWindow::OnRewardClick() {
    SettingsMgr::Instance().PlaySound(SoundType::Click);
    auto* ads = ZarnGames::AdManager::Instance();
    if (!ads) return;
    // The reward may land a frame or more later: it is read through a weak reference, so one that lands after
    // the game's scene went away changes nothing.
    engine::Ref<FlyRewardWindow> self(this);
    ads->ShowRewardAD(ZarnGames::AdType::fly, [self] {
        if (auto* w = self.get()) w->Grant();
    });
}

void FlyRewardWindow::Grant() {
    // One grant per offer: a second ad finishing after the first closed the window pays nothing.
    if (!WindowMgr::Instance().IsOpen("FlyRewardWindow")) return;
    engine::logInfo("flying reward paid: " + std::string(engine::enumName(curRewardType)));
    // Only the coin bonus uses the stored amount; the other two send a message without arguments,
    // so their length is decided by whoever handles it.
    switch (curRewardType) {
    case FlyRewardType::Coin: CurrencyMgr::Instance().AddCoin(reward); break;
    case FlyRewardType::Boost: Send::SendMsg(SendType::OpenBoost, NoArgs()); break;
    case FlyRewardType::AutoCollect: Send::SendMsg(SendType::OpenAutoCollect, NoArgs()); break;
    }
    // Closing is also what makes the check at the top turn away a second callback for the same
    // offer.
    WindowMgr::Instance().CloseWindow<FlyRewardWindow>();
}

}  // namespace game

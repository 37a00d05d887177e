/*
 * Keeps two balance labels, a close button and a settings button in step with messages, and
 * launches bursts of flying icons. InitCtrl looks the controls up by path, and InitMsg then binds
 * them, so it has to come second; ClearMsg undoes InitMsg entry by entry. Two fields decide what
 * the close button does: isFarm, set by ShowFarm, and closeWindowName, set by ShowTopClose and
 * cleared once that window has been closed. Leaving the farm goes through the bus, so this window
 * changes its own buttons only when its message comes back to it.
 */
#include "game/ui/TopDataWindow.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/CurrencyMgr.h"
#include "game/core/ObjectPool.h"
#include "game/core/SettingsMgr.h"
#include "game/core/ToolMgr.h"
#include "game/core/Util.h"
#include "game/ui/FxCoinProxy.h"
#include "game/ui/UIRootTwoD.h"
#include "game/ui/WindowMgr.h"

namespace game {

STRATA_REGISTER_WINDOW(TopDataWindow);

namespace {
// Listener ids for this window's buttons. InitMsg and ClearMsg must use the same id for a button,
// or the removal won't match what was added.
enum ButtonId { kAddMoney = 1, kAddDiamond, kClose, kSetting };

void setShown(engine::ui::Button* b, bool on) {
    if (b) Util::SetExpandActive(b->object(), on);
}
}  // namespace

void TopDataWindow::InitCtrl() {
    engine::SceneObject* go = object();
    txtCurrency = Util::GetChildControl<engine::ui::Text>(go, "Root/up/Coin/Text");
    txtDiamond = Util::GetChildControl<engine::ui::Text>(go, "Root/up/Diamond/Text");
    imgCoin = Util::GetChildControl<engine::ui::Image>(go, "Root/up/Coin/imgIcon");
    imgDiamond = Util::GetChildControl<engine::ui::Image>(go, "Root/up/Diamond/imgIcon");
    btnAddMoney = Util::GetChildControl<engine::ui::Button>(go, "Root/up/Coin/BtnAdd");
    btnAddDiamond = Util::GetChildControl<engine::ui::Button>(go, "Root/up/Diamond/BtnAdd");
    btnClose = Util::GetChildControl<engine::ui::Button>(go, "Root/up/btnClose");
    btnSetting = Util::GetChildControl<engine::ui::Button>(go, "Root/up/btnSetting");
    Pos = Util::GetChildControl<engine::ui::RectTransform>(go, "Root/Pos");
    Root = Util::GetChildControl<engine::ui::RectTransform>(go, "Root");
    // Matches the initial isFarm of false and empty closeWindowName: until a message says
    // otherwise there is nothing to close.
    setShown(btnClose.get(), false);
}

void TopDataWindow::RefreshCurrency() {
    auto& tools = ToolMgr::Instance();
    auto& wallet = CurrencyMgr::Instance();
    if (auto* t = txtCurrency.get()) t->text = tools.ACNum(wallet.Gold(), false, 3);
    if (auto* t = txtDiamond.get()) t->text = tools.ACNum(wallet.Diamond(), false, 3);
}

// Everything registered here needs its counterpart in ClearMsg, because the callbacks hold `this`.
// Gold and diamond changes share one handler, which rewrites both labels whichever of them
// changed.
void TopDataWindow::InitMsg() {
    Send::RegisterMsg(SendType::ShowFarm, Listener<&TopDataWindow::OnShowFarm>(this));
    Send::RegisterMsg(SendType::GoldChange, Listener<&TopDataWindow::OnCurrencyChange>(this));
    Send::RegisterMsg(SendType::DiamondChange, Listener<&TopDataWindow::OnCurrencyChange>(this));
    Send::RegisterMsg(SendType::ShowTopClose, Listener<&TopDataWindow::OnShowTopClose>(this));
    Send::RegisterMsg(SendType::ShowFlyCoin, Listener<&TopDataWindow::OnShowFlyCoin>(this));
    if (auto* b = btnAddMoney.get()) b->addListener(this, kAddMoney, [this] { OnAddMoneyClick(); });
    if (auto* b = btnAddDiamond.get()) b->addListener(this, kAddDiamond, [this] { OnAddDiamondClick(); });
    if (auto* b = btnClose.get()) b->addListener(this, kClose, [this] { OnCloseClick(); });
    if (auto* b = btnSetting.get()) b->addListener(this, kSetting, [this] { OnSettingClick(); });
}

void TopDataWindow::ClearMsg() {
    Send::UnregisterMsg(SendType::ShowFarm, Listener<&TopDataWindow::OnShowFarm>(this));
    Send::UnregisterMsg(SendType::GoldChange, Listener<&TopDataWindow::OnCurrencyChange>(this));
    Send::UnregisterMsg(SendType::DiamondChange, Listener<&TopDataWindow::OnCurrencyChange>(this));
    Send::UnregisterMsg(SendType::ShowTopClose, Listener<&TopDataWindow::OnShowTopClose>(this));
    Send::UnregisterMsg(SendType::ShowFlyCoin, Listener<&TopDataWindow::OnShowFlyCoin>(this));
    if (auto* b = btnAddMoney.get()) b->removeListener(this, kAddMoney);
    if (auto* b = btnAddDiamond.get()) b->removeListener(this, kAddDiamond);
    if (auto* b = btnClose.get()) b->removeListener(this, kClose);
    if (auto* b = btnSetting.get()) b->removeListener(this, kSetting);
}

void TopDataWindow::OnCurrencyChange(const Args&) { RefreshCurrency(); }

// The two buttons swap places: exactly one of them is asked to show. This looks at isFarm alone,
// so OnShowTopClose sets the buttons itself when a window asks for the close button outside the
// farm.
void TopDataWindow::ShowFarmButtons() {
    setShown(btnClose.get(), isFarm);
    setShown(btnSetting.get(), !isFarm);
}

void TopDataWindow::OnShowFarm(const Args& args) {
    bool farm = false;
    // A message without a bool first argument is ignored and leaves the mode and the buttons as
    // they were.
    if (!ArgAt(args, 0, farm)) return;
    isFarm = farm;
    ShowFarmButtons();
}

void TopDataWindow::OnShowTopClose(const Args& args) {
    std::string name;
    if (!ArgAt(args, 0, name)) return;
    // A later request replaces an earlier one; only one window name is remembered, not a stack of
    // them.
    closeWindowName = name;
    setShown(btnClose.get(), true);
    setShown(btnSetting.get(), false);
}

void TopDataWindow::OnAddMoneyClick() {
    SettingsMgr::Instance().PlaySound(SoundType::Click);
    WindowMgr::Instance().OpenWindow("ShopWindow");
}

void TopDataWindow::OnAddDiamondClick() {
    SettingsMgr::Instance().PlaySound(SoundType::Click);
    WindowMgr::Instance().OpenWindow("ShopWindow");
}

void TopDataWindow::OnSettingClick() {
    SettingsMgr::Instance().PlaySound(SoundType::Click);
    WindowMgr::Instance().OpenWindow("SettingWindow");
}

// A named window takes priority over the farm. With isFarm true and the name "ShopWindow", the
// first click closes the shop and keeps the close button up; the name is then empty, so the second
// click sends ShowFarm(false). With no name and no farm, a click only plays the sound.
void TopDataWindow::OnCloseClick() {
    SettingsMgr::Instance().PlaySound(SoundType::Click);
    if (closeWindowName.empty()) {
        if (isFarm) Send::SendMsg(SendType::ShowFarm, MakeArgs(false));
        return;
    }
    // Copied first: closing the shop may send messages that reach this window again.
    const std::string name = closeWindowName;
    WindowMgr::Instance().CloseWindow(name);
    // Puts back the buttons that suit the current mode: close if the farm is still shown, settings
    // otherwise. It undoes what OnShowTopClose forced.
    ShowFarmButtons();
    closeWindowName.clear();
}

void TopDataWindow::OnShowFlyCoin(const Args& args) {
    CurrencyType type = CurrencyType::Cash;
    glm::vec3 start(0.0f);
    int count = 0;
    // All three arguments must be present and of the right type, in the order currency, start
    // point, count; otherwise nothing flies.
    if (!ArgAt(args, 0, type) || !ArgAt(args, 1, start) || !ArgAt(args, 2, count)) return;

    glm::vec3 target(0.0f);
    const char* icon = kCoinIcon;
    switch (type) {
    case CurrencyType::Cash: target = FxCoinProxy::UiWorldOf(imgCoin ? imgCoin->object() : nullptr); break;
    case CurrencyType::Diamond:
        target = FxCoinProxy::UiWorldOf(imgDiamond ? imgDiamond->object() : nullptr);
        icon = kDiamondIcon;
        break;
    default: break;
    }
    // A count of zero or less launches nothing, and returning here also avoids creating the UI
    // root for an empty burst.
    if (count < 1) return;

    auto* root = UIRootTwoD::EnsureInstance();
    auto* canvas = root ? root->systemCanvas.get() : nullptr;
    engine::Transform* parent = canvas ? &canvas->object()->transform() : nullptr;
    // One pooled object per icon: a count of 5 takes five "FxFly" objects, all with the same start
    // and target. If the pool fails partway, the icons already spawned keep flying and the rest
    // are dropped.
    for (int i = 0; i < count; ++i) {
        engine::SceneObject* go = ObjectPool::Instance().Get("Particles", "FxFly", parent, false);
        if (!go) return;  // the pool has logged the missing template
        // Pooled objects are reused, so the component may already be there from an earlier flight;
        // it is added only when missing. SetData picks the icon before Spawn starts the flight.
        auto* fx = Util::AddMissingComponent<FxCoinProxy>(go);
        fx->SetData(icon);
        fx->Spawn(start, target, kBurstRadius, kIconSize);
    }
}

}  // namespace game

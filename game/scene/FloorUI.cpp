/*
 * Fills a floor's panel with the numbers of the floor bound to it and turns taps on its buttons
 * into floor and oil-well operations. The constructor looks the widgets up once and hooks the
 * buttons; SetData then binds a floor view, and the refresh methods repaint from the floor and
 * well taken from that view. The private click handlers pass those two pointers to static methods,
 * which work without a panel. Missing widgets are stored as null and skipped when used, so an
 * incomplete template still shows its remaining parts.
 */
#include "game/scene/FloorUI.h"

#include <string>

#include "engine/anim/ParticleSystem.h"
#include "engine/core/SceneObject.h"
#include "engine/log/Log.h"
#include "engine/text/Text.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/config/RefFloor.h"
#include "game/config/RefLanguage.h"
#include "game/core/SettingsMgr.h"
#include "game/core/ToolMgr.h"
#include "game/core/Util.h"
#include "game/economy/FactoryMgr.h"
#include "game/economy/FloorInfo.h"
#include "game/economy/OilInfo.h"
#include "game/factory_windows/ResetFloorWindow.h"
#include "game/factory_windows/UnlockOilWindow.h"
#include "game/progression/GuideMgr.h"
#include "game/scene/FloorView.h"
#include "game/ui/GuideClickProxy.h"
#include "game/ui/WindowMgr.h"

namespace game {

namespace {
// The world and floor on which the tutorial points at the upgrade button.
constexpr int kGuideWorldID = 100;
constexpr int kGuideFloorID = 1;

// Listener ids. Together with the panel's own pointer they identify one hooked listener, so the
// constructor and the destructor must use the same set.
enum ButtonId { kUpgrade = 1, kReset, kOilUnlock, kOilStart };

// Null when the object itself is missing, so lookups can be chained into a member without a test
// at the call.
template <class T>
T* at(engine::SceneObject* go, std::string_view path) {
    return go ? Util::GetChildControl<T>(go, path) : nullptr;
}

engine::SceneObject* objectOf(engine::Component* c) { return c ? c->object() : nullptr; }

void show(engine::SceneObject* go, bool on) {
    if (go) Util::SetExpandActive(go, on);
}
// Lets buttons and images be passed directly; what gets switched is the object that carries the
// component, and with it the object's children.
void show(engine::Component* c, bool on) { show(objectOf(c), on); }

void setText(engine::ui::Text* t, std::string value) {
    if (t) t->text = std::move(value);
}
}  // namespace

FloorUI::FloorUI(engine::SceneObject* itemGO) : ItemGO(itemGO) {
    if (!ItemGO) return;
    Trans = &ItemGO->transform();
    txtLevel = at<engine::ui::Text>(ItemGO, "level");
    txtCost = at<engine::ui::Text>(ItemGO, "btnUpgrade/Text");
    txtIncome = at<engine::ui::Text>(ItemGO, "TextEfficiency");
    txtOilDes = at<engine::ui::Text>(ItemGO, "btnOilUnlock/txtDes");
    txtOilTime = at<engine::ui::Text>(ItemGO, "OilTime/txtDes");
    fillBG = at<engine::ui::Image>(ItemGO, "fillBg");
    imgFill = at<engine::ui::Image>(ItemGO, "fillBg/fill");
    imgBtn = at<engine::ui::Image>(ItemGO, "btnUpgrade");
    imgMedal = at<engine::ui::Image>(ItemGO, "level/IconMedal");
    btnUpgrade = at<engine::ui::Button>(ItemGO, "btnUpgrade");
    btnReset = at<engine::ui::Button>(ItemGO, "btnReset");
    btnOilUnlock = at<engine::ui::Button>(ItemGO, "btnOilUnlock");
    btnOilStart = at<engine::ui::Button>(ItemGO, "btnOilStart");
    startsTR = ItemGO->find("stars");
    // What is collected is the first child of each slot, not the slot. Refresh switches only that
    // child, so the slot stays as it is when its star is not earned.
    if (startsTR)
        for (size_t i = 0; i < startsTR->childCount(); ++i)
            if (auto* star = startsTR->child(i)->child(0)) starList.push_back(star);
    psCoin = at<engine::ParticleSystem>(ItemGO, "btnUpgrade/FX_getCoin2/getcash");
    GuideGO = ItemGO->find("Guide");
    guideClickProxy = GuideGO ? GuideGO->get<GuideClickProxy>() : nullptr;
    OilTimeGO = ItemGO->find("OilTime");

    // The listener captures this panel, so it must not outlive it. Each button that exists is also
    // remembered in hooked_, which is the destructor's only way to find what has to be unhooked.
    auto hook = [this](engine::ui::Button* b, int id, void (FloorUI::*fn)()) {
        if (!b) return;
        b->addListener(this, id, [this, fn] { (this->*fn)(); });
        hooked_.emplace_back(b);
    };
    hook(btnUpgrade, kUpgrade, &FloorUI::OnUpgradeClick);
    hook(btnReset, kReset, &FloorUI::OnResetClick);
    hook(btnOilUnlock, kOilUnlock, &FloorUI::OnOilUnlockClick);
    hook(btnOilStart, kOilStart, &FloorUI::OnOilStartClick);
}

// Tries all four ids on each remembered button, because hooked_ does not record which id belongs
// to which. A reference that yields null is skipped.
FloorUI::~FloorUI() {
    for (auto& ref : hooked_)
        if (auto* b = ref.get())
            for (int id : {kUpgrade, kReset, kOilUnlock, kOilStart}) b->removeListener(this, id);
}

// The parameter type needs its namespace because the member FloorView hides the class name here.
// The view must already hold its floor and well, since both are copied from it. Without a floor
// the method logs and returns before it touches the panel's visibility.
void FloorUI::SetData(game::FloorView* floorView) {
    FloorView = floorView;
    FloorInfo = floorView ? floorView->FloorInfo : nullptr;
    oilInfo = floorView ? floorView->OilInfo : nullptr;
    if (!FloorInfo) {
        engine::logError("FloorInfo is null!");
        return;
    }
    // RefFloor is tested before its FloorID is read. Only the tutorial floor gets a proxy added;
    // on other floors guideClickProxy is whatever the constructor found.
    if (GuideGO && FactoryMgr::Instance().CurWorldID() == kGuideWorldID && FloorInfo->RefFloor &&
        FloorInfo->RefFloor->FloorID == kGuideFloorID) {
        guideClickProxy = Util::AddMissingComponent<GuideClickProxy>(GuideGO);
        guideClickProxy->guideType = GuideType::FloorUpgrade;
        // The marker's object is hidden until its step, so it cannot start listening by itself.
        guideClickProxy->Listen();
    }
    Refresh();
    RefreshOilBtn();
    show(GuideGO, false);
    show(ItemGO, true);
}

bool FloorUI::ShowsResetOffer() const { return FloorInfo && ShowsResetOffer(*FloorInfo); }

// For example, a floor at position 3 that is at its top level is offered a reset at prestige 0, 1
// and 2. At prestige 3 the offer ends and the upgrade button comes back, now reading the "Max"
// text.
bool FloorUI::ShowsResetOffer(const game::FloorInfo& floor) {
    // The prestige limit of a floor is its position in the factory (1..10).
    return floor.IsMax() && floor.PrestigeLv() < floor.GetFloorIndexFromAll();
}

void FloorUI::Refresh() {
    if (!FloorInfo) return;
    auto& tool = ToolMgr::Instance();
    RefreshIncome();
    setText(txtLevel, RefLanguage::GetValue("Lv") + engine::text::toText(FloorInfo->Level()));
    // At the top level there is no next cost to show, so GetUpgradeCost is not asked.
    setText(txtCost,
            FloorInfo->IsMax() ? RefLanguage::GetValue("Max") : tool.ACNum(FloorInfo->GetUpgradeCost(), false, 3));
    if (imgBtn) imgBtn->color = tool.HexToColor(FloorInfo->CanUpgrade() ? COLOR_UNLOCK : COLOR_LOCK);

    // Stars add up: step 3 lights the first three and turns the rest off. A step above the number
    // of stars simply lights them all.
    const size_t stars = static_cast<size_t>(FloorView::GetStepNumber(FloorInfo->Level()));
    for (size_t i = 0; i < starList.size(); ++i) show(starList[i], i + 1 <= stars);
    if (imgFill) imgFill->fillAmount = FloorInfo->GetStepProgress();

    // The reset button takes the place of the stars, the progress bar and the upgrade button, so
    // exactly one of the two groups is switched on.
    const bool reset = ShowsResetOffer();
    show(startsTR, !reset);
    show(fillBG, !reset);
    show(btnUpgrade, !reset);
    show(btnReset, reset);

    // Prestige 0 has no medal, so the sprite is looked up only from 1 upwards; prestige 2 takes
    // "ranking2".
    const int prestige = FloorInfo->PrestigeLv();
    show(imgMedal, prestige > 0);
    if (imgMedal && prestige > 0) Util::SetSprite(imgMedal, "ranking" + std::to_string(prestige), "UI");
}

void FloorUI::RefreshIncome() {
    if (!FloorInfo) return;
    setText(txtIncome, ToolMgr::Instance().ACNum(FloorInfo->GetPerSecondIncome(), false, 3) + "/s");
}

// All three flags start false, so a floor without a well, or one whose well is in state Unlock or
// Empty, hides both buttons and the timer. Each remaining state turns on exactly one of them, and
// the countdown text is filled only when it is about to be seen.
void FloorUI::RefreshOilBtn() {
    bool unlockOn = false, startOn = false, timerOn = false;
    if (oilInfo) {
        switch (oilInfo->State()) {
        case OilState::Lock:
            unlockOn = true;
            if (btnOilUnlock) btnOilUnlock->interactable = true;
            break;
        case OilState::WaitUnlock:
            timerOn = true;
            if (btnOilUnlock) btnOilUnlock->interactable = false;
            break;
        case OilState::WaitDrilling: startOn = true; break;
        case OilState::Unlock:
        case OilState::Empty: break;
        }
    }
    show(btnOilUnlock, unlockOn);
    show(btnOilStart, startOn);
    show(OilTimeGO, timerOn);
    if (timerOn) RefreshOilUnlockTime();
}

void FloorUI::RefreshOilUnlockTime() {
    if (oilInfo) setText(txtOilTime, oilInfo->GetTimeDes());
}

// The widgets and listeners stay in place, so the same panel can be bound again with SetData.
void FloorUI::ClearData() {
    FloorView = nullptr;
    FloorInfo = nullptr;
    oilInfo = nullptr;
    show(ItemGO, false);
}

// The click sounds even when the upgrade is refused; the vibration and the true result need
// TryUpgrade to succeed. A null floor counts as a refusal.
bool FloorUI::UpgradeFloor(game::FloorInfo* floor) {
    SettingsMgr::Instance().PlaySound(SoundType::Click);
    if (!floor || !floor->CanUpgrade()) return false;
    if (!floor->TryUpgrade()) return false;
    SettingsMgr::Instance().Vibrate();
    return true;
}

void FloorUI::OpenResetWindow(game::FloorInfo* floor) {
    SettingsMgr::Instance().PlaySound(SoundType::Click);
    WindowMgr::Instance().OpenWindow<ResetFloorWindow>();
    // A window whose template failed is null; the manager has logged it.
    if (auto* win = ResetFloorWindow::Instance()) win->SetData(floor);
}

// Only a well in state Lock opens the window. The well is handed over before the window opens, so
// it is already set at that point.
void FloorUI::OpenOilUnlockWindow(game::OilInfo* oil) {
    SettingsMgr::Instance().PlaySound(SoundType::Click);
    if (!oil || oil->State() != OilState::Lock) return;
    if (auto* win = UnlockOilWindow::Instance()) win->SetData(oil);
    WindowMgr::Instance().OpenWindow<UnlockOilWindow>();
}

void FloorUI::StartOilDrilling(game::OilInfo* oil) {
    SettingsMgr::Instance().PlaySound(SoundType::Click);
    if (oil) oil->DrillingOil();
}

// The coin burst and the end of the tutorial marker follow only a real level-up, so a tap without
// enough money leaves the marker up. The new level and cost are not painted here; that takes a
// call to Refresh.
void FloorUI::OnUpgradeClick() {
    if (!UpgradeFloor(FloorInfo)) return;
    if (psCoin) psCoin->play();
    if (guideClickProxy) guideClickProxy->HideGuid();
}

void FloorUI::OnResetClick() { OpenResetWindow(FloorInfo); }

void FloorUI::OnOilUnlockClick() { OpenOilUnlockWindow(oilInfo); }

void FloorUI::OnOilStartClick() { StartOilDrilling(oilInfo); }

}  // namespace game

/*
 * Drives the panel that sells the next floor of a factory. SetData picks the factory, and
 * RefreshUI then finds the floor, places the panel at its slot and chooses between the price
 * button, the building permit and the countdown. Presses that pass CanAct go through Unlock, and
 * sometimes the card window, to Upgrade, or through the ad and diamond handlers to skip the wait.
 * They work on floorInfo, which RefreshUI sets and which is null when there is no floor to offer.
 */
#include "game/scene/FactoryUI.h"

#include <cmath>
#include <string>
#include <utility>

#include "engine/core/SceneObject.h"
#include "engine/log/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/config/RefLanguage.h"
#include "game/core/SettingsMgr.h"
#include "game/core/ToolMgr.h"
#include "game/core/Util.h"
#include "game/economy/FactoryInfo.h"
#include "game/economy/FloorCardMgr.h"
#include "game/economy/FloorInfo.h"
#include "game/factory_windows/FloorCardWindow.h"
#include "game/progression/GuideMgr.h"
#include "game/scene/FactoryView.h"
#include "game/scene/FactoryViewMgr.h"
#include "game/services/AdManager.h"
#include "game/ui/WindowMgr.h"
#include "game/windows/MsgTipWindow.h"

namespace game {

namespace {

// Each id, together with the panel as owner, names one listener; the destructor removes them by
// the same pair.
enum ButtonId { kUnlockButton = 1, kBuildingButton, kAdButton, kDiamondButton };

void setText(const engine::Ref<engine::ui::Text>& text, std::string value) {
    if (engine::ui::Text* t = text.get()) t->text = std::move(value);
}

void show(const engine::Ref<engine::SceneObject>& o, bool active) {
    if (engine::SceneObject* go = o.get()) go->setActive(active);
}

std::string twoDigits(long long v) { return (v < 10 ? "0" : "") + std::to_string(v); }

// A price, or the localised "Free" for nothing to pay.
std::string costText(double cost) {
    return cost <= 0.0 ? RefLanguage::GetValue("Free") : ToolMgr::Instance().ACNum(cost, false, 3);
}

void click() { SettingsMgr::Instance().PlaySound(SoundType::Click); }

}  // namespace

FactoryUI::FactoryUI(engine::SceneObject* go) : itemGO(go) {
    if (!go) {
        engine::logError("error FactoryUI: null object");
        return;
    }
    Lock = go->find("Lock");
    btnUnlock = Util::GetChildControl<engine::ui::Button>(go, "Lock/btnUpgrade");
    txtCost = Util::GetChildControl<engine::ui::Text>(go, "Lock/btnUpgrade/Text");
    guideHand = go->find("Lock/btnUpgrade/Click");
    TimeLock = go->find("TimeLock");
    BuildingPermit = go->find("TimeLock/BuildingPermit");
    btnBuilding = Util::GetChildControl<engine::ui::Button>(go, "TimeLock/BuildingPermit/btnUpgrade");
    txtBuildingCost = Util::GetChildControl<engine::ui::Text>(go, "TimeLock/BuildingPermit/btnUpgrade/Text");
    BuildingPermitPending = go->find("TimeLock/BuildingPermitPending");
    txtTime = Util::GetChildControl<engine::ui::Text>(go, "TimeLock/BuildingPermitPending/TextTime");
    btnAD = Util::GetChildControl<engine::ui::Button>(go, "TimeLock/BuildingPermitPending/btnSkip");
    btnSkip = Util::GetChildControl<engine::ui::Button>(go, "TimeLock/BuildingPermitPending/btnDiamond");
    txtSkipCost = Util::GetChildControl<engine::ui::Text>(go, "TimeLock/BuildingPermitPending/btnDiamond/Text");
    TextEfficiency = Util::GetChildControl<engine::ui::Text>(go, "TimeLock/BuildingPermitPending/TextEfficiency");

    // A press while the drill bores is only a click.
    auto unlock = [this](bool isBuilding) {
        if (CanAct())
            Unlock(isBuilding);
        else
            click();
    };
    if (auto* b = btnUnlock.get()) b->addListener(this, kUnlockButton, [unlock] { unlock(false); });
    if (auto* b = btnBuilding.get()) b->addListener(this, kBuildingButton, [unlock] { unlock(true); });
    if (auto* b = btnAD.get())
        b->addListener(this, kAdButton, [this] {
            if (CanAct()) OnADClick();
        });
    if (auto* b = btnSkip.get())
        b->addListener(this, kDiamondButton, [this] {
            if (CanAct()) OnSkipClick();
        });
    setText(TextEfficiency, RefLanguage::GetValueParam("PERMIT PENDING", {}));
}

FactoryUI::~FactoryUI() {
    // The listeners capture this panel, so they must go before it does. A button that no longer
    // exists gives a null pointer and is skipped.
    const std::pair<engine::Ref<engine::ui::Button>*, int> hooks[] = {
        {&btnUnlock, kUnlockButton}, {&btnBuilding, kBuildingButton}, {&btnAD, kAdButton}, {&btnSkip, kDiamondButton}};
    for (auto& [ref, id] : hooks)
        if (engine::ui::Button* b = ref->get()) b->removeListener(this, id);
}

engine::Transform* FactoryUI::Trans() const {
    engine::SceneObject* go = itemGO.get();
    return go ? &go->transform() : nullptr;
}

void FactoryUI::ShowPanel(bool active) { show(itemGO, active); }

void FactoryUI::SetData(FactoryView* view) {
    factoryView = view;
    factoryInfo = view ? view->GetFactoryInfo() : nullptr;
    // Shown before the refresh, because RefreshUnlock does nothing on an inactive panel; RefreshUI
    // hides it again if there is no floor.
    ShowPanel(true);
    RefreshUI();
}

// Only hides the panel; the factory pointers stay until the next SetData, and the listeners until
// the destructor.
void FactoryUI::ClearData() { ShowPanel(false); }

// Slots count from 1. Slot 1 lies at kPanelTopY, slot 3 two floor heights lower, and slot 6 five
// floor heights plus the gap lower.
float FactoryUI::PanelY(int k) {
    // From the sixth slot on, the floors sit below an extra gap.
    const float gap = k >= 6 ? 0.27f - FactoryViewMgr::FLOOR_OFFSET_HEIGHT : 0.0f;
    return kPanelTopY - FactoryViewMgr::FLOOR_HEIGHT * static_cast<float>(k - 1) - gap;
}

// Rounds down to whole seconds: 3725.9 becomes 1:02:05, with the hours unpadded. Zero and negative
// input give 0:00:00.
std::string FactoryUI::CountdownText(double seconds) {
    const long long s = seconds > 0.0 ? static_cast<long long>(std::floor(seconds)) : 0;
    return std::to_string(s / 3600) + ":" + twoDigits(s % 3600 / 60) + ":" + twoDigits(s % 60);
}

void FactoryUI::RefreshUI() {
    if (!factoryInfo) {
        engine::logError("FactoryInfo is null!");
        return;
    }
    floorInfo = factoryInfo->GetLastFloor(false);
    // A floor without RefFloor is treated as no floor, which lets TryShowFloorCar read
    // floorInfo->RefFloor unchecked.
    if (!floorInfo || !floorInfo->RefFloor) {
        floorInfo = nullptr;
        ShowPanel(false);
        return;
    }
    offsetPos.y = PanelY(floorInfo->GetFloorIndexFromAll());
    if (engine::Transform* t = Trans()) t->setLocalPosition(offsetPos);
    show(guideHand, IsFirstPress());

    const FloorState state = floorInfo->State;
    if (state == FloorState::Lock || state == FloorState::CompleteCutDown) {
        setText(txtCost, costText(floorInfo->GetUnlockCost()));
        show(Lock, true);
        show(TimeLock, false);
        // A locked floor with a wait, say TotalUnlockTime 30, does not use the price button and is
        // switched over to the permit panel here.
        if (!ShowsPriceButton(*floorInfo)) {
            RefreshUnlock();
            show(Lock, false);
            show(TimeLock, true);
        }
    } else {
        RefreshUnlock();
        show(Lock, false);
        show(TimeLock, true);
    }
}

bool FactoryUI::ShowsPriceButton(const FloorInfo& floor) {
    if (floor.State == FloorState::Lock) return floor.TotalUnlockTime <= 0.0f;
    return floor.State == FloorState::CompleteCutDown;
}

void FactoryUI::RefreshUnlock() {
    engine::SceneObject* go = itemGO.get();
    if (!go || !go->selfActive() || !floorInfo) return;
    const bool pending = floorInfo->State == FloorState::WaitCutDown;
    show(BuildingPermit, !pending);
    show(BuildingPermitPending, pending);
    if (pending)
        RefreshWaitCutDown();
    else
        setText(txtBuildingCost, costText(floorInfo->GetUnlockCost()));
}

// Expects floorInfo to be set, as RefreshUnlock ensures. With progress 0.25 of a 30 minute wait,
// 0.75 * 30 * 60 = 1350 s are left and the text is 0:22:30.
void FactoryUI::RefreshWaitCutDown() {
    // The wait is given in minutes.
    const double left = (1.0 - static_cast<double>(floorInfo->GetUnlockTimeProgress())) *
                        static_cast<double>(floorInfo->TotalUnlockTime) * 60.0;
    setText(txtTime, CountdownText(left));
    setText(txtSkipCost, ToolMgr::Instance().ACNum(floorInfo->GetSkipUnlockTimeCost(), false, 3));
}

// True only for the first slot of the guide's factory, while that floor is still locked and
// GuideID is None.
bool FactoryUI::IsFirstPress() const {
    return factoryInfo && floorInfo && floorInfo->State == FloorState::Lock &&
           factoryInfo->FactoryID == GuideMgr::GUIDE_FACTORY_ID && floorInfo->GetFloorIndexFromAll() == 1 &&
           GuideMgr::Instance().GuideID() == GuideType::None;
}

// Without a view there is no drill to wait for, so the press is allowed.
bool FactoryUI::CanAct() const {
    if (!factoryInfo || !floorInfo) return false;
    // While the drill bores for the floor just bought, the next one cannot be bought or hurried.
    return !factoryView || factoryView->IsDrillOver();
}

// CanUnlock is asked first for both buttons. The permit button then goes straight to Upgrade; the
// price button tries the card window when the floor has no wait or has finished it.
void FactoryUI::Unlock(bool isBuilding) {
    click();
    if (!floorInfo) return;
    if (!floorInfo->CanUnlock()) {
        MsgTipWindow::ShowTip("Not much cash");
        return;
    }
    if (isBuilding) {
        Upgrade(false);
        return;
    }
    if (floorInfo->TotalUnlockTime <= 0.0f || floorInfo->State == FloorState::CompleteCutDown)
        TryShowFloorCar();
    else
        Upgrade(false);
}

void FactoryUI::TryShowFloorCar() {
    if (FloorCardInfo* card = FloorCardMgr::Instance().GetInfo(floorInfo->RefFloor->FloorID)) {
        // The card window builds the floor once a card is claimed (true when an ad bought another pick).
        WindowMgr::Instance().OpenWindow<FloorCardWindow>();
        // Without a window instance nothing is bought. The callback reads floorInfo when it runs,
        // not when the window opens.
        if (FloorCardWindow* win = FloorCardWindow::Instance())
            win->SetData(card, [this](bool adSelectCard) { Upgrade(adSelectCard); });
        return;
    }
    Upgrade(false);
}

void FactoryUI::Upgrade(bool adSelectCard) {
    // The floor is held here: buying sends messages that redraw the panel and move it to the next floor.
    FloorInfo* floor = floorInfo;
    if (!floor) return;
    floor->TryUnlock(false, adSelectCard);
    // State is read after the purchase attempt: a floor that has not reached Unlock, for instance
    // because its wait comes first, keeps the panel up.
    if (floor->State == FloorState::Unlock) ShowPanel(false);
}

void FactoryUI::OnADClick() {
    if (!floorInfo) return;
    click();
    // The reward comes after the ad: it skips the wait of the floor the player pressed for.
    FloorInfo* floor = floorInfo;
    // Capturing the floor alone also keeps the reward independent of the panel's lifetime.
    ZarnGames::AdManager::Instance()->ShowRewardAD(ZarnGames::AdType::skip_unlock_time,
                                                   [floor] { floor->TrySkipUnlockTime(UnLockType::AD); });
}

void FactoryUI::OnSkipClick() {
    if (!floorInfo) return;
    click();
    // Asked before the skip, so a refusal shows the tip and leaves the wait running.
    if (floorInfo->CanSkipUnlockTime())
        floorInfo->TrySkipUnlockTime(UnLockType::Diamond);
    else
        MsgTipWindow::ShowTip("Not much diamonds");
}

}  // namespace game

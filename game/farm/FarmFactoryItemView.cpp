/*
 * Shows one upgrade track on one window row. The constructor ties the row to its table entry for
 * good, while SetData swaps in the track of whichever site is open and ClearData lets it go.
 * Refresh reads level, price and wallet anew on each call, so the window can call it after any
 * purchase. A click goes to FarmButtons and does not redraw by itself.
 */
#include "game/farm/FarmFactoryItemView.h"

#include <string>

#include "engine/core/SceneObject.h"
#include "engine/text/Text.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/config/RefFarmUpgrade.h"
#include "game/config/RefLanguage.h"
#include "game/core/CurrencyMgr.h"
#include "game/core/Util.h"
#include "game/farm/FarmButtons.h"
#include "game/farm/FarmUpgradeInfo.h"

namespace game {

FarmFactoryItemView::FarmFactoryItemView(engine::SceneObject* itemGO, const RefFarmUpgrade* ref)
    : ItemGO(itemGO), refFarmUpgrade(ref) {
    txtTitle = Util::GetChildControl<engine::ui::Text>(itemGO, "txtTitle");
    txtDes = Util::GetChildControl<engine::ui::Text>(itemGO, "txtDes");
    txtLevel = Util::GetChildControl<engine::ui::Text>(itemGO, "txtLv");
    txtCost = Util::GetChildControl<engine::ui::Text>(itemGO, "btnUpgrade/txtCount");
    imgIcon = Util::GetChildControl<engine::ui::Image>(itemGO, "icon");
    btnUpgrade = Util::GetChildControl<engine::ui::Button>(itemGO, "btnUpgrade");
    unUpgradeGO = itemGO ? itemGO->find("btnUpgrade/unactive") : nullptr;
    completeGO = itemGO ? itemGO->find("Complete") : nullptr;
    if (ref) Util::SetSprite(imgIcon, ref->IconName, "UI");
    // The callback holds this view's pointer, so the destructor must take it off under the same
    // owner and id; otherwise a later click would reach a dead view.
    if (auto* b = btnUpgrade.get()) b->addListener(this, kUpgradeListener, [this] { OnBtnUpgradeClick(); });
}

FarmFactoryItemView::~FarmFactoryItemView() {
    if (auto* b = btnUpgrade.get()) b->removeListener(this, kUpgradeListener);
}

void FarmFactoryItemView::SetData(FarmUpgradeInfo* info) {
    farmUpgradeInfo = info;
    // Named on every showing, not once: the rows outlive a change of language.
    if (txtTitle && refFarmUpgrade) txtTitle->text = RefLanguage::GetValue(refFarmUpgrade->Name);
    Refresh();
    if (auto* go = ItemGO.get()) go->setActive(true);
}

void FarmFactoryItemView::Refresh() {
    // A row that was cleared stays in the window's list and still gets Refresh calls, which end
    // here.
    if (!farmUpgradeInfo) return;
    const int level = farmUpgradeInfo->Level();
    // Levels count from 0 inside but from 1 on screen, so level 0 reads as 1.
    if (txtLevel) txtLevel->text = RefLanguage::GetValue("LEVEL") + " " + std::to_string(level + 1);
    // The bonus uses the inner level: level 0 gives 0 and level 3 gives 3 * 0.5 * 100 = 150.
    if (txtDes && refFarmUpgrade) {
        // Each level makes the track's part of the chain half again as fast: the bonus in percent.
        const std::string bonus = engine::text::formatNumber(level * 0.5 * 100.0, "0");
        txtDes->text = RefLanguage::GetValueParam(refFarmUpgrade->Des, {bonus});
    }
    auto* button = btnUpgrade.get();
    const bool top = farmUpgradeInfo->IsMax();
    if (completeGO) completeGO->setActive(top);
    if (button) button->object()->setActive(!top);
    // At the top level the button is hidden, so price and affordability are left as they were.
    if (top) return;
    const int cost = farmUpgradeInfo->GetCost();
    if (txtCost) txtCost->text = std::to_string(cost);
    const bool affordable = CurrencyMgr::Instance().Diamond() >= cost;
    if (button) button->interactable = affordable;
    if (unUpgradeGO) unUpgradeGO->setActive(!affordable);
}

void FarmFactoryItemView::ClearData() {
    // The track belongs to its site, not to the row; dropping the pointer also makes Refresh and a
    // click do nothing until the next SetData.
    farmUpgradeInfo = nullptr;
    if (auto* go = ItemGO.get()) go->setActive(false);
}

void FarmFactoryItemView::OnBtnUpgradeClick() {
    // The window hears the level's RefreshFarmUpgradeLevel and redraws every row.
    if (farmUpgradeInfo) FarmButtons::TrackUpgradeClick(*farmUpgradeInfo);
}

}  // namespace game

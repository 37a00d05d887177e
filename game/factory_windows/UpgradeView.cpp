/*
 * Binds one list cell to a research line and keeps what it draws in step with that line. SetData
 * runs Init, which finds the children and attaches the listeners on first use, then ShowLine if
 * the line's index differs from the one drawn, then Refresh for the values that change with play.
 * Clicks go through OnUpgradeClick to Buy or through OnFreeClick to OfferFreeLevel, and both end
 * in the line's Upgrade. Neither path redraws the cell directly; a new level appears with the next
 * Refresh.
 */
#include "game/factory_windows/UpgradeView.h"

#include <cstdint>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/SceneObject.h"
#include "engine/log/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/config/RefLanguage.h"
#include "game/config/RefUpgrade.h"
#include "game/core/GameContext.h"
#include "game/core/SettingsMgr.h"
#include "game/core/ToolMgr.h"
#include "game/core/Util.h"
#include "game/economy/UpgradeInfo.h"
#include "game/services/AdManager.h"

namespace game {

STRATA_REGISTER_COMPONENT(UpgradeView);

namespace {
engine::SceneObject* objectOf(engine::Component* c) { return c ? c->object() : nullptr; }
}  // namespace

void UpgradeView::Init(engine::SceneObject* cell) {
    // A set ItemGO marks the cell as bound, so a recycled cell does not get its listeners twice. A
    // null cell leaves it unset, and a later call can still bind.
    if (ItemGO) return;
    if (!cell) {
        engine::logError("error UpgradeView.Init: no cell");
        return;
    }
    ItemGO = cell;
    Trans = &cell->transform();
    imgOver = Util::GetChildControl<engine::ui::Image>(cell, "BG/over");
    imgIcon = Util::GetChildControl<engine::ui::Image>(cell, "BG/icon");
    txtLv = Util::GetChildControl<engine::ui::Text>(cell, "BG/txtLv");
    txtName = Util::GetChildControl<engine::ui::Text>(cell, "BG/txtName");
    txtDesc = Util::GetChildControl<engine::ui::Text>(cell, "BG/txtDesc");
    imgFill = Util::GetChildControl<engine::ui::Image>(cell, "BG/fillBg/fill");
    txtFill = Util::GetChildControl<engine::ui::Text>(cell, "BG/fillBg/Text");
    btnUpgrade = Util::GetChildControl<engine::ui::Button>(cell, "BG/Btns/btnUpgrade");
    trBtnUnactive = cell->find("BG/Btns/btnUpgrade/unactive");
    txtCost = Util::GetChildControl<engine::ui::Text>(cell, "BG/Btns/btnUpgrade/txtCount");
    imgLock = Util::GetChildControl<engine::ui::Image>(cell, "unactive");
    btnFree = Util::GetChildControl<engine::ui::Button>(cell, "BG/Btns/btnAds");
    txtFreeCount = Util::GetChildControl<engine::ui::Text>(cell, "BG/Btns/btnAds/txt");
    Util::SetExpandActive(objectOf(btnFree), false);
    if (btnUpgrade) btnUpgrade->addListener(this, kUpgradeListener, [this] { OnUpgradeClick(); });
    if (btnFree) btnFree->addListener(this, kFreeListener, [this] { OnFreeClick(); });
    Send::RegisterMsg(SendType::LangChange, Listener<&UpgradeView::OnLangChange>(this));
    listening_ = true;
}

void UpgradeView::onDestroy() {
    if (btnUpgrade) btnUpgrade->removeListener(this, kUpgradeListener);
    if (btnFree) btnFree->removeListener(this, kFreeListener);
    // Unregisters only what Init registered, and only while a game context exists, which covers a
    // teardown where the context has already gone.
    if (listening_ && GameContext::currentOrNull())
        Send::UnregisterMsg(SendType::LangChange, Listener<&UpgradeView::OnLangChange>(this));
    listening_ = false;
}

void UpgradeView::OnLangChange(const Args&) {
    if (!upgradeInfo || !upgradeInfo->refUpgrade) return;
    ShowLine();
    Refresh();
}

// Callers must have checked upgradeInfo and its refUpgrade, since both are dereferenced here
// unchecked. The recorded index lets SetData skip this work when the same line comes back to the
// cell.
void UpgradeView::ShowLine() {
    const RefUpgrade& row = *upgradeInfo->refUpgrade;
    curUpgradeID = row.Index;
    if (txtName) txtName->text = RefLanguage::GetValue(row.Name);
    Util::SetSprite(imgIcon, row.Icon, "UI");
    Util::SetText(txtDesc, row.Desc, {engine::text::Arg(upgradeInfo->GetProfitStr(1))});
}

void UpgradeView::SetData(engine::SceneObject* cell, UpgradeInfo* info) {
    Init(cell);
    upgradeInfo = info;
    if (info && info->refUpgrade && info->refUpgrade->Index != curUpgradeID) ShowLine();
    Refresh();
    // ClearData may have hidden the cell, so it is activated on every use, even when info is null.
    Util::SetExpandActive(ItemGO, true);
}

void UpgradeView::Refresh() {
    if (!upgradeInfo || !upgradeInfo->refUpgrade) return;
    UpgradeInfo& info = *upgradeInfo;
    const int lv = info.Lv();
    const float progress = info.GetLvProgress();
    const bool unlocked = info.IsUnLock();
    canUpgrade = info.CanUpgrade();

    Util::SetText(txtLv, "LV {0}", {engine::text::Arg(static_cast<int64_t>(lv))});
    // A progress of 1 shows the top-level mark and hides the buy button; at 0.4 the button stays
    // and the bar is filled to 0.4.
    isMax = progress >= 1.0f;
    Util::SetExpandActive(objectOf(imgOver), isMax);
    Util::SetExpandActive(objectOf(btnUpgrade), !isMax);
    if (imgFill) imgFill->fillAmount = progress;
    // Level 0 empties the text, so a reused cell does not keep the bonus of the line it showed
    // before.
    if (txtFill) txtFill->text = lv != 0 ? info.GetProfitStr(0) : std::string();
    if (txtCost) txtCost->text = ToolMgr::Instance().ACNum(info.GetCost(), false, 3);
    Util::SetExpandActive(trBtnUnactive, !canUpgrade);
    Util::SetExpandActive(objectOf(imgLock), !unlocked);

    // Only common lines can be levelled for an ad; an epic row leaves the offer hidden as it was bound.
    if (info.refUpgrade->UpgradeType != UpgradeType::Common) return;
    const int n = info.CanFreeUpgradeCount();
    // A count of 0 hides the offer and leaves its label alone; a count of 2 shows it with 2 filled
    // into the label.
    Util::SetExpandActive(objectOf(btnFree), n > 0);
    if (n >= 1) Util::SetText(txtFreeCount, "level+{0}", {engine::text::Arg(static_cast<int64_t>(n))});
}

void UpgradeView::ClearData() { Util::SetExpandActive(ItemGO, false); }

void UpgradeView::OnUpgradeClick() {
    // The flag follows the wallet: every coin or diamond change redraws the list, so it is never stale.
    if (!canUpgrade || !upgradeInfo) return;
    Buy(upgradeInfo);
}

void UpgradeView::OnFreeClick() {
    // The reward levels whichever line this cell shows when it lands; the ad covers the list meanwhile, so
    // that is the line that was tapped.
    engine::Ref<UpgradeView> self(this);
    // The Ref is checked when the reward lands, so a cell destroyed in the meantime yields null
    // and no line is levelled.
    OfferFreeLevel([self]() -> UpgradeInfo* {
        UpgradeView* view = self.get();
        return view ? view->upgradeInfo : nullptr;
    });
}

void UpgradeView::Buy(UpgradeInfo* line) {
    // Asks the line itself again, because a caller may come without a cell's canUpgrade flag. A
    // refused purchase makes no sound and no vibration.
    if (!line || !line->CanUpgrade()) return;
    SettingsMgr::Instance().PlaySound(SoundType::Click);
    line->Upgrade(false);
    SettingsMgr::Instance().Vibrate();
}

void UpgradeView::OfferFreeLevel(std::function<UpgradeInfo*()> lineAtReward) {
    SettingsMgr::Instance().PlaySound(SoundType::Click);
    auto* ads = ZarnGames::AdManager::Instance();
    if (!ads) return;
    // The function is moved into the callback so that it outlives this call, and the line is
    // looked up only at the reward. Without an ad manager nothing happens after the click sound.
    ads->ShowRewardAD(ZarnGames::AdType::FreeUpgrade, [lineAtReward = std::move(lineAtReward)] {
        UpgradeInfo* line = lineAtReward ? lineAtReward() : nullptr;
        if (!line) return;
        line->Upgrade(true);
        SettingsMgr::Instance().Vibrate();
    });
}

}  // namespace game

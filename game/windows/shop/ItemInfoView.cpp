/*
 * Drives a details panel for one shop item. OpenInfo keeps the item, fills the texts and shows the
 * panel; the unlock button then acts on that kept item. The panel and buttons are held as Refs and
 * tested at each use.
 */
#include "game/windows/shop/ItemInfoView.h"

#include "game/core/Util.h"
#include "game/progression/ShopItemInfo.h"

namespace game {

namespace {
constexpr int kCloseListener = 1;
constexpr int kUnlockListener = 2;
}  // namespace

ItemInfoView::ItemInfoView(engine::SceneObject* panel) : go(panel) {
    txtDesc = Util::GetChildControl<engine::ui::Text>(panel, "Message/info");
    txtProgress = Util::GetChildControl<engine::ui::Text>(panel, "Message/process");
    btnClose = Util::GetChildControl<engine::ui::Button>(panel, "Button/btnOK");
    btnUnLock = Util::GetChildControl<engine::ui::Button>(panel, "Button/btnUnlock");
    if (auto* b = btnClose.get()) b->addListener(this, kCloseListener, [this] { Hide(); });
    if (auto* b = btnUnLock.get()) b->addListener(this, kUnlockListener, [this] { OnUnLockClick(); });
}

// Both lambdas capture this view, so they are taken off with the same ids they were added under.
ItemInfoView::~ItemInfoView() {
    if (auto* b = btnClose.get()) b->removeListener(this, kCloseListener);
    if (auto* b = btnUnLock.get()) b->removeListener(this, kUnlockListener);
}

void ItemInfoView::OpenInfo(ShopItemInfo* item) {
    itemInfo = item;
    // A null item replaces the kept one but neither fills nor shows the panel.
    if (!item) return;
    if (txtDesc) txtDesc->text = item->GetDesc();
    if (txtProgress) txtProgress->text = item->GetProgress();
    if (auto* panel = go.get()) panel->setActive(true);
}

void ItemInfoView::OnUnLockClick() {
    // The panel hides whether or not the unlock succeeds.
    if (itemInfo) itemInfo->TryUnLockItem();
    Hide();
}

void ItemInfoView::Hide() {
    if (auto* panel = go.get()) panel->setActive(false);
}

}  // namespace game

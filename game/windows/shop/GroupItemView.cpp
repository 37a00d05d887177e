/*
 * Binds a shop cell's controls by their paths under the cell object and turns a press of the buy
 * button into an unlock of the item last given to SetData. Derived cells reuse the same controls
 * and replace the filling or the click.
 */
#include "game/windows/shop/GroupItemView.h"

#include "game/config/RefEnums.h"
#include "game/core/SettingsMgr.h"
#include "game/core/Util.h"
#include "game/progression/ShopItemInfo.h"
#include "game/windows/MsgTipWindow.h"

namespace game {

namespace {
constexpr int kBuyListener = 1;
}  // namespace

GroupItemView::GroupItemView(engine::SceneObject* go) : itemGO_(go) {
    txtTitle = Util::GetChildControl<engine::ui::Text>(go, "BG/txtCount");
    imgIcon = Util::GetChildControl<engine::ui::Image>(go, "BG/bg/icon (1)");
    txtMul = Util::GetChildControl<engine::ui::Text>(go, "BG/bg/txtMul");
    button = Util::GetChildControl<engine::ui::Button>(go, "BG/btnBuy");
    txtCost = Util::GetChildControl<engine::ui::Text>(go, "BG/btnBuy/txtCount");
    if (button) button->addListener(this, kBuyListener, [this] { OnClick(); });
}

GroupItemView::~GroupItemView() {
    // The listener's lambda holds this cell's raw pointer, so it must leave the button before the
    // cell is gone.
    if (button) button->removeListener(this, kBuyListener);
}

void GroupItemView::SetData(ShopItemInfo* item) {
    info = item;
    if (itemGO_) itemGO_->setActive(true);
}

void GroupItemView::Clear() {
    if (itemGO_) itemGO_->setActive(false);
}

void GroupItemView::OnClick() {
    SettingsMgr::Instance().PlaySound(SoundType::Click);
    if (!info) return;
    // When the item cannot be unlocked, only diamond-priced items answer with a message; other
    // unlock types just play the click sound.
    if (info->CanUnLock())
        info->UnLock();
    else if (info->refShop && info->refShop->UnLockType == UnLockType::Diamond)
        MsgTipWindow::ShowTip("Not much diamonds");
}

}  // namespace game

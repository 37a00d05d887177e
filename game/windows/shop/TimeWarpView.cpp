/*
 * Shows what a time warp pays at the current income, and on a click unlocks it if it can be
 * unlocked.
 */
#include "game/windows/shop/TimeWarpView.h"

#include "game/core/CurrencyMgr.h"
#include "game/core/Send.h"
#include "game/core/SettingsMgr.h"
#include "game/core/ToolMgr.h"
#include "game/core/Util.h"
#include "game/economy/FactoryMgr.h"
#include "game/progression/ShopItemInfo.h"
#include "game/ui/FxCoinProxy.h"
#include "game/windows/MsgTipWindow.h"

namespace game {

void TimeWarpView::SetData(ShopItemInfo* item) {
    GroupItemView::SetData(item);
    Refresh();
}

void TimeWarpView::Refresh() {
    if (!info || !info->refShop) return;
    const RefShop& row = *info->refShop;
    // The shop table's own text, not a language key.
    if (txtMul) txtMul->text = row.Desc;
    // Value counts seconds of income: at 50 per second, a Value of 3600 shows 180000 before
    // formatting. The sum is worked out again at each Refresh.
    const double cash = FactoryMgr::Instance().FactorysPerSecondIncome * static_cast<double>(row.Value);
    if (txtTitle) txtTitle->text = ToolMgr::Instance().ACNum(cash, false, 3);
    if (txtCost) txtCost->text = std::to_string(row.Param);
}

void TimeWarpView::OnClick() {
    SettingsMgr::Instance().PlaySound(SoundType::Click);
    if (!info) return;
    if (info->CanUnLock()) {
        info->UnLock();
        Send::SendMsg(SendType::ShowFlyCoin, MakeArgs(CurrencyType::Cash, FxCoinProxy::UiWorldOf(ItemGO()), 20));
    } else if (info->refShop && info->refShop->UnLockType == UnLockType::Diamond) {
        // An item with another unlock type that cannot be unlocked gives no tip, just the click
        // sound.
        MsgTipWindow::ShowTip("Not much diamonds");
    }
}

}  // namespace game

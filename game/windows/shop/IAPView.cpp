/*
 * Shows a store product in a shop cell and starts its purchase on a click. SetIAPData sets the
 * picture, while Refresh rewrites the texts and can be called again for the same product.
 */
#include "game/windows/shop/IAPView.h"

#include "game/core/CurrencyMgr.h"
#include "game/core/Send.h"
#include "game/core/SettingsMgr.h"
#include "game/core/ToolMgr.h"
#include "game/core/Util.h"
#include "game/services/IAPManager.h"
#include "game/ui/FxCoinProxy.h"
#include "game/windows/IAPWaitWindow.h"

namespace game {

void IAPView::SetIAPData(const IAPData* data) {
    iapData = data;
    if (data) Util::SetSprite(imgIcon, data->iconStr, "UI");
    if (ItemGO()) ItemGO()->setActive(true);
}

void IAPView::Refresh() {
    if (!iapData) return;
    if (txtTitle) txtTitle->text = ToolMgr::Instance().ACNum(iapData->rewardNum, false, 3);
    if (txtCost) txtCost->text = iapData->desc;
}

void IAPView::OnClick() {
    SettingsMgr::Instance().PlaySound(SoundType::Click);
    if (!iapData) return;
    // The wait window gets its callback before the purchase starts, so a result cannot come ahead
    // of it.
    IAPWaitWindow::ShowWindow([this](bool ok) { Callback(ok); });
    IAPManager::Instance().Purchase(iapData->id);
}

void IAPView::Callback(bool isSuccess) {
    // Asks only for the flying diamonds, starting at this cell; no balance changes here.
    if (isSuccess)
        Send::SendMsg(SendType::ShowFlyCoin, MakeArgs(CurrencyType::Diamond, FxCoinProxy::UiWorldOf(ItemGO()), 20));
}

}  // namespace game

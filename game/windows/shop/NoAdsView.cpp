/*
 * Shows one remove-ads product and hides its cell when the current removal level already covers
 * it. SetData stores the product and refreshes at once; a click starts the purchase behind the
 * wait window.
 */
#include "game/windows/shop/NoAdsView.h"

#include "game/core/SettingsMgr.h"
#include "game/core/Util.h"
#include "game/services/AdManager.h"
#include "game/services/IAPManager.h"
#include "game/windows/IAPWaitWindow.h"

namespace game {

namespace {
constexpr int kBuyListener = 1;
}  // namespace

NoAdsView::NoAdsView(engine::SceneObject* obj) : go(obj) {
    txtCost = Util::GetChildControl<engine::ui::Text>(obj, "BG/btnBuy/txtCount");
    btnBuy = Util::GetChildControl<engine::ui::Button>(obj, "BG/btnBuy");
    if (btnBuy) btnBuy->addListener(this, kBuyListener, [this] { OnClick(); });
}

NoAdsView::~NoAdsView() {
    if (btnBuy) btnBuy->removeListener(this, kBuyListener);
}

void NoAdsView::SetData(const IAPData* data) {
    iapData = data;
    Refresh();
}

void NoAdsView::Refresh() {
    if (!iapData || !go) return;
    if (txtCost) txtCost->text = iapData->desc;
    auto* ads = ZarnGames::AdManager::Instance();
    const auto level = ads ? ads->removeADType : ZarnGames::RemoveADType::None;
    // The Plus product is owned only at the Plus level, but the plain one at any level except
    // None. So at level NoAds the plain cell hides while the Plus cell stays on sale.
    const bool owned = iapData->rewardType == IAPRewardType::NoAdsPlus ? level == ZarnGames::RemoveADType::Plus
                                                                       : level != ZarnGames::RemoveADType::None;
    go->setActive(!owned);
}

void NoAdsView::OnClick() {
    SettingsMgr::Instance().PlaySound(SoundType::Click);
    if (!iapData) return;
    // No callback is needed, as this cell does nothing itself when the purchase ends.
    IAPWaitWindow::ShowWindow(nullptr);
    IAPManager::Instance().Purchase(iapData->id);
}

}  // namespace game

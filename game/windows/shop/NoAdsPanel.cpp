/*
 * Hands each remove-ads product in the store list to its own cell, and hides the whole panel at
 * the Plus level.
 */
#include "game/windows/shop/NoAdsPanel.h"

#include "game/services/AdManager.h"
#include "game/services/IAPManager.h"

namespace game {

NoAdsPanel::NoAdsPanel(engine::SceneObject* go) : itemGO_(go) {
    noAdsView = std::make_unique<NoAdsView>(go ? go->find("plane/noads") : nullptr);
    noAdsPlusView = std::make_unique<NoAdsView>(go ? go->find("plane/noadsplus") : nullptr);
}

void NoAdsPanel::Refresh() {
    auto* ads = ZarnGames::AdManager::Instance();
    // Without an ad manager nothing counts as removed, so the panel stays visible.
    const bool allRemoved = ads && ads->removeADType == ZarnGames::RemoveADType::Plus;
    if (itemGO_) itemGO_->setActive(!allRemoved);
    if (allRemoved) return;
    for (const IAPData& data : IAPManager::Instance().IAPList) {
        // SetData also refreshes the cell, which decides there whether it shows.
        if (data.rewardType == IAPRewardType::NoAds) noAdsView->SetData(&data);
        if (data.rewardType == IAPRewardType::NoAdsPlus) noAdsPlusView->SetData(&data);
    }
}

}  // namespace game

#include "game/windows/shop/IAPPanel.h"

#include "game/services/IAPManager.h"
#include "game/windows/shop/IAPView.h"

namespace game {

void IAPPanel::Refresh() {
    const auto& list = IAPManager::Instance().IAPList;
    // Cells follow catalogue positions; the diamond packs are the catalogue's first entries.
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i].rewardType != IAPRewardType::Diamond) continue;
        auto* cell = CellAt<IAPView>(i);
        if (!cell) return;
        if (cell->iapData != &list[i]) cell->SetIAPData(&list[i]);
        cell->Refresh();
    }
}

}  // namespace game

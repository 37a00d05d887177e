/*
 * Puts the i-th boost item of the shop into the i-th cell, making missing cells on the way.
 */
#include "game/windows/shop/BoostGroup.h"

#include "game/progression/ShopMgr.h"
#include "game/windows/shop/BoostView.h"

namespace game {

void BoostGroup::Refresh() {
    const auto items = ShopMgr::Instance().GetTypeList(ItemType::Boost);
    for (size_t i = 0; i < items.size(); ++i)
        if (auto* cell = CellAt<BoostView>(i)) cell->SetData(items[i]);
    // With 3 items and 5 existing cells, cells 3 and 4 are hidden.
    ClearFrom(items.size());
}

}  // namespace game

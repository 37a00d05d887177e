/*
 * Gives each time-warp item the cell at its own index, then hands ClearFrom the first index no
 * item uses.
 */
#include "game/windows/shop/TimeWarpGroup.h"

#include "game/progression/ShopMgr.h"
#include "game/windows/shop/TimeWarpView.h"

namespace game {

void TimeWarpGroup::Refresh() {
    const auto items = ShopMgr::Instance().GetTypeList(ItemType::TimeWarp);
    for (size_t i = 0; i < items.size(); ++i)
        if (auto* cell = CellAt<TimeWarpView>(i)) cell->SetData(items[i]);
    ClearFrom(items.size());
}

}  // namespace game

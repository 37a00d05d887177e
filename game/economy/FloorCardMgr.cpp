/*
 * Builds card infos for the floors whose ids end in 6 to 9 or 0 and finds them by id; a repeated
 * Init keeps the existing objects, so pointers held elsewhere stay valid.
 */
#include "game/economy/FloorCardMgr.h"

#include "game/config/RefFloor.h"

namespace game {

void FloorCardMgr::Init() {
    for (auto [id, row] : RefFloor::cacheMap()) {
        const int place = row.FloorID % 10;
        if ((place == 0 || place > 5) && !infoDic.contains(row.FloorID))
            infoDic.emplace(row.FloorID, std::make_unique<FloorCardInfo>(&row));
        (void)id;
    }
}

FloorCardInfo* FloorCardMgr::GetInfo(int floorID) {
    auto it = infoDic.find(floorID);
    return it == infoDic.end() ? nullptr : it->second.get();
}

void FloorCardMgr::ResetAll() {
    for (auto& [id, info] : infoDic) {
        (void)id;
        info->ResetAll();
    }
}

}  // namespace game

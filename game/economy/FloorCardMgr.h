#pragma once

#include <map>
#include <memory>

#include "game/core/Singleton.h"
#include "game/economy/FloorCardInfo.h"

namespace game {

// Floor cards: one card choice per upper floor (positions 6 to 10) of every factory.
class FloorCardMgr : public Singleton<FloorCardMgr> {
public:
    void Init();
    void InitMsg() {}
    void ClearMsg() {}
    void Clear() {}

    // The card info of a floor, or null (always null for positions 1 to 5).
    FloorCardInfo* GetInfo(int floorID);
    void ResetAll();

    std::map<int, std::unique_ptr<FloorCardInfo>> infoDic;
};

}  // namespace game

#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/core/Singleton.h"

namespace game {

class SoldierInfo;

// One dealt guardian card.
struct CardReward {
    std::string IconName;
    SoldierInfo* soldierInfo = nullptr;
    bool IsNew = false;
    int64_t Exp = 0;
};

// Deals the guardian cards: a locked guardian not dealt yet in this draw, chosen by weight, or any guardian by
// weight when none is left. Continues the shared random sequence; it never reseeds.
class GuardCarMgr : public Singleton<GuardCarMgr> {
public:
    void Init();
    void InitMsg() {}
    void Clear() {}
    void ClearMsg() {}
    // A card; none (logged) when no guardian can be drawn.
    CardReward GetCardReward();
    void ClearCarReward() { lastCardRewardList.clear(); }
    SoldierInfo* GetNewSoldier();
    SoldierInfo* GetRandomSoldier();

    std::vector<SoldierInfo*> randomSoldierList;
    std::vector<int> randomWeightList;
    std::vector<SoldierInfo*> lastCardRewardList;
};

}  // namespace game

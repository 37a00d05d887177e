/*
 * Draws guardian cards by weight from two parallel lists that Init copies from the roster.
 * GetCardReward asks GetNewSoldier for a guardian, which falls back to GetRandomSoldier, and
 * records the result in lastCardRewardList. That record grows until ClearCarReward empties it,
 * which has to happen between draws.
 */
#include "game/raid/GuardCarMgr.h"

#include <algorithm>

#include "engine/log/Log.h"
#include "game/config/RefSoldier.h"
#include "game/core/ToolMgr.h"
#include "game/raid/SoldierInfo.h"
#include "game/raid/SoldierMgr.h"

namespace game {

void GuardCarMgr::Init() {
    randomSoldierList.clear();
    randomWeightList.clear();
    lastCardRewardList.clear();
    for (SoldierInfo* s : SoldierMgr::Instance().soldierInfoList) {
        randomSoldierList.push_back(s);
        // One weight is pushed per guardian, 0 without a config row, so that index i means the
        // same guardian in both lists.
        randomWeightList.push_back(s->CurRefSoldier ? s->CurRefSoldier->Weight : 0);
    }
}

CardReward GuardCarMgr::GetCardReward() {
    CardReward card;
    SoldierInfo* g = GetNewSoldier();
    if (!g) {
        engine::logError("error GuardCarMgr.GetCardReward: no guardian to deal");
        return card;
    }
    card.soldierInfo = g;
    card.Exp = g->ChestBonusExpValue();
    card.IsNew = !g->IsUnlock();
    card.IconName = g->GetIconName();
    lastCardRewardList.push_back(g);
    return card;
}

SoldierInfo* GuardCarMgr::GetNewSoldier() {
    std::vector<SoldierInfo*> list;
    std::vector<int> weights;
    for (size_t i = 0; i < randomSoldierList.size(); ++i) {
        SoldierInfo* s = randomSoldierList[i];
        if (s->IsUnlock()) continue;
        // A dealt guardian stays locked until his card is turned over, so the lock test alone
        // could deal him twice.
        if (std::find(lastCardRewardList.begin(), lastCardRewardList.end(), s) != lastCardRewardList.end()) continue;
        list.push_back(s);
        weights.push_back(randomWeightList[i]);
    }
    if (list.empty()) return GetRandomSoldier();
    return ToolMgr::Instance().RandomWithWeight(list, weights);
}

SoldierInfo* GuardCarMgr::GetRandomSoldier() {
    if (randomSoldierList.empty()) return nullptr;
    return ToolMgr::Instance().RandomWithWeight(randomSoldierList, randomWeightList);
}

}  // namespace game

#pragma once

#include <map>
#include <memory>
#include <vector>

#include "game/config/RefEnums.h"
#include "game/core/Singleton.h"
#include "game/economy/UpgradeInfo.h"

namespace game {

// Research upgrades: every research line, grouped by how it is paid, and the summed bonus of each kind of
// profit for the current world.
class UpgradeMgr : public Singleton<UpgradeMgr> {
public:
    void Init();
    void InitMsg() {}
    void ClearMsg() {}
    void Clear() {}

    // Sum of Profit x Lv over the lines of both kinds that belong to every world or to the current one.
    float GetProfit(ProfitType type) const;
    // Lines of the current world (or of every world) that can be bought now: the research hint.
    int GetCanUpgradeCount() const;
    // Epic: every epic line. Common: the common lines of the current world and of the later worlds up to 102.
    std::vector<UpgradeInfo*> GetTypeList(UpgradeType type) const;

    // World reset: every line back to level 0.
    void Reset();
    void ResetAll();

    // Lines by kind, each list in table order.
    std::map<UpgradeType, std::vector<std::unique_ptr<UpgradeInfo>>> upgradeDic;
};

}  // namespace game

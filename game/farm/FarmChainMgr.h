#pragma once

#include <memory>
#include <vector>

#include "game/core/Send.h"
#include "game/core/Singleton.h"
#include "game/farm/FarmChain.h"

namespace game {

class FarmFactoryInfo;

// Runs the production chain of every farm site each frame, shown or not, and knows whether the farm is shown
// (the last ShowFarm). The farm scene reads the chains to place its models.
class FarmChainMgr : public Singleton<FarmChainMgr> {
public:
    // One chain per site of FarmMgr, in site order; listens for the farm being shown and for upgrades.
    void Init();
    void InitMsg();
    void ClearMsg();
    void Update();

    // Null for a site without a chain.
    FarmChain* GetChain(const FarmFactoryInfo* site) const;
    bool IsShown() const { return isShown; }

    std::vector<std::unique_ptr<FarmChain>> chains;
    bool isShown = false;

private:
    void OnShowFarm(const Args& args);
    void OnRefreshFarmUpgradeLevel(const Args& args);
};

}  // namespace game

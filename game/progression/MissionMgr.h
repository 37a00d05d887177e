#pragma once

#include "game/core/Singleton.h"
#include "game/economy/FactoryMgr.h"

namespace game {

// The three mission slots. Only the world-reset hook exists so far: it remembers the factories' income it
// would size the new random slots from, so the reset's order can be followed until the missions land.
class MissionMgr : public Singleton<MissionMgr> {
public:
    void Reset() {
        ++resetCount;
        resetIncome = FactoryMgr::Instance().FactorysPerSecondIncome;
    }

    int resetCount = 0;
    double resetIncome = 0.0;
};

}  // namespace game

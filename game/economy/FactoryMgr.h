#pragma once

#include "game/core/Singleton.h"

namespace game {

// The factories of the current world. Only the income total exists so far; the economy fills it in.
class FactoryMgr : public Singleton<FactoryMgr> {
public:
    void Init() {}
    void Update() {}
    // Total income per second of the factories; 0 while nothing produces.
    double FactorysPerSecondIncome = 0.0;
};

}  // namespace game

#pragma once

#include <string>

#include "game/core/Singleton.h"

namespace game {

class ProductInfo;

// The manager of the 3D factory scene. The scene comes with the views; until then the economy's three direct
// calls land here and do nothing.
class FactoryViewMgr : public Singleton<FactoryViewMgr> {
public:
    // A floor of the chosen factory earned `gain` (unboosted).
    void FloorEarnCoin(int /*floorID*/, double /*gain*/) {}
    // A product of the world reached the end of its floor.
    void MoveComplete(int /*FloorID*/, const std::string& /*ProductSID*/, ProductInfo* /*productInfo*/) {}
    // Hides the soil of the current factory view.
    void HideSoild() {}
};

}  // namespace game

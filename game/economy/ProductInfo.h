#pragma once

#include <string>

#include "game/config/RefEnums.h"
#include "game/economy/EconomyEnums.h"

namespace game {

class FloorInfo;

// One product travelling on a floor: it crosses in ProductMoveTime scaled seconds and pays the floor's gain
// into the factory on arrival. Products are pooled by their factory and never destroyed.
class ProductInfo {
public:
    explicit ProductInfo(std::string sid);

    // Binds the product to a floor and starts it from the beginning.
    void SetData(game::FloorInfo* floorInfo);
    // The per-frame move; speedMul already holds the conveyor and factory speed.
    void Update(float speedMul);
    // Leaves the floor and returns to the pool.
    void ClearData();
    // MineralReplace while the floor holds an antique.
    game::ProductType GetProductType() const;
    bool IsComplete() const { return Progress >= 1.0f; }

    std::string SID;
    ItemState State = ItemState::None;
    game::FloorInfo* FloorInfo = nullptr;
    float Progress = 0.0f;
    game::ProductType ProductType{};

    float CurTime() const { return curTime; }

private:
    float curTime = 0.0f;
    float productMoveTime = 3.0f;
};

}  // namespace game

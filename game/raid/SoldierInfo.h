#pragma once

#include "game/config/RefEnums.h"

namespace game {

class FloorInfo;

// One guardian. Until the guardian logic lands a guardian has no skills and only remembers its floor.
class SoldierInfo {
public:
    // The value of a skill kind as a fraction (0.1 = 10 %); 0 for now.
    float GetSkillAttribute(SoldierAbillity /*ability*/) const { return 0.0f; }
    // Put on a floor / taken off it.
    void Use(FloorInfo* floorInfo) { UseFloorInfo = floorInfo; }
    void Unused() { UseFloorInfo = nullptr; }
    // The floor is attacked / the raid ended.
    void SetFight() {}
    void SetIdle() {}

    FloorInfo* UseFloorInfo = nullptr;
};

}  // namespace game

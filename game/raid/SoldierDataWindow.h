#pragma once

#include "game/core/Singleton.h"

namespace game {

class FloorInfo;
class SoldierInfo;

// The guardian details window. Until the window exists it only keeps the guardian and floor it is given after
// being opened by name through the window manager.
class SoldierDataWindow : public Singleton<SoldierDataWindow> {
public:
    void SetData(SoldierInfo* soldier, FloorInfo* floor) {
        SoldierInfo = soldier;
        EnterFloorInfo = floor;
    }

    game::SoldierInfo* SoldierInfo = nullptr;
    game::FloorInfo* EnterFloorInfo = nullptr;
};

}  // namespace game

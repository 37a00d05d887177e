#pragma once

#include "game/core/Singleton.h"

namespace game {

class FloorInfo;

// The guardian choice window. Until the guardian windows land only its open flag and the floor it is given
// exist; a tap on an empty guard post gives it the floor, then opens it by name.
class ChooseSoldierWindow : public Singleton<ChooseSoldierWindow> {
public:
    void SetData(FloorInfo* info) { floorInfo = info; }

    // Whether the window is open (set at the start of opening, cleared at the start of closing).
    static bool IsOpen() { return Instance().hasOpen; }

    bool hasOpen = false;
    FloorInfo* floorInfo = nullptr;
};

}  // namespace game

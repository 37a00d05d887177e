#pragma once

#include "game/core/Singleton.h"

namespace game {

// The floor card window. Until the factory windows land only its open flag exists; nothing opens it yet.
class FloorCardWindow : public Singleton<FloorCardWindow> {
public:
    // Whether the window is open (set at the start of opening, cleared at the start of closing).
    static bool IsOpen() { return Instance().hasOpen; }

    bool hasOpen = false;
};

}  // namespace game

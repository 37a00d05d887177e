#pragma once

#include "game/core/Singleton.h"

namespace game {

class FloorInfo;

// The prestige-reset window of a floor. Until the window exists it only keeps the floor it was opened for; it is
// opened by name through the window manager first.
class ResetFloorWindow : public Singleton<ResetFloorWindow> {
public:
    void SetData(FloorInfo* info) { floorInfo = info; }

    FloorInfo* floorInfo = nullptr;
};

}  // namespace game

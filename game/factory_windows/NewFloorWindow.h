#pragma once

#include "game/core/Singleton.h"

namespace game {

class FloorInfo;

// The new-floor window. Until the window exists it only keeps the floor it was opened for and the soil layer the
// drill opened; it is opened by name through the window manager first.
class NewFloorWindow : public Singleton<NewFloorWindow> {
public:
    void SetData(FloorInfo* info, int index) {
        floorInfo = info;
        layerIndex = index;
    }

    FloorInfo* floorInfo = nullptr;
    int layerIndex = 0;
};

}  // namespace game

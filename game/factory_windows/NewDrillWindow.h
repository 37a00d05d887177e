#pragma once

#include "game/core/Singleton.h"

namespace game {

class DrillInfo;

// The new-drill window. Until the window exists it only keeps the drill it was opened for; it is opened by
// name through the window manager first.
class NewDrillWindow : public Singleton<NewDrillWindow> {
public:
    void SetData(DrillInfo* info) { drillInfo = info; }

    DrillInfo* drillInfo = nullptr;
};

}  // namespace game

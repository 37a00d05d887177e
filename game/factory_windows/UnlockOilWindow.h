#pragma once

#include "game/core/Singleton.h"

namespace game {

class OilInfo;

// The window that buys an oil well. Until the window exists it only keeps the well it is given; the well is given
// first, then the window is opened by name through the window manager.
class UnlockOilWindow : public Singleton<UnlockOilWindow> {
public:
    void SetData(OilInfo* info) { curOilInfo = info; }

    OilInfo* curOilInfo = nullptr;
};

}  // namespace game

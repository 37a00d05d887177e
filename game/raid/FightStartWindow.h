#pragma once

#include "game/core/Singleton.h"

namespace game {

// The window that starts a fight against the robbers. Until the window exists it only counts how often it was
// given its data; it is opened by name through the window manager first.
class FightStartWindow : public Singleton<FightStartWindow> {
public:
    void SetData() { ++setDataCount; }

    int setDataCount = 0;
};

}  // namespace game

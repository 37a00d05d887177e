#pragma once

#include "game/core/Singleton.h"

namespace game {

// The antique dig window. Until the window exists it only keeps the sale price it was opened for; it is opened
// by name through the window manager first.
class AntiqueWindow : public Singleton<AntiqueWindow> {
public:
    void SetData(double gold) {
        addGold = gold;
        ++setDataCount;
    }

    double addGold = 0.0;
    int setDataCount = 0;
};

}  // namespace game

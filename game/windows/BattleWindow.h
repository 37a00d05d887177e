#pragma once

#include "game/ui/BaseWindowWrapper.h"

namespace game {

// The window of a game state the game never enters: it has nothing on it.
class BattleWindow : public BaseWindowWrapper<BattleWindow> {
    STRATA_COMPONENT(BattleWindow)
};

}  // namespace game

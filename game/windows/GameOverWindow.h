#pragma once

#include "game/ui/BaseWindowWrapper.h"

namespace game {

// The window of a game state the game never enters: it has nothing on it.
class GameOverWindow : public BaseWindowWrapper<GameOverWindow> {
    STRATA_COMPONENT(GameOverWindow)
};

}  // namespace game

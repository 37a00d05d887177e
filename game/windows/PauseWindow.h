#pragma once

#include "game/ui/BaseWindowWrapper.h"

namespace game {

// A pause screen with nothing on it to do; closing it is the plain close. Nothing in the game opens it.
class PauseWindow : public BaseWindowWrapper<PauseWindow> {
    STRATA_COMPONENT(PauseWindow)
};

}  // namespace game

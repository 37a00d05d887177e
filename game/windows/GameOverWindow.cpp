/*
 * Registers the window, which adds no behaviour of its own.
 */
#include "game/windows/GameOverWindow.h"

#include "game/ui/WindowMgr.h"

namespace game {

STRATA_REGISTER_WINDOW(GameOverWindow);

}  // namespace game

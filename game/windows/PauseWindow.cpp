/*
 * Registers the pause window under its type; its behaviour is inherited.
 */
#include "game/windows/PauseWindow.h"

#include "game/ui/WindowMgr.h"

namespace game {

STRATA_REGISTER_WINDOW(PauseWindow);

}  // namespace game

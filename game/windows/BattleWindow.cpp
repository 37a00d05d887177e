/*
 * Registers the window, which adds no behaviour of its own.
 */
#include "game/windows/BattleWindow.h"

#include "game/ui/WindowMgr.h"

namespace game {

STRATA_REGISTER_WINDOW(BattleWindow);

}  // namespace game

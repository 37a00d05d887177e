#pragma once

#include "engine/core/Enum.h"

namespace game {

// clang-format off
#define STRATA_GAME_STATES(X) X(None, 0) X(Loading, 1) X(Main, 2) X(Battle, 3) X(GameOver, 4)
// clang-format on
// The game state; only Loading and Main are ever entered.
STRATA_DEFINE_ENUM(GameState, STRATA_GAME_STATES)

// clang-format off
#define STRATA_BATTLE_STATES(X) X(Wait, 0) X(Game, 1) X(Pause, 2) X(WaitRevive, 3) X(GameOver, 4)
// clang-format on
// The run state that gates the managers' frame steps; only Game is ever set.
STRATA_DEFINE_ENUM(BattleState, STRATA_BATTLE_STATES)

}  // namespace game

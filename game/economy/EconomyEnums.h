#pragma once

#include "engine/core/Enum.h"

namespace game {

// Build state of a floor. The numbers are shown to listeners of UnlockFloorSuccess.
// clang-format off
#define STRATA_FLOOR_STATES(X) X(Lock, 0) X(Unlock, 1) X(WaitCutDown, 2) X(CompleteCutDown, 3)
// clang-format on
STRATA_DEFINE_ENUM(FloorState, STRATA_FLOOR_STATES)

// Raid state of a floor: a robber on its way, fighting the guardian, or holding the floor.
// clang-format off
#define STRATA_FLOOR_FIGHT_STATES(X) X(None, 0) X(WaitOccupy, 1) X(Defense, 2) X(Occupy, 3)
// clang-format on
STRATA_DEFINE_ENUM(FloorFightState, STRATA_FLOOR_FIGHT_STATES)

// The in-use mark of every pooled runtime or view object.
// clang-format off
#define STRATA_ITEM_STATES(X) X(None, 0) X(InUse, 1)
// clang-format on
STRATA_DEFINE_ENUM(ItemState, STRATA_ITEM_STATES)

}  // namespace game

#pragma once

#include "engine/core/Enum.h"

namespace game {

// A farm site's progress; the values are saved.
#define STRATA_FARM_FACTORY_STATES(X) X(Lock, 0) X(CanUnlock, 1) X(Unlcok, 2)
STRATA_DEFINE_ENUM(FarmFactoryState, STRATA_FARM_FACTORY_STATES)

// The two modes of the farm upgrade window: a CEO building, or a site to unlock.
#define STRATA_FARM_UPGRADE_TYPES(X) X(Building, 0) X(Animals, 1)
STRATA_DEFINE_ENUM(FarmUpgradeType, STRATA_FARM_UPGRADE_TYPES)

// Where a site's car is in its round: driving to the mound, driving back, loading, unloading.
#define STRATA_FARM_CAR_STATES(X) X(MoveEnter, 0) X(MoveBack, 1) X(WaitProduct, 2) X(waitTransport, 3)
STRATA_DEFINE_ENUM(FarmCarState, STRATA_FARM_CAR_STATES)

// The diamond bubble's kind (the only one) and its cycle.
#define STRATA_RANDOM_REWARD_TYPES(X) X(Diamond, 0)
STRATA_DEFINE_ENUM(RandomRewardType, STRATA_RANDOM_REWARD_TYPES)
#define STRATA_RANDOM_REWARD_STATES(X) X(Idle, 0) X(CoolDown, 1) X(Show, 2)
STRATA_DEFINE_ENUM(RandomRewardState, STRATA_RANDOM_REWARD_STATES)

// A farm worker: made (Idle), then walking from spot to spot once the farm has been shown.
#define STRATA_HUMAN_STATES(X) X(None, 0) X(Idle, 1) X(Walk, 2)
STRATA_DEFINE_ENUM(HumanState, STRATA_HUMAN_STATES)

}  // namespace game

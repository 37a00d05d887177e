#pragma once

#include "engine/core/Enum.h"

namespace game {

// The kinds of the bonus that now and then drifts across the main screen.
#define STRATA_FLY_REWARD_TYPES(X) X(Coin, 0) X(AutoCollect, 1) X(Boost, 2)
STRATA_DEFINE_ENUM(FlyRewardType, STRATA_FLY_REWARD_TYPES)

}  // namespace game

#pragma once

#include "engine/core/Enum.h"

namespace game {

// The bonuses that fly across the main screen: free cash, auto-collect and the speed boost.
// clang-format off
#define STRATA_FLY_REWARD_TYPES(X) X(Coin, 0) X(AutoCollect, 1) X(Boost, 2)
// clang-format on
STRATA_DEFINE_ENUM(FlyRewardType, STRATA_FLY_REWARD_TYPES)

}  // namespace game

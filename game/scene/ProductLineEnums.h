#pragma once

#include "engine/core/Enum.h"

namespace game {

// A shelf's motion phase on the product line. Nothing ever enters MoveForward; it is kept for completeness.
// clang-format off
#define STRATA_PRODUCT_LINE_MOVE_STATES(X) X(MoveUp, 0) X(MoveBack, 1) X(MoveDown, 2) X(MoveForward, 3)
// clang-format on
STRATA_DEFINE_ENUM(ProductLineMoveState, STRATA_PRODUCT_LINE_MOVE_STATES)

// A collector's phase: driving in, parked and collecting, driving away.
// clang-format off
#define STRATA_COLLECT_VIEW_STATES(X) X(None, 0) X(Show, 1) X(Collect, 2) X(Hide, 3)
// clang-format on
STRATA_DEFINE_ENUM(CollectViewState, STRATA_COLLECT_VIEW_STATES)

}  // namespace game

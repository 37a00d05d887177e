#pragma once

#include "engine/core/Enum.h"

namespace game {

// The layer canvas a window is placed on, bottom to top.
// clang-format off
#define STRATA_WINDOW_TYPES(X) X(Normal, 0) X(Modal, 1) X(Tips, 2) X(System, 3) X(Top, 4)
// clang-format on
STRATA_DEFINE_ENUM(WindowType, STRATA_WINDOW_TYPES)

// How a window appears and disappears (the same kinds serve both directions).
// clang-format off
#define STRATA_OPEN_ANIM_TYPES(X) X(None, 0) X(Position, 1) X(Scale, 2) X(Alpha, 3) X(ScaleAndAlpha, 4) X(Custom, 5)
// clang-format on
STRATA_DEFINE_ENUM(OpenAnimType, STRATA_OPEN_ANIM_TYPES)

// Whether a pooled dim mask is free (None) or held by an open window (Use).
// clang-format off
#define STRATA_UI_MASK_STATES(X) X(None, 0) X(Use, 1)
// clang-format on
STRATA_DEFINE_ENUM(UIMaskState, STRATA_UI_MASK_STATES)

}  // namespace game

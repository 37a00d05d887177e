#pragma once

#include "engine/core/Component.h"

namespace engine::ui {

// Clips drawing and hits of everything below it to its own rect (scroll viewports, sliding rows).
class RectMask : public Component {
    STRATA_COMPONENT(RectMask)
};

}  // namespace engine::ui

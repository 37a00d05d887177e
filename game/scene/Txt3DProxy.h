#pragma once

#include "engine/core/Component.h"

namespace game {

// The floating 3D text over the floors. Only its type exists so far; the factory scene gives it behaviour.
class Txt3DProxy : public engine::Component {
    STRATA_COMPONENT(Txt3DProxy)
};

}  // namespace game
